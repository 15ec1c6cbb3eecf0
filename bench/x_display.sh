# Sourced by the window benchmarks: a scratch directory $work and a private
# Xvfb, with DISPLAY, QT_QPA_PLATFORM=xcb and the program's runtime and
# configuration directories (empty, under $work) exported. Both go when the
# script exits; a script that starts programs of its own sets app_pid, and
# that one is ended too.
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
mkdir -m 700 "$work/runtime"
mkdir "$work/config"
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config

# ROUNDS rounds of run_floor and run_accrua (the caller's), the order swapped
# every round so that drift in the machine's load falls on both alike.
interleaved_rounds() {
  for r in $(seq "$1"); do
    if [ $((r % 2)) -eq 1 ]; then run_floor; run_accrua; else run_accrua; run_floor; fi
  done
}

# The median of the numbers in a file, one a line.
median() { sort -g "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
