#!/usr/bin/env bash
# Starts Zazirev on a private Xvfb server, opens Help > About from the keyboard as a user would,
# and saves a PNG of the About window. HOME and the XDG folders are in a
# temporary directory, so the user's settings and documents are never seen or touched.
#
# Usage: scripts/screenshot-about.sh [output.png] [program]
#   output.png  default docs/about-window.png
#   program     default build/zazirev
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/about-window.png}")"
program="$(realpath -m "${2:-$root/build/zazirev}")"

source "$root/scripts/lib/private-home.sh"
require_program screenshot-about "$program" xvfb-run xdotool import
mkdir -p "$(dirname "$out")"

# Nothing is monitored while the picture is taken.
private_home '[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=0\nchkMonitorWarn=0\n'
export SCREENSHOT_OUT="$out"
on_private_display screenshot-about "$program" '
  sleep 1
  xdotool windowfocus --sync "$window"
  for key in alt Left Down Up Return; do xdotool key "$key"; sleep 0.2; done  # Help > About
  about=$(timeout 10 xdotool search --sync --onlyvisible --name "^About Zazirev$" | head -n 1) ||
    fail "the About window did not appear"
  sleep 1  # let it paint
  import -window "$about" "$SCREENSHOT_OUT"
'
echo "screenshot-about: saved $out"
