#!/usr/bin/env bash
# Peak resident memory of vantor8-cli: the monitor on the demo link for a
# while, and an export of a full 200 MB log to text, to another log and to a
# pcap capture. The resident size is sampled as it runs, to show whether it
# stays flat.
# Usage: bench/peak_memory.sh BIN_DIR   (VANTOR8_MEMORY_SECONDS: demo length, default 60)
set -euo pipefail
bin=$(cd "$1" && pwd)
seconds=${VANTOR8_MEMORY_SECONDS:-60}
tmp=$(mktemp -d "${VANTOR8_BENCH_DIR:-${TMPDIR:-/tmp}}/vantor8-memory-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# measure NAME INTERVAL COMMAND...: peak (kB, from /usr/bin/time) and the
# resident size sampled every INTERVAL seconds.
measure() {
  local name=$1 interval=$2
  shift 2
  /usr/bin/time -f %M -o "$tmp/peak" "$@" >/dev/null 2>"$tmp/err" &
  local timer=$! pid="" samples=()
  while kill -0 "$timer" 2>/dev/null; do
    [ -z "$pid" ] && pid=$(pgrep -P "$timer" || true)
    if [ -n "$pid" ]; then
      local rss
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
      [ -n "$rss" ] && samples+=("$rss")
    fi
    sleep "$interval"
  done
  if ! wait "$timer"; then
    echo "$name: failed"; cat "$tmp/err"; return 1
  fi
  local high=0 s
  for s in "${samples[@]}"; do ((s > high)) && high=$s; done
  printf '%-28s peak %6d kB (highest sample %d kB); resident over the run (kB): %s\n' \
    "$name" "$(tail -1 "$tmp/peak")" "$high" "${samples[*]:-}"
}

"$bin/vantor8_make_log" "$tmp/Big.lg8" 200
echo "log for the export: $(du -m "$tmp/Big.lg8" | cut -f1) MB"
measure "demo (monitor) ${seconds}s" 5 "$bin/vantor8-cli" demo --duration "$seconds"
measure "export to text, format 3" 1 "$bin/vantor8-cli" export "$tmp/Big.lg8" --format 3 --out "$tmp/Big.txt"
rm -f "$tmp/Big.txt"
measure "export to a log file" 0.5 "$bin/vantor8-cli" export "$tmp/Big.lg8" --lg8 "$tmp/Copy.lg8"
rm -f "$tmp/Copy.lg8"
measure "export to a pcap capture" 0.5 "$bin/vantor8-cli" export "$tmp/Big.lg8" --pcap "$tmp/Big.pcap"
