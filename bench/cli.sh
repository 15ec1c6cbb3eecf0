#!/usr/bin/env bash
# accrua-cli as whole processes against their floors, in interleaved rounds
# (the order swaps every round, so drift in the machine's load falls on both
# alike). Prints the median wall time of each and the ratio; absolute times
# drift with the load, the ratio much less.
#
#   bash bench/cli.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 40)
#
# The pairs:
#   loan 30 years --schedule   against bench/floor/floor_schedule.cpp (the same
#                              rounding with snprintf, plain C++)
#   --pdf of 361 payments      against bench/floor/floor_pdf.cpp (a bare
#                              QPdfWriter writing the same 581 lines)
#   --pdf of a one-payment     against the same floor writing its 11 lines
#   loan (the fixed cost)
#   savings 1000 years monthly against the same at 5 % ("floor" in the
#   at 500 %, with and         line): balances of about 1800 digits against
#   without --schedule         26, the cost of the long texts
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-40}
cli=$build/cli/accrua-cli
floor_schedule=$build/bench/floor_schedule
floor_pdf=$build/bench/floor_pdf
for f in "$cli" "$floor_schedule" "$floor_pdf"; do
  [ -x "$f" ] || { echo "cli: $f is missing (build the benchmarks first)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime ACCRUA_TODAY=03/15/2024

long=(loan --principal 100000 --rate 6 --years 30)
short=(loan --principal 1000 --rate 6 --years 0 --months 1)

# The report lines with their formats, as the floor reads them.
lines_of() {
  "$cli" "$@" --report printer --format json | python3 -c '
import json, sys
for l in json.load(sys.stdin)["report"]:
    print("%d %d %d %s\t%s" % (l["bold"], l["underline"], l["size"], l["face"].replace(" ", "_"), l["text"]))'
}
lines_of "${long[@]}" >"$work/long.lines"
lines_of "${short[@]}" >"$work/short.lines"
echo "report lines: $(wc -l <"$work/long.lines") and $(wc -l <"$work/short.lines")" >&2

# Milliseconds of one run of the command, its output discarded.
ms() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo "(${end/./} - ${start/./}) / 1000" | bc -l
}

median() { sort -g | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.2f", m}'; }

pair() {  # name, then two shell functions: the command and its floor
  local name=$1 ours=$2 floor=$3 r
  : >"$work/a"
  : >"$work/b"
  "$ours" >/dev/null
  "$floor" >/dev/null  # warm both once
  for r in $(seq "$rounds"); do
    if [ $((r % 2)) -eq 0 ]; then
      ms "$ours" >>"$work/a"
      ms "$floor" >>"$work/b"
    else
      ms "$floor" >>"$work/b"
      ms "$ours" >>"$work/a"
    fi
  done
  local a b
  a=$(median <"$work/a")
  b=$(median <"$work/b")
  printf '%-34s accrua-cli %8s ms   floor %8s ms   ratio %s\n' "$name" "$a" "$b" \
    "$(echo "$a / $b" | bc -l | xargs printf '%.2f')"
}

schedule() { "$cli" "${long[@]}" --schedule; }
schedule_floor() { "$floor_schedule" 100000 6 30; }
pdf_long() { "$cli" "${long[@]}" --pdf "$work/ours.pdf"; }
pdf_long_floor() { "$floor_pdf" "$work/long.lines" "$work/floor.pdf"; }
pdf_short() { "$cli" "${short[@]}" --pdf "$work/ours1.pdf"; }
pdf_short_floor() { "$floor_pdf" "$work/short.lines" "$work/floor1.pdf"; }

savings_at() { "$cli" savings --deposit 10000 --rate "$1" --years 1000 --compounded monthly "${@:2}"; }
savings_huge() { savings_at 500; }
savings_small() { savings_at 5; }
savings_huge_schedule() { savings_at 500 --schedule; }
savings_small_schedule() { savings_at 5 --schedule; }

pair "loan 30 years --schedule" schedule schedule_floor
pair "--pdf, 361 payments (581 lines)" pdf_long pdf_long_floor
pair "--pdf, one payment (fixed cost)" pdf_short pdf_short_floor
pair "savings 1000 years, 500 % / 5 %" savings_huge savings_small
pair "the same with --schedule" savings_huge_schedule savings_small_schedule
