#!/usr/bin/env bash
# Draws the mini-games' pictures from drawing commands only (no downloaded media); the same input
# always gives the same files.
#   make-media.sh OUT_DIR     writes OUT_DIR/media/...
set -euo pipefail
out=${1:?usage: make-media.sh OUT_DIR}
media="$out/media"
mkdir -p "$media"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
export LC_ALL=C SOURCE_DATE_EPOCH=0
pngopts=(-depth 8 -strip -define png:exclude-chunks=date,time,tEXt,zTXt)
finish() { mv -f "$1.tmp" "$1"; }

# A rose window: stained-glass sectors in three rings around a star, with a word across it so a
# ring turned the wrong way shows.
roseton() {
  local draw="" colours=("#b5179e" "#f72585" "#4361ee" "#4cc9f0" "#f9c74f" "#90be6d" "#f3722c" "#277da1")
  for ring in 0 1 2; do
    local r=$((290 - ring * 80)) n=$((16 - ring * 4))
    for i in $(seq 0 $((n - 1))); do
      local a0 a1
      a0=$(awk -v i="$i" -v n="$n" 'BEGIN{printf "%.3f", i*360/n}')
      a1=$(awk -v i="$i" -v n="$n" 'BEGIN{printf "%.3f", (i+1)*360/n}')
      draw+=" -fill '${colours[$(((i + ring * 3) % 8))]}' -stroke '#2b2d42' -strokewidth 5 -draw 'path \"M 300,300 L $(awk -v a="$a0" -v r="$r" 'BEGIN{printf "%.1f,%.1f", 300+r*cos(a*3.14159265/180), 300+r*sin(a*3.14159265/180)}') A $r,$r 0 0,1 $(awk -v a="$a1" -v r="$r" 'BEGIN{printf "%.1f,%.1f", 300+r*cos(a*3.14159265/180), 300+r*sin(a*3.14159265/180)}') Z\"'"
    done
  done
  eval convert -size 600x600 xc:none -fill "'#2b2d42'" -draw "'circle 300,300 300,4'" $draw \
    -fill "'#ffd166'" -stroke "'#2b2d42'" -strokewidth 5 \
    -draw "'polygon 300,190 326,262 402,262 340,306 364,380 300,334 236,380 260,306 198,262 274,262'" \
    -stroke none -fill white -font "$font" -pointsize 64 -gravity center \
    -stroke "'#2b2d42'" -strokewidth 3 -annotate +0-160 "'SANTA'" -annotate +0+170 "'MARIA'" \
    -fill "'#ef476f'" -draw "'polygon 300,20 322,70 278,70'" "${pngopts[@]}" "png:$media/spinner/roseton.png.tmp"
  finish "$media/spinner/roseton.png"
}

# The bay: sky, hills, the sea with boats, the island, the sun and a name.
bahia() {
  convert -size 960x640 "gradient:#8ecae6-#ffe8d6" \
    -fill "#ffb703" -draw "circle 760,150 760,90" \
    -fill "#588157" -draw "polygon 0,380 120,250 260,330 380,220 520,340 0,340" \
    -fill "#3a5a40" -draw "polygon 560,360 700,240 830,300 960,230 960,360" \
    -fill "#219ebc" -draw "rectangle 0,340 960,640" \
    -fill "#126782" -draw "rectangle 0,470 960,640" \
    -fill "#6a994e" -draw "ellipse 480,345 120,40 180,360" \
    -fill "#f1faee" -draw "polygon 200,430 300,430 280,455 220,455" -fill "#e63946" -draw "polygon 250,360 250,425 300,425" \
    -fill "#f1faee" -draw "polygon 640,520 760,520 735,550 665,550" -fill "#023047" -draw "polygon 700,430 700,515 760,515" \
    -fill "#fefae0" -stroke "#6b705c" -strokewidth 2 -draw "rectangle 60,520 200,600" -fill "#bc4749" -draw "polygon 50,520 130,470 210,520" \
    -stroke none -fill white -font "$font" -pointsize 58 -gravity north -stroke "#023047" -strokewidth 3 \
    -annotate +0+30 "LA CONCHA" "${pngopts[@]}" "png:$media/puzzle/bahia.png.tmp"
  finish "$media/puzzle/bahia.png"
}

# A compass rose for the swap rings: each ring carries its own marks, so segments stand upright
# only when their ring does.
brujula() {
  convert -size 600x600 xc:none -fill "#fdf0d5" -stroke "#003049" -strokewidth 6 -draw "circle 300,300 300,8" \
    -fill "#669bbc" -draw "circle 300,300 300,90" -fill "#fdf0d5" -draw "circle 300,300 300,170" \
    -fill "#c1121f" -draw "circle 300,300 300,245" \
    -fill "#003049" -stroke none -draw "polygon 300,40 320,300 300,560 280,300" \
    -fill "#780000" -draw "polygon 40,300 300,280 560,300 300,320" \
    -fill "#fdf0d5" -font "$font" -pointsize 54 -gravity center -stroke "#003049" -strokewidth 3 \
    -annotate +0-235 "N" -annotate +0+235 "S" -annotate +235+0 "E" -annotate -235+0 "O" \
    "${pngopts[@]}" "png:$media/anillos/brujula.png.tmp"
  finish "$media/anillos/brujula.png"
}

mkdir -p "$media/spinner" "$media/puzzle" "$media/anillos"
roseton
bahia
brujula
