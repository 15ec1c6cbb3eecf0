#!/usr/bin/env bash
# Start-up of the desktop program against its floor, measured from outside on
# a private Xvfb: from just before the process starts to the server mapping
# its first window (the splash for accrua), in interleaved rounds (the order
# swaps every round, so drift in the machine's load falls on both alike), and
# for accrua also from the Return key typed into the splash (its OK) to the
# calculator window being mapped. Prints the medians and the ratio; absolute
# times drift with the machine's load, the ratio much less.
#
#   bash bench/startup.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 30)
#
# The floor is bench/floor/floor_window.cpp: a plain Qt 6 main window with a
# menu and about sixty widgets. Needs Xvfb and the x_map_timer and
# floor_window targets (built with the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-30}
timer=$build/bench/x_map_timer
floor=$build/bench/floor_window
accrua=$build/app/accrua
for f in "$timer" "$floor" "$accrua"; do
  [ -x "$f" ] || { echo "startup: $f is missing (build the benchmarks first)" >&2; exit 1; }
done

. bench/x_display.sh

run_floor() { "$timer" -- "$floor" | sed -n 's/^map_ms=//p' >>"$work/floor"; }
run_accrua() {
  local out
  out=$("$timer" --ok 300 -- "$accrua")
  sed -n 's/^map_ms=//p' <<<"$out" >>"$work/accrua"
  sed -n 's/^ok_ms=//p' <<<"$out" >>"$work/ok"
}

# One round of each first, unmeasured: the file cache and the font cache.
"$timer" -- "$floor" >/dev/null
"$timer" --ok 300 -- "$accrua" >/dev/null
interleaved_rounds "$rounds"
f=$(median "$work/floor")
a=$(median "$work/accrua")
o=$(median "$work/ok")
echo "startup: $rounds interleaved rounds under Xvfb, medians"
printf '  floor window mapped        %7.1f ms\n' "$f"
printf '  accrua splash mapped       %7.1f ms   ratio %.2f to the floor\n' "$a" "$(awk -v a="$a" -v f="$f" 'BEGIN {print a / f}')"
printf '  accrua OK to calculator    %7.1f ms\n' "$o"
