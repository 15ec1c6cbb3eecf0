#!/usr/bin/env bash
# Checks that Accrua installs and packages like any other Debian desktop
# program: installs into a scratch DESTDIR, validates the desktop entry, the
# AppStream metainfo and the manual pages, runs the installed accrua-cli,
# builds the .deb with CPack, unpacks it with dpkg -x and checks that every
# file the desktop entry and the metainfo name is where they say, and that the
# package depends on what the programs need.
#
#   bash scripts/package-check.sh            configures and builds a Release
#                                            build in build-package/ first
#   bash scripts/package-check.sh BUILD_DIR  uses that (configured) build
#
# Needs the packages that scripts/install-deps.sh installs. Exits non-zero when
# any check fails; the last line counts the checks.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

app_id=com.vardel.Accrua
icon_sizes=(16 32 48 64 128 256)

passed=0
failed=0
# check NAME COMMAND...: runs the command, prints its output only on failure.
check() {
  local name=$1
  shift
  local log
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "PASS  $name"
  else
    failed=$((failed + 1))
    echo "FAIL  $name"
    sed 's/^/      /' "$log"
  fi
  rm -f "$log"
}
finish() {
  echo "package-check: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

if [ $# -gt 1 ]; then
  echo "usage: bash scripts/package-check.sh [BUILD_DIR]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  build=$(cd "$1" 2>/dev/null && pwd) || { echo "package-check: no build directory $1" >&2; exit 2; }
else
  build=$root/build-package
  if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DACCRUA_BUILD_TESTS=OFF \
    -DACCRUA_BUILD_BENCHMARKS=OFF >/dev/null; then
    echo "package-check: configuring $build failed" >&2
    failed=1
    finish
  fi
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dest=$scratch/destdir
pkgroot=$scratch/pkgroot
debdir=$scratch/deb

check "build" cmake --build "$build" -j "$(nproc)"

check "cmake --install into a scratch DESTDIR" env DESTDIR="$dest" cmake --install "$build" --prefix /usr

desktop=$dest/usr/share/applications/$app_id.desktop
metainfo=$dest/usr/share/metainfo/$app_id.metainfo.xml

installed_files() {
  local missing=0 f
  for f in usr/bin/accrua usr/bin/accrua-cli; do
    [ -x "$dest/$f" ] || { echo "not an executable: $f"; missing=1; }
  done
  for f in "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/man/man1/accrua.1.gz \
    usr/share/man/man1/accrua-cli.1.gz usr/share/doc/accrua/copyright \
    usr/share/bash-completion/completions/accrua-cli; do
    [ -s "$dest/$f" ] || { echo "missing or empty: $f"; missing=1; }
  done
  return $missing
}
check "installed programs, desktop entry, metainfo, SVG icon, manual pages and bash completion" installed_files

# Each PNG must really be a PNG of its directory's size, not a copy of one render.
icon_renders() {
  local bad=0 size png
  for size in "${icon_sizes[@]}"; do
    png=$dest/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
      echo "${size}x${size}: $(file -b "$png" 2>&1)"
      bad=1
    fi
  done
  return $bad
}
check "PNG icons in ${icon_sizes[*]} pixels" icon_renders

check "desktop-file-validate" desktop-file-validate "$desktop"

# validate-tree also checks that the metainfo and the desktop entry agree.
appstream_valid() {
  appstreamcli validate --no-net "$metainfo" && appstreamcli validate-tree --no-net "$dest/usr"
}
check "appstreamcli validate" appstream_valid

cli_payment() {
  local out
  out=$("$dest/usr/bin/accrua-cli" loan --principal 100000 --rate 6 --years 30) || return 1
  echo "$out"
  grep -Fxq "Payment Amount: 599.55" <<<"$out"
}
check "installed accrua-cli computes the payment 599.55" cli_payment

# Only the drawn outputs load Qt, from the module beside the installed tool.
cli_without_qt() {
  local linked
  linked=$(ldd "$dest/usr/bin/accrua-cli") || return 1
  echo "$linked"
  # The module is in lib/accrua or lib/<triplet>/accrua, by the install's
  # libdir; find names whichever there is (ls of the absent one would fail
  # the pipeline under pipefail).
  ! grep -q 'libQt' <<<"$linked" && find "$dest/usr/lib" -path '*/accrua/accrua-cli-qt.so' | grep -q .
}
check "installed accrua-cli links no Qt; its drawing module is installed" cli_without_qt

# The report faces must be found and embedded: the PDF the installed tool
# writes names Liberation Mono for the schedule's columns.
cli_pdf() {
  local pdf=$scratch/loan.pdf
  "$dest/usr/bin/accrua-cli" loan --principal 100000 --rate 6 --years 30 --pdf "$pdf" >/dev/null || return 1
  pdfinfo "$pdf" | grep -E '^Pages:' || return 1
  pdffonts "$pdf" | tee /dev/stderr | grep -q 'LiberationMono'
}
check "installed accrua-cli writes the report PDF in the Liberation faces" cli_pdf

# bash-completion finds the installed completion by the command's name under
# XDG_DATA_DIRS (here the scratch install's share folder, /usr/share in the
# package) and completes "accrua-cli lo" with its Tab.
cli_completion() {
  local offered
  offered=$(XDG_DATA_DIRS="$dest/usr/share" bash --norc --noprofile -c '
    . /usr/share/bash-completion/bash_completion || exit 1
    _completion_loader accrua-cli
    complete -p accrua-cli || exit 1
    COMP_WORDS=(accrua-cli lo) COMP_CWORD=1 COMP_LINE="accrua-cli lo" COMP_POINT=13
    _accrua_cli accrua-cli lo accrua-cli
    echo "${COMPREPLY[*]}"') || return 1
  echo "$offered"
  [ "$(tail -n 1 <<<"$offered")" = loan ]
}
check "bash-completion loads the installed completion of accrua-cli" cli_completion

# groff's warnings (-ww) go to standard error: a page is clean when it is empty,
# for the terminal and for groff's default (PostScript) device alike.
# lexgrog reads the NAME section as man-db's whatis index will.
man_clean() {
  local bad=0 page warnings
  for page in "$dest"/usr/share/man/man1/accrua.1.gz "$dest"/usr/share/man/man1/accrua-cli.1.gz; do
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
    warnings+=$(zcat "$page" | groff -man -ww -z 2>&1)
    warnings+=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "$(basename "$page"):"
      echo "$warnings"
      bad=1
    fi
    lexgrog "$page" || bad=1
  done
  return $bad
}
check "manual pages render without warnings" man_clean

build_deb() {
  (cd "$build" && cpack -G DEB -B "$debdir") || return 1
  local debs=("$debdir"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -s "${debs[0]}" ] || { echo "expected one .deb, found: ${debs[*]}"; return 1; }
  mkdir -p "$pkgroot"
  dpkg -x "${debs[0]}" "$pkgroot"
}
check "cpack builds the .deb and dpkg -x unpacks it" build_deb
deb=$(ls "$debdir"/*.deb 2>/dev/null | head -n 1)

# The package must hold exactly what cmake --install puts in place.
same_files() {
  diff <(cd "$dest" && find . -type f | sort) <(cd "$pkgroot" && find . -type f | sort)
}
check "the package holds the installed files" same_files

# The value of KEY in the [Desktop Entry] group of the packaged desktop entry.
desktop_value() {
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$pkgroot/usr/share/applications/$app_id.desktop"
}
desktop_targets() {
  local exec icon bad=0 size
  exec=$(desktop_value Exec)
  exec=${exec%% *}
  icon=$(desktop_value Icon)
  echo "Exec=$exec Icon=$icon"
  [ -n "$exec" ] && [ "${exec#/}" = "$exec" ] || { echo "Exec is not a bare program name: $exec"; bad=1; }
  [ -x "$pkgroot/usr/bin/$exec" ] || { echo "no executable usr/bin/$exec"; bad=1; }
  [ -s "$pkgroot/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no scalable icon $icon.svg"; bad=1; }
  for size in "${icon_sizes[@]}"; do
    [ -s "$pkgroot/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
      { echo "no ${size}x${size} icon $icon.png"; bad=1; }
  done
  return $bad
}
check "the desktop entry's Exec and Icon are in the package" desktop_targets

metainfo_targets() {
  local xml=$pkgroot/usr/share/metainfo/$app_id.metainfo.xml bad=0 id launchable binary release
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$xml")
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$xml")
  echo "id=$id launchable=$launchable"
  [ "$id" = "$app_id" ] || { echo "metainfo id $id is not $app_id"; bad=1; }
  [ -n "$launchable" ] && [ -s "$pkgroot/usr/share/applications/$launchable" ] ||
    { echo "no desktop entry for the launchable $launchable"; bad=1; }
  release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$xml" | head -n 1)
  [ -n "$deb" ] && [ "$release" = "$(dpkg-deb -f "$deb" Version)" ] ||
    { echo "the newest release $release is not the package's version"; bad=1; }
  for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$xml"); do
    [ -x "$pkgroot/usr/bin/$binary" ] || { echo "provided binary $binary is not in usr/bin"; bad=1; }
  done
  return $bad
}
check "the metainfo's launchable and binaries are in the package, its release is the package's" metainfo_targets

# The package names in a Depends field, one a line (alternatives count too).
depends_names() {
  tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//' | sed '/^$/d'
}
# Every library a packaged program links directly must come from a package
# the .deb depends on, and the report faces must be a dependency too.
dependencies() {
  local names bad=0 program lib path owner
  [ -n "$deb" ] || { echo "no .deb was built"; return 1; }
  names=$(depends_names "$(dpkg-deb -f "$deb" Depends)")
  for want in fonts-liberation2 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    grep -Fxq "$want" <<<"$names" || { echo "Depends lacks $want"; bad=1; }
  done
  for program in "$pkgroot"/usr/bin/*; do
    for lib in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
      path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib && $2 == "=>" {print $3}')
      [ -n "$path" ] && [ "$path" != "not" ] || { echo "$(basename "$program"): $lib not found"; bad=1; continue; }
      owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
      [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
      grep -Fxq "$owner" <<<"$names" ||
        { echo "$(basename "$program") links $lib from ${owner:-no package}, which Depends does not name"; bad=1; }
    done
  done
  return $bad
}
check "Depends names every linked library's package and fonts-liberation2" dependencies
[ -n "$deb" ] && dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Depends):' | sed 's/^ /      /'

finish
