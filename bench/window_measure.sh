#!/usr/bin/env bash
# Speed and memory of the desktop program on the offscreen platform:
#   1. CPU of `vantor8 --demo` (both channels at 38400 bit/s)   target <= 10 % of one core
#   2. CPU online on a quiet link (a virtual cable, no traffic)  target <= 0.5 %
#   3. start of the process to the first paint of the window     target <= 500 ms
#   4. a key press in the log view of a 2000 MB ring log, to the
#      end of its repaint, and the resident memory               targets <= 16 ms, <= 60 MB
# Usage: bench/window_measure.sh BIN_DIR
#   BIN_DIR holds vantor8, vantor8-cli, vantor8_make_log and vantor8_window_measure
#   (a build with VANTOR8_BENCH=ON). VANTOR8_MEASURE_SECONDS: length of each CPU
#   measurement (default 20); VANTOR8_MEASURE_LOG_MB: size of the ring log (default
#   2000); the log is made in a temporary folder under $VANTOR8_BENCH_DIR (else
#   $TMPDIR or /tmp) and deleted at the end.
set -euo pipefail
bin=$(cd "$1" && pwd)
seconds=${VANTOR8_MEASURE_SECONDS:-20}
log_mb=${VANTOR8_MEASURE_LOG_MB:-2000}
tmp=$(mktemp -d "${VANTOR8_BENCH_DIR:-${TMPDIR:-/tmp}}/vantor8-window-XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# The program's settings, logs and instance slots stay in the temporary folder.
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }

# cpu NAME PID: the process's CPU over $seconds seconds after 3 s to settle.
cpu() {
  local name=$1 pid=$2
  sleep 3
  kill -0 "$pid" 2>/dev/null || { echo "$name: the program ended early"; return 1; }
  local t0 w0 t1 w1
  t0=$(ticks "$pid"); w0=$(now_ms)
  sleep "$seconds"
  t1=$(ticks "$pid"); w1=$(now_ms)
  awk -v n="$name" -v t="$((t1 - t0))" -v hz="$hz" -v ms="$((w1 - w0))" \
    'BEGIN { printf "%-44s %6.2f %% of one core over %.1f s\n", n, 100 * t / hz / (ms / 1000), ms / 1000 }'
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

echo "== CPU"
VANTOR8_DEMO_BAUD=38400 "$bin/vantor8" --demo 2>"$tmp/demo.err" &
demo=$!; pids+=("$demo")
cpu "demo, both channels at 38400 bit/s" "$demo"
stop "$demo"

"$bin/vantor8-cli" vlink >"$tmp/vlink.out" 2>&1 &
vlink=$!; pids+=("$vlink")
for _ in $(seq 50); do grep -q '^end2:' "$tmp/vlink.out" && break; sleep 0.1; done
end1=$(awk '/^end1:/ {print $2}' "$tmp/vlink.out")
end2=$(awk '/^end2:/ {print $2}' "$tmp/vlink.out")
"$bin/vantor8_window_measure" --quiet-definitions "$tmp/Quiet.se8"
VANTOR8_PORTS="1=$end1,2=$end2" "$bin/vantor8" "$tmp/Quiet.se8" online 2>"$tmp/quiet.err" &
quiet=$!; pids+=("$quiet")
cpu "online, quiet link" "$quiet"
# Online means the port is open: the cable's end is among the program's files.
if ls -l "/proc/$quiet/fd" 2>/dev/null | grep -q "$end1"; then echo "  (channel 1 open on $end1)"
else echo "  (channel 1 was not open: the figure is of the program offline)"; fi
stop "$quiet"
stop "$vlink"

echo "== start to first paint (5 starts)"
for i in 1 2 3 4 5; do
  start=$(now_ms)
  VANTOR8_FIRST_PAINT=1 "$bin/vantor8" 2>"$tmp/paint.err" &
  gui=$!; pids+=("$gui")
  for _ in $(seq 200); do grep -q 'first paint' "$tmp/paint.err" && break; sleep 0.05; done
  line=$(grep 'first paint' "$tmp/paint.err" || echo "none")
  stop "$gui"
  at=$(sed -n 's/.*epoch ms \([0-9]*\).*/\1/p' <<<"$line")
  main=$(sed -n 's/.*after \([0-9]*\) ms.*/\1/p' <<<"$line")
  if [ -n "$at" ]; then
    printf '  start %d: %4d ms from the start of the process (%d ms from main)\n' "$i" "$((at - start))" "$main"
  else
    echo "  start $i: no paint reported"; cat "$tmp/paint.err"
  fi
done

echo "== log view of a ${log_mb} MB ring log"
"$bin/vantor8_make_log" "$tmp/Big.lg8" "$log_mb"
echo "  log file: $(du -m "$tmp/Big.lg8" | cut -f1) MB"
/usr/bin/time -f '  peak resident (time): %M kB' "$bin/vantor8_window_measure" "$tmp/Big.lg8" 20
