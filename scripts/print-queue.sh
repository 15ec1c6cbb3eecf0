# A real print spooler for the end-to-end printing test: CUPS with a cups-pdf
# queue named PDF as the system's default destination, whose jobs land as PDF
# files in the submitting user's ~/PDF. Sourced by scripts/test.sh, which
# calls print_queue_start before the tests and print_queue_stop at exit.
#
# print_queue_start exports, when the queue is ready:
#   ACCRUA_PRINT_QUEUE       the queue's name (the test skips without it)
#   ACCRUA_PRINT_OUTPUT_DIR  where cups-pdf writes the jobs
# It never fails the run: without CUPS, without root or on a timeout it says
# why and leaves the variables unset.

PRINT_QUEUE_NAME=PDF
PRINT_QUEUE_CUPSD_PID=

print_queue_ready() { lpstat -r 2>/dev/null | grep -q 'is running'; }

print_queue_start() {
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ ! -x /usr/sbin/cupsd ] || ! command -v lpadmin >/dev/null || [ ! -f "$ppd" ]; then
    echo "print-queue: CUPS or cups-pdf is not installed; the print queue test will be skipped" >&2
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "print-queue: starting cupsd needs root; the print queue test will be skipped" >&2
    return 0
  fi
  if print_queue_ready; then
    echo "print-queue: a CUPS scheduler is already running; using it" >&2
  else
    /usr/sbin/cupsd -f &
    PRINT_QUEUE_CUPSD_PID=$!
    local waited=0
    until print_queue_ready; do
      if [ $waited -ge 100 ] || ! kill -0 "$PRINT_QUEUE_CUPSD_PID" 2>/dev/null; then
        echo "print-queue: cupsd did not come up; the print queue test will be skipped" >&2
        print_queue_stop
        return 0
      fi
      sleep 0.2
      waited=$((waited + 1))
    done
  fi
  # lpadmin warns that printer drivers are deprecated; the queue works.
  if ! lpadmin -p "$PRINT_QUEUE_NAME" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null ||
     ! lpadmin -d "$PRINT_QUEUE_NAME"; then
    echo "print-queue: the $PRINT_QUEUE_NAME queue could not be set up; the print queue test will be skipped" >&2
    print_queue_stop
    return 0
  fi
  local home
  home=$(getent passwd "$(id -un)" | cut -d: -f6) || home=
  export ACCRUA_PRINT_QUEUE=$PRINT_QUEUE_NAME
  export ACCRUA_PRINT_OUTPUT_DIR=${home:-$HOME}/PDF
  mkdir -p "$ACCRUA_PRINT_OUTPUT_DIR"
  echo "print-queue: $ACCRUA_PRINT_QUEUE is the default queue; jobs go to $ACCRUA_PRINT_OUTPUT_DIR" >&2
}

print_queue_stop() {
  if [ -n "$PRINT_QUEUE_CUPSD_PID" ]; then
    # The caller may run with set -e: a scheduler that already ended is fine.
    kill "$PRINT_QUEUE_CUPSD_PID" 2>/dev/null || true
    wait "$PRINT_QUEUE_CUPSD_PID" 2>/dev/null || true
    PRINT_QUEUE_CUPSD_PID=
  fi
  unset ACCRUA_PRINT_QUEUE ACCRUA_PRINT_OUTPUT_DIR
}
