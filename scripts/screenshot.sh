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

for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot: $program not found; build it first" >&2; exit 1; }
mkdir -p "$(dirname "$out")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
home="$tmp/home"
mkdir -p "$home/.config/Zazirev" "$home/Documents" "$home/Desktop" "$home/run"
chmod 700 "$home/run"
cat >"$home/.config/user-dirs.dirs" <<DIRS
XDG_DOCUMENTS_DIR="$home/Documents"
XDG_DESKTOP_DIR="$home/Desktop"
DIRS
# An existing settings file: not a first run, so no welcome box covers the window; the Main page
# is shown, monitoring runs (the LED scanner's green light) and, as the clipboard is cleared when
# monitoring starts, nothing is captured while the picture is taken.
printf '[WindowState]\nLast_used_tab=0\n[Settings]\nchkAutoMonitor=1\nchkClearOnStart=1\nchkMonitorWarn=0\n' \
  >"$home/.config/Zazirev/Zazirev.ini"
# A category that already holds a few captures, so the pad shows what collecting looks like.
mkdir -p "$home/Documents/Zazirev"
separator="$(printf '\r\n------------------------------------\r\n\r\n')"
printf '\xEF\xBB\xBF[My clipboard.txt]\r\n%s%s%s%s%s%s' \
  "Meeting moved to Thursday, 10:30" "$separator" \
  "https://www.debian.org/releases/bookworm/" "$separator" \
  "sudo apt-get install qt6-base-dev" "$separator" \
  >"$home/Documents/Zazirev/My clipboard.txt"

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" XDG_DOCUMENTS_DIR="$home/Documents"
export QT_QPA_PLATFORM=xcb SCREENSHOT_PROGRAM="$program" SCREENSHOT_OUT="$out"

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  set -euo pipefail
  "$SCREENSHOT_PROGRAM" >"$HOME/program.log" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null || true" EXIT
  if ! window=$(timeout 30 xdotool search --sync --onlyvisible \
      --name "Zazirev - a clipboard monitor" | head -n 1); then
    echo "screenshot: the main window did not appear; program output:" >&2
    cat "$HOME/program.log" >&2
    exit 1
  fi
  sleep 1  # let the window paint
  import -window "$window" "$SCREENSHOT_OUT"
'
echo "screenshot: saved $out"
