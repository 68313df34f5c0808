#!/usr/bin/env bash
# Installs a zazirev .deb with dpkg into an empty temporary root and checks what landed there:
# the package is installed, its desktop entry and AppStream metadata are valid, every icon size
# is a PNG of that size, and the installed binary prints its version without a display.
#
#   install-into-root.sh PACKAGE.deb VERSION APP_ID ICON_SIZE...
set -euo pipefail
deb="$(realpath "$1")"
version="$2"
app_id="$3"
shift 3

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root holds none of the libraries the package depends on: they are the host's.
dpkg --root="$root" --log="$root/var/log/dpkg.log" --force-not-root --force-depends -i "$deb"

status="$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status} ${Version}' zazirev)"
[ "$status" = "install ok installed $version" ] || { echo "dpkg status: $status" >&2; exit 1; }

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
for size in "$@"; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  file "$png" | grep -q "PNG image data, $size x $size," || { file "$png" >&2; exit 1; }
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ]
man --warnings -l "$root/usr/share/man/man1/zazirev.1.gz" >/dev/null

out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/zazirev" --version)"
[ "$out" = "Zazirev $version" ] || { echo "--version printed: $out" >&2; exit 1; }
echo "installed and ran: $out"
