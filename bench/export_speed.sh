#!/usr/bin/env bash
# Throughput of vantor8-cli's exports of a full 100 MB log: decoded text in
# format 3 (to a file in the bench folder and to memory under /dev/shm, so
# that the disk's writeback shows apart from the formatting), JSON lines,
# pcap and another log file; beside them tshark's one-line summaries of the
# same frames exported as pcap, when tshark is installed. Each is run
# VANTOR8_EXPORT_RUNS times (default 5); best and median are printed, in MB/s
# of log input and of output.
# Usage: bench/export_speed.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${VANTOR8_EXPORT_RUNS:-5}
tmp=$(mktemp -d "${VANTOR8_BENCH_DIR:-${TMPDIR:-/tmp}}/vantor8-export-XXXXXX")
shm=""
if [ -d /dev/shm ] && [ -w /dev/shm ]; then shm=$(mktemp -d /dev/shm/vantor8-export-XXXXXX); fi
trap 'rm -rf "$tmp" ${shm:+"$shm"}' EXIT

"$bin/vantor8_make_log" "$tmp/Big.lg8" 100
log_bytes=$(stat -c %s "$tmp/Big.lg8")
entries=$("$bin/vantor8-cli" info "$tmp/Big.lg8" | sed -n 's/^entries: *//p' | head -1)
echo "log: $((log_bytes / 1000000)) MB, ${entries:-?} entries; $runs runs each, best / median"

# speed NAME OUTPUT_FILE COMMAND...: seconds of each run, best and median.
speed() {
  local name=$1 out=$2 times=() i start end
  shift 2
  for ((i = 0; i < runs; i++)); do
    rm -f "$out"
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
  done
  local sorted best median out_bytes=0
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  best=$(echo "$sorted" | head -1)
  median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
  [ -f "$out" ] && out_bytes=$(stat -c %s "$out")
  awk -v name="$name" -v best="$best" -v median="$median" -v in_bytes="$log_bytes" -v out_bytes="$out_bytes" \
    'BEGIN { printf "%-30s best %5.2f s %5.0f MB/s  median %5.2f s %5.0f MB/s  output %4d MB, %5.0f MB/s\n",
             name, best, in_bytes / best / 1e6, median, in_bytes / median / 1e6, out_bytes / 1e6,
             out_bytes / median / 1e6 }'
}

cli=("$bin/vantor8-cli" export "$tmp/Big.lg8")
speed "text, format 3, to a file" "$tmp/Big.txt" "${cli[@]}" --format 3 --out "$tmp/Big.txt"
rm -f "$tmp/Big.txt"
if [ -n "$shm" ]; then
  speed "text, format 3, to memory" "$shm/Big.txt" "${cli[@]}" --format 3 --out "$shm/Big.txt"
  rm -f "$shm/Big.txt"
  speed "JSON lines, to memory" "$shm/Big.json" sh -c '"$@" > "$0"' "$shm/Big.json" "${cli[@]}" --json
  rm -f "$shm/Big.json"
fi
speed "pcap" "$tmp/Big.pcap" "${cli[@]}" --pcap "$tmp/Big.pcap"
speed "another log file" "$tmp/Copy.lg8" "${cli[@]}" --lg8 "$tmp/Copy.lg8"
rm -f "$tmp/Copy.lg8"
if command -v tshark >/dev/null 2>&1; then
  speed "tshark -r on the same frames" /nonexistent sh -c 'exec tshark -r "$0" 2>/dev/null' "$tmp/Big.pcap"
fi
