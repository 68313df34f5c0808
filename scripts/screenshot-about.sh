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

for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot-about: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot-about: $program not found; build it first" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
home="$tmp/home"
mkdir -p "$home/.config/Zazirev" "$home/Documents" "$home/run"
chmod 700 "$home/run"
# Not a first run, so no welcome box; nothing is monitored while the picture is taken.
printf '[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=0\nchkMonitorWarn=0\n' \
  >"$home/.config/Zazirev/Zazirev.ini"

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
export QT_QPA_PLATFORM=xcb SCREENSHOT_PROGRAM="$program" SCREENSHOT_OUT="$out"

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  set -euo pipefail
  "$SCREENSHOT_PROGRAM" >"$HOME/program.log" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true" EXIT
  fail() { echo "screenshot-about: $1; program output:" >&2; cat "$HOME/program.log" >&2; exit 1; }
  main=$(timeout 30 xdotool search --sync --onlyvisible --name "Zazirev - a clipboard monitor" |
    head -n 1) || fail "the main window did not appear"
  sleep 1
  xdotool windowfocus --sync "$main"
  for key in alt Left Down Up Return; do xdotool key "$key"; sleep 0.2; done  # Help > About
  about=$(timeout 10 xdotool search --sync --onlyvisible --name "^About Zazirev$" | head -n 1) ||
    fail "the About window did not appear"
  sleep 1  # let it paint
  import -window "$about" "$SCREENSHOT_OUT"
'
echo "screenshot-about: saved $out"
