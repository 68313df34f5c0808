#!/usr/bin/env bash
# Draws the About window's picture: 634x366, the program's name, a clipboard with captured
# notes, over the main window's gradient colours. Written as a progressive, three-component
# (YCbCr) JPEG, which is what the About window's decoder expects.
#
# Usage: resources/make-about-picture.sh [output.jpg]     default resources/about.jpg
# Needs ImageMagick (convert) and cjpeg (libjpeg-turbo-progs).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/about.jpg}"
for tool in convert cjpeg; do
  command -v "$tool" >/dev/null || { echo "make-about-picture: $tool is missing" >&2; exit 1; }
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The top-left corner stays light and plain: the window writes its version at (10,14) and the
# "Support" link at (24,232) over the picture.
font=DejaVu-Sans
bold=DejaVu-Sans-Bold
convert -size 634x366 gradient:'rgb(211,213,231)-rgb(217,233,214)' \
  \( -size 634x366 radial-gradient:'rgba(255,255,255,0.55)-rgba(255,255,255,0)' \) \
  -compose over -composite \
  -stroke none \
  -fill 'rgba(60,90,160,0.10)' -draw 'circle 520,190 520,10' \
  -fill 'rgba(70,140,90,0.10)' -draw 'circle 600,330 600,230' \
  \
  -fill 'rgba(0,0,0,0.18)' -draw 'roundrectangle 436,66 592,340 12,12' \
  -fill 'rgb(150,104,62)' -draw 'roundrectangle 430,60 586,334 12,12' \
  -fill 'rgb(246,246,240)' -draw 'rectangle 444,84 572,320' \
  -fill 'rgb(168,172,180)' -draw 'roundrectangle 478,44 538,82 8,8' \
  -fill 'rgb(205,208,214)' -draw 'roundrectangle 486,50 530,74 6,6' \
  -fill 'rgb(120,126,136)' -draw 'circle 508,56 508,51' \
  -fill 'rgb(120,130,160)' \
  -draw 'rectangle 456,100 556,104' -draw 'rectangle 456,114 540,118' \
  -draw 'rectangle 456,128 550,132' \
  -fill 'rgb(150,150,150)' -draw 'rectangle 456,142 560,143' \
  -fill 'rgb(120,130,160)' \
  -draw 'rectangle 456,156 532,160' -draw 'rectangle 456,170 552,174' \
  -fill 'rgb(150,150,150)' -draw 'rectangle 456,184 560,185' \
  -fill 'rgb(120,130,160)' \
  -draw 'rectangle 456,198 546,202' -draw 'rectangle 456,212 520,216' \
  -draw 'rectangle 456,226 554,230' \
  -fill 'rgb(150,150,150)' -draw 'rectangle 456,240 560,241' \
  -fill 'rgb(120,130,160)' -draw 'rectangle 456,254 538,258' \
  \
  -fill 'rgba(0,0,0,0.15)' -draw 'polygon 336,120 404,108 414,160 346,172' \
  -fill 'rgb(255,236,140)' -draw 'polygon 332,116 400,104 410,156 342,168' \
  -fill 'rgb(190,160,60)' -draw 'line 344,126 396,117' -draw 'line 347,138 390,131' \
  -fill 'rgba(0,0,0,0.15)' -draw 'polygon 368,214 432,222 426,270 362,262' \
  -fill 'rgb(170,220,250)' -draw 'polygon 364,210 428,218 422,266 358,258' \
  -fill 'rgb(80,140,190)' -draw 'line 372,224 420,230' -draw 'line 370,236 410,241' \
  -stroke 'rgb(90,110,160)' -strokewidth 3 -fill none \
  -draw 'path "M 412,140 Q 430,150 440,170"' \
  -draw 'path "M 430,238 Q 436,226 444,222"' \
  -stroke none \
  \
  -font "$bold" -pointsize 62 -fill 'rgba(0,0,0,0.18)' -annotate +33+125 'Zazirev' \
  -fill 'rgb(36,58,120)' -annotate +30+122 'Zazirev' \
  -font "$font" -pointsize 17 -fill 'rgb(50,70,110)' -annotate +33+154 'a clipboard monitor utility' \
  -fill 'rgb(60,90,160)' -draw 'rectangle 33,168 300,170' \
  -font "$font" -pointsize 12 -fill 'rgb(60,70,90)' \
  -annotate +33+194 'Every text you copy, gathered in one pad' \
  -annotate +33+210 'and saved into the file of its category.' \
  -pointsize 10 -fill 'rgb(90,100,120)' \
  -annotate +24+340 'Free software under the GNU GPL, version 3 or later' \
  -depth 8 -type TrueColor "ppm:$tmp/about.ppm"

# -sample 2x2 is the usual 4:2:0 chroma subsampling; the result has three components.
cjpeg -progressive -optimize -quality 90 -sample 2x2 -outfile "$out" "$tmp/about.ppm"
echo "make-about-picture: wrote $out"
