#!/usr/bin/env bash
# The program's memory after previewing the longest schedule against a plain
# Qt window showing the same text, each the peak resident size (VmHWM) of its
# own process on a private Xvfb, in interleaved rounds. accrua is driven as a
# user would: OK on the splash, 100000 at 0.1 % over 999 years typed into the
# loan tab (11990 payments, a report of about 19000 lines), Calculate, File >
# Print Preview, Ctrl+End to the report's last line. The floor
# (bench/floor/floor_text_window.cpp) shows the report's text, as accrua-cli
# prints it, in a QPlainTextEdit and goes to its end the same way.
#
#   bash bench/preview_memory.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-5}
accrua=$build/app/accrua
cli=$build/cli/accrua-cli
floor=$build/bench/floor_text_window
for f in "$accrua" "$cli" "$floor"; do
  [ -x "$f" ] || { echo "preview_memory: $f is missing (build the benchmarks first)" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "preview_memory: xdotool is missing" >&2; exit 1; }

. bench/x_display.sh
# Use Default Date: the preview opens without the loan information dialog.
printf '[OPTIONS]\nUSEDEFAULTDATE=1\nUSEDEFAULTPRINTER=0\n' >"$work/config/Vardel.ini"

"$cli" loan --principal 100000 --rate 0.1 --years 999 --report preview | sed '1,/^$/d' >"$work/report.txt"

# The id of the one mapped window titled $1 other than $2, waiting for it.
window() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [ "$id" != "${2:-}" ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  echo "preview_memory: no window \"$1\"" >&2
  return 1
}
key() { xdotool windowfocus --sync "$1" key --clearmodifiers "$2"; }
typed() { xdotool windowfocus --sync "$1" type --delay 10 "$2"; }
peak_kb() {
  awk '/^VmHWM:/ {print $2}' "/proc/$1/status"
  # PREVIEW_MEMORY_DEBUG=1: where the resident memory is, largest first.
  if [ -n "${PREVIEW_MEMORY_DEBUG:-}" ]; then
    grep -E 'VmHWM|VmRSS|RssAnon|RssFile|RssShmem' "/proc/$1/status" >&2
    awk '/^[0-9a-f]+-[0-9a-f]+ / {name = $6} /^Rss:/ {rss[name] += $2}
         END {for (n in rss) printf "%8d kB %s\n", rss[n], n}' "/proc/$1/smaps" | sort -rn | head -25 >&2
  fi
}
end_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

run_accrua() {
  "$accrua" >/dev/null 2>&1 &
  app_pid=$!
  local splash main preview
  splash=$(window Accrua)
  key "$splash" Return
  main=$(window Accrua "$splash")
  key "$main" ctrl+a
  typed "$main" 100000
  key "$main" Tab
  key "$main" ctrl+a
  typed "$main" 0.1
  key "$main" Tab
  key "$main" ctrl+a
  typed "$main" 999
  key "$main" Return
  sleep 0.5
  key "$main" alt+f
  key "$main" Return
  preview=$(window "Print Preview")
  key "$preview" ctrl+End
  sleep 1
  peak_kb "$app_pid" >>"$work/accrua"
  end_app
}

run_floor() {
  "$floor" "$work/report.txt" >/dev/null 2>&1 &
  app_pid=$!
  local w
  w=$(window Floor)
  key "$w" ctrl+End
  sleep 1
  peak_kb "$app_pid" >>"$work/floor"
  end_app
}

interleaved_rounds "$rounds"
f=$(median "$work/floor")
a=$(median "$work/accrua")
echo "preview_memory: $rounds interleaved rounds under Xvfb, peak resident size, medians"
printf '  floor: the report text in a QPlainTextEdit   %7.1f MB\n' "$(awk -v k="$f" 'BEGIN {print k / 1024}')"
printf '  accrua after the 11990-payment preview       %7.1f MB   ratio %.2f to the floor\n' \
  "$(awk -v k="$a" 'BEGIN {print k / 1024}')" "$(awk -v a="$a" -v f="$f" 'BEGIN {print a / f}')"
