#!/usr/bin/env bash
# Where a user waits on a large log, each figure with its goal:
#   1. opening a 2000 MB ring log in the window, to its first painted page   <= 500 ms
#   2. vantor8-cli info on it                                                <= 500 ms
#   3. a find over the whole log (plain text and regular expression that
#      match nothing, a text that matches near the end)                      >= 100 MB/s,
#      the window held no longer than                                        20 ms a step
#   4. printing 100,000 entries to a PDF file                                <= 10 s, 20 ms a step
# Each is run VANTOR8_LARGE_RUNS times (default 3); best and median are printed,
# and the raw lines with the cpu time beside the wall time (on a machine busy
# with other work the wall times grow, the cpu times much less).
# Usage: bench/large_log.sh BIN_DIR
#   BIN_DIR holds vantor8-cli, vantor8_make_log and vantor8_large_log_measure (a
#   build with VANTOR8_BENCH=ON). VANTOR8_MEASURE_LOG_MB: size of the ring log
#   (default 2000); the logs are made in a temporary folder under
#   $VANTOR8_BENCH_DIR (else $TMPDIR or /tmp) and deleted at the end.
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${VANTOR8_LARGE_RUNS:-3}
log_mb=${VANTOR8_MEASURE_LOG_MB:-2000}
tmp=$(mktemp -d "${VANTOR8_BENCH_DIR:-${TMPDIR:-/tmp}}/vantor8-large-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# summary NAME UNIT GOAL < values: best and median of the values, one a line
# ("low" in UNIT means smaller is better).
summary() {
  local name=$1 unit=$2 goal=$3
  sort -g | awk -v name="$name" -v unit="$unit" -v goal="$goal" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { printf "%-44s no figure\n", name; exit }
      best = unit == "MB/s" ? v[NR] : v[1]
      printf "%-44s best %8.1f  median %8.1f %-5s (goal %s)\n", name, best, v[int((NR + 1) / 2)], unit, goal
    }'
}

echo "== a ${log_mb} MB ring log"
"$bin/vantor8_make_log" "$tmp/Big.lg8" "$log_mb"
bytes=$(stat -c %s "$tmp/Big.lg8")
echo "log: $((bytes / 1000000)) MB, $("$bin/vantor8-cli" info "$tmp/Big.lg8" | sed -n 's/^entries: *//p') entries; $runs runs each"

for ((i = 0; i < runs; i++)); do
  "$bin/vantor8_large_log_measure" open "$tmp/Big.lg8" | sed -n 's/^open to first painted page: \([0-9.]*\) ms.*/\1/p'
done | summary "open in the window, to the first painted page" ms "<= 500 ms"

for ((i = 0; i < runs; i++)); do
  /usr/bin/time -a -o "$tmp/info.time" -f '%e %U %S' "$bin/vantor8-cli" info "$tmp/Big.lg8" >/dev/null
done
awk '{ print $1 * 1000 }' "$tmp/info.time" | summary "vantor8-cli info" ms "<= 500 ms"
awk '{ print ($2 + $3) * 1000 }' "$tmp/info.time" | summary "  its cpu time (both cores)" ms ""

for ((i = 0; i < runs; i++)); do
  "$bin/vantor8_large_log_measure" find "$tmp/Big.lg8" | tee -a "$tmp/find.out" >&2
done
for name in "plain text, no match" "regular expression, no match" "plain text, match near the end"; do
  grep "find, $name " "$tmp/find.out" | sed -n 's/.* s *\([0-9.]*\) MB\/s.*/\1/p' |
    summary "find, $name" MB/s ">= 100 MB/s"
  grep "find, $name " "$tmp/find.out" | sed -n 's/.*longest step *\([0-9.]*\) ms.*/\1/p' |
    summary "  longest step" ms "<= 20 ms"
  grep "find, $name " "$tmp/find.out" | sed -n 's/.*99 % within *\([0-9.]*\) ms.*/\1/p' |
    summary "  99 % of the steps within" ms "<= 20 ms"
done
rm -f "$tmp/Big.lg8"

echo "== printing 100,000 entries to a PDF file"
"$bin/vantor8_make_log" "$tmp/Print.lg8" 10 100000
for ((i = 0; i < runs; i++)); do
  "$bin/vantor8_large_log_measure" print "$tmp/Print.lg8" "$tmp/Print.pdf" | tee -a "$tmp/print.out" >&2
  rm -f "$tmp/Print.pdf"
done
sed -n 's/.*entries: \([0-9.]*\) s.*/\1/p' "$tmp/print.out" | summary "print to PDF, 100,000 entries" s "<= 10 s"
sed -n 's/.*longest step \([0-9.]*\) ms.*/\1/p' "$tmp/print.out" | summary "  longest step" ms "<= 20 ms"
sed -n 's/.*99 % within \([0-9.]*\) ms.*/\1/p' "$tmp/print.out" | summary "  99 % of the steps within" ms "<= 20 ms"
