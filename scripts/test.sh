#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# formatting check, the full build (core, window, command-line tool,
# end-to-end tests through Xvfb and a CUPS queue), the install and package
# checks, the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"

status=0

# Sources follow the committed .clang-format.
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror; then
  echo "test: sources are not formatted; run: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  status=1
fi

# A warning is an error here (ACCRUA_WERROR), in this build and the sanitizer build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACCRUA_WERROR=ON
cmake --build build -j "$jobs"

# A real print spooler with a PDF queue for the end-to-end printing test.
source scripts/print-queue.sh
print_queue_start
trap print_queue_stop EXIT

(cd build && ctest --output-on-failure -j "$jobs" --timeout 300) || status=1

# Install into a scratch root, validate the desktop entry, metainfo and man
# pages, build the Debian package and check where its files land.
bash scripts/package-check.sh build || status=1

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DACCRUA_CORE_ONLY=ON -DACCRUA_SANITIZE=ON \
  -DACCRUA_BUILD_BENCHMARKS=OFF -DACCRUA_WERROR=ON
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -L core --timeout 300) || status=1

# Every fuzz target for a bounded time (30 s each, side by side).
FUZZ_SECONDS=${FUZZ_SECONDS:-30} FUZZ_PARALLEL=1 bash scripts/fuzz.sh || status=1

exit $status
