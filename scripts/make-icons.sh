#!/usr/bin/env bash
# Renders the application icon's SVG into the hicolor PNG sizes a desktop looks for:
# OUT_DIR/<size>x<size>/apps/<name>.png for each size.
#
#   scripts/make-icons.sh ICON.svg OUT_DIR [SIZE...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 ICON.svg OUT_DIR [SIZE...]" >&2; exit 2; }
svg="$1"
out="$2"
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(16 22 24 32 48 64 128 256)
command -v rsvg-convert >/dev/null || { echo "make-icons: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
name="$(basename "$svg" .svg)"
for size in "${sizes[@]}"; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --format png \
    --output "$out/${size}x${size}/apps/$name.png" "$svg"
done
