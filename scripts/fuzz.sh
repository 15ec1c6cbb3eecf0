#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer over the whole core) in build-fuzz/ and runs each
# one for a bounded time on a corpus that starts from fuzz/corpus/<target>/.
# Exits non-zero when any target finds a crash, a sanitizer report, a timeout
# or a violated property; the input that did it is kept and named.
#
#   FUZZ_SECONDS=N   seconds per target (default 30)
#   FUZZ_RUNS=N      a number of inputs per target instead of a time, e.g.
#                    FUZZ_RUNS=10000000 for the long run
#   FUZZ_TARGETS="a b"  only these targets (default: all seven)
#   FUZZ_PARALLEL=1  run the targets at the same time instead of one by one
#   FUZZ_BUILD_DIR=DIR  build directory (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
targets=(${FUZZ_TARGETS:-fuzz_parse_money fuzz_money_paths fuzz_parse_whole_number fuzz_parse_date_text fuzz_option_text fuzz_calculate fuzz_amortization})

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DACCRUA_CORE_ONLY=ON -DACCRUA_FUZZ=ON -DACCRUA_BUILD_TESTS=OFF -DACCRUA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

work=$build/fuzz-work
mkdir -p "$work"

# A run stops at the first finding. A text reader gets 5 s an input. The
# Calculate target gets 30 s and 3 GB: its worst legitimate input is 12011
# savings periods whose balances have grown to thousands of digits (the report
# writes every integer digit), about half a second through the calculation,
# the report and the checks under the sanitizers here: the bound leaves room
# for a slow or busy machine.
common=(-print_final_stats=1)
if [ -n "$runs" ]; then
  common+=(-runs="$runs")
else
  common+=(-max_total_time="$seconds")
fi

run_target() {
  local t=$1
  local corpus=$work/corpus/$t
  mkdir -p "$corpus" "$work/artifacts"
  local limits=(-timeout=5 -rss_limit_mb=2048)
  [ "$t" = fuzz_calculate ] && limits=(-timeout=30 -rss_limit_mb=3072)
  # New inputs go into the first directory; the seeds in the repository are
  # only read.
  # A target without seeds of its own yet starts from an empty corpus.
  local seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds=("$root/fuzz/corpus/$t")
  (cd "$work" && "$build/fuzz/$t" "${common[@]}" "${limits[@]}" -artifact_prefix="$work/artifacts/$t-" \
    "$corpus" "${seeds[@]}" >"$work/$t.log" 2>&1)
}

report_target() {
  local t=$1 status=$2
  local log=$work/$t.log
  local executed rate cov
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $t: ${executed:-?} inputs, ${rate:-?} exec/s, ${cov:-cov: ?}, nothing found"
  else
    echo "fuzz: $t FAILED (status $status), log $log" >&2
    grep -E -A3 'property violated|ERROR:|runtime error|Test unit written' "$log" | head -40 >&2 || tail -40 "$log" >&2
  fi
}

failed=()
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  declare -A pids
  for t in "${targets[@]}"; do
    run_target "$t" &
    pids[$t]=$!
  done
  for t in "${targets[@]}"; do
    status=0
    wait "${pids[$t]}" || status=$?
    report_target "$t" "$status"
    [ "$status" -eq 0 ] || failed+=("$t")
  done
else
  for t in "${targets[@]}"; do
    status=0
    run_target "$t" || status=$?
    report_target "$t" "$status"
    [ "$status" -eq 0 ] || failed+=("$t")
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets found something: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
