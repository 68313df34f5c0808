#!/usr/bin/env bash
# Installs what building, running and testing Zazirev needs on Debian 12. Idempotent: packages
# already present are left alone, and apt is only asked when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
  libasound2-dev libjpeg62-turbo-dev libxcb1-dev libxcb-xfixes0-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip xsel x11-utils xdotool sox imagemagick openbox trayer
  libqscintilla2-qt6-dev
  libjpeg-turbo-progs
  libqt6svg6 libglib2.0-bin
  libsm-dev libice-dev
  libwayland-dev wayland-protocols sway wl-clipboard
  qt6-wayland xwayland weston grim dbus-daemon x11-xserver-utils
  dpkg-dev file librsvg2-bin desktop-file-utils appstream lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
