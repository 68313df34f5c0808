#!/usr/bin/env bash
# Starts Zazirev on a private Xvfb server and saves a PNG of that screen once its main window is
# up. The program runs with HOME and the XDG folders in a temporary directory, so it never sees
# or touches the user's settings and documents.
#
# Usage: scripts/screenshot.sh [output.png] [program]
#   output.png  default docs/main-window.png
#   program     default build/zazirev
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/main-window.png}")"
program="$(realpath -m "${2:-$root/build/zazirev}")"

source "$root/scripts/lib/private-home.sh"
require_program screenshot "$program" xvfb-run xdotool import
mkdir -p "$(dirname "$out")"

# An existing settings file: not a first run, so no welcome box covers the window; the Main page
# is shown, monitoring runs (the LED scanner's green light) and, as the clipboard is cleared when
# monitoring starts, nothing is captured while the picture is taken.
private_home '[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=1\nchkClearOnStart=1\nchkMonitorWarn=0\n'
# A category that already holds a few captures, so the pad shows what collecting looks like.
mkdir -p "$home/Documents/Zazirev"
separator="$(printf '\r\n------------------------------------\r\n\r\n')"
printf '\xEF\xBB\xBF[My clipboard.txt]\r\n%s%s%s%s%s%s' \
  "Meeting moved to Thursday, 10:30" "$separator" \
  "https://www.debian.org/releases/bookworm/" "$separator" \
  "sudo apt-get install qt6-base-dev" "$separator" \
  >"$home/Documents/Zazirev/My clipboard.txt"

export SCREENSHOT_OUT="$out"
on_private_display screenshot "$program" '
  sleep 1  # let the window paint
  import -window "$window" "$SCREENSHOT_OUT"
'
echo "screenshot: saved $out"
