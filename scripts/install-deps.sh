#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Accrua needs,
# skipping the ones already present. Safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  g++ cmake ninja-build pkg-config git python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 6 Widgets, PrintSupport and Test
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
  # accrua-cli --chart FILE.svg: QSvgGenerator
  qt6-svg-dev
  # accrua-cli --format json and batch: the JSON library
  nlohmann-json3-dev
  # metric-compatible stand-ins for Courier New and Arial used by the reports
  fonts-liberation2 fontconfig
  # report checks: pdftotext -bbox, pdfinfo, pdffonts, pdftoppm
  poppler-utils
  # a comma-decimal locale for the locale-independence tests
  locales
  # a real X server for the end-to-end window tests, and screenshots
  xvfb xauth xdotool x11-apps x11-utils imagemagick
  # a text put on the clipboard for the tests that paste it
  xclip
  # bench/startup.sh: its timer watches the X server and types the OK key
  libxcb1-dev libxcb-xtest0-dev
  # bench/cli.sh's arithmetic, and bench/batch_bench.py's peak memory
  # (/usr/bin/time -v)
  bc time
  # bench/batch_bench.py's floor of what an analyst runs instead: numpy
  python3-numpy
  # tools/dask-batch.py and its test: batches over a Dask cluster
  python3-distributed
  # a real window manager for them (frames, focus, stacking), and the
  # accessibility bus through which they read the program's fields back
  openbox dbus libglib2.0-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  # a real print spooler with a PDF queue for the end-to-end printing test
  cups cups-client cups-bsd printer-driver-cups-pdf
  # the print service's client library: each job's answer from the spooler
  libcups2-dev
  # zlib, for the printing tests that read a PDF's streams
  zlib1g-dev
  # sanitizer runtimes for the clang fuzz and sanitizer builds
  clang libclang-rt-14-dev
  # the source formatting check
  clang-format
  # llvm-symbolizer, for readable stack traces of fuzz and sanitizer findings
  llvm
  # install and package: icon renders, desktop entry and metainfo checks, the
  # Debian package (dpkg-shlibdeps, and file to find the programs), man pages
  librsvg2-bin desktop-file-utils appstream dpkg-dev file man-db groff-base
  # accrua-cli's completion loaded and run as bash runs it, in its test and
  # the package check
  bash-completion
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

need_locale=0
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then need_locale=1; fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing: ${missing[*]:-none}" >&2
  [ $need_locale -eq 1 ] && echo "install-deps: the de_DE.UTF-8 locale is missing" >&2
  echo "install-deps: run as root, for example:  sudo bash scripts/install-deps.sh" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_locale -eq 1 ]; then
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
echo "install-deps: done"
