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
source "$root/scripts/lib/private-home.sh"
require_program measure-idle-cpu "$program" xvfb-run xdotool

# The Main page, monitoring from the start, no beeps.
private_home '[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=1\nchkMonitorWarn=0\n'
export MEASURE_SECONDS="$seconds"
on_private_display measure-idle-cpu "$program" '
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
