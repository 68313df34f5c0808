#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zazirev. Without a display it starts on a private
# Xvfb server so the program can still be seen running (and screenshotted).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/zazirev
fi
echo "run: no display found; starting Zazirev on a private Xvfb server" >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" build/zazirev
