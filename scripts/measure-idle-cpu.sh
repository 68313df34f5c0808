#!/usr/bin/env bash
# How much of one core the idle main window uses while monitoring (the LED scanner running, one
# tick every 80 ms) and after Stop (scanner still), each over the same interval, from the
# process's user and system time in /proc/<pid>/stat. Runs on a private Xvfb server with a
# throwaway HOME.
#
# Usage: scripts/measure-idle-cpu.sh [seconds] [program]
#   seconds  default 10
#   program  default build/zazirev
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
program="$(realpath -m "${2:-$root/build/zazirev}")"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "measure-idle-cpu: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "measure-idle-cpu: $program not found; build it first" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
home="$tmp/home"
mkdir -p "$home/.config/Zazirev" "$home/Documents" "$home/run"
chmod 700 "$home/run"
# Not a first run (no welcome box); the Main page, monitoring from the start, no beeps.
printf '[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=1\nchkMonitorWarn=0\n' \
  >"$home/.config/Zazirev/Zazirev.ini"

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
  MEASURE_PROGRAM="$program" MEASURE_SECONDS="$seconds"

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  set -euo pipefail
  "$MEASURE_PROGRAM" >"$HOME/program.log" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true" EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible \
      --name "Zazirev - a clipboard monitor" | head -n 1)
  ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
  hz=$(getconf CLK_TCK)
  # Percent of one core used by the process over MEASURE_SECONDS.
  measure() {
    local before after
    before=$(ticks)
    sleep "$MEASURE_SECONDS"
    after=$(ticks)
    awk -v d=$((after - before)) -v hz="$hz" -v s="$MEASURE_SECONDS" \
      "BEGIN { printf \"%.2f%% of one core (%d ticks of 1/%d s in %d s)\", 100 * d / hz / s, d, hz, s }"
  }
  sleep 2  # start-up settles
  echo "monitoring, scanner running: $(measure)"
  xdotool windowfocus --sync "$window" key F10
  sleep 1
  echo "stopped, scanner still:      $(measure)"
'
