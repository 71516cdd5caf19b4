#!/usr/bin/env bash
# Draws cratefaller's pictures with ImageMagick: the ground slab and the crate.
# The results are committed under app/Media; run this again to remake them.
set -euo pipefail
out=${1:-"$(dirname "$0")/../app/Media"}
mkdir -p "$out"

# Ground slab, 1024 x 60: packed earth with a strip of grass and a few stones.
stones=()
for x in 37 141 260 333 468 590 655 771 880 975; do
  y=$(( 24 + (x * 7) % 28 ))
  r=$(( 3 + x % 4 ))
  stones+=(-draw "ellipse $x,$y $((r + 3)),$r 0,360")
done
convert -size 1024x60 gradient:'#7a5a32-#4a3219' \
  -fill '#8c8c84' -stroke '#5e5e58' -strokewidth 1 "${stones[@]}" \
  -stroke none -fill '#4f8f2f' -draw 'rectangle 0,0 1023,8' \
  -fill '#3c7022' -draw 'rectangle 0,9 1023,11' \
  -define png:color-type=2 "PNG24:$out/ground.png"

# Crate, 144 x 46: three planks in a dark frame, an X of braces and a round emblem.
convert -size 144x46 xc:'#b8843e' \
  -fill '#a87433' -draw 'rectangle 4,16 139,29' \
  -stroke '#6b4518' -strokewidth 1 -draw 'line 4,15 139,15' -draw 'line 4,30 139,30' \
  -stroke '#7a4f1e' -strokewidth 3 -draw 'line 6,6 138,40' -draw 'line 138,6 6,40' \
  -stroke '#4a2e10' -strokewidth 4 -fill none -draw 'rectangle 2,2 141,43' \
  -stroke '#3a240c' -strokewidth 2 -fill '#d9b04a' -draw 'circle 72,23 72,13' \
  -stroke none -fill '#8a1f1f' -draw 'polygon 72,16 79,23 72,30 65,23' \
  -define png:color-type=2 "PNG24:$out/logo.png"

identify "$out/ground.png" "$out/logo.png"
