#!/usr/bin/env bash
# Makes every picture and video of the demo adventure from nothing but drawing commands,
# synthetic speech and tones, so no downloaded media is needed. The same input always gives the
# same files (fixed seeds, no time stamps, single-threaded encoders).
#   make-media.sh OUT_DIR     writes OUT_DIR/media/...
set -euo pipefail
out=${1:?usage: make-media.sh OUT_DIR}
media="$out/media"
work="$out/.work"
mkdir -p "$media" "$work"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
plain=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
export LC_ALL=C SOURCE_DATE_EPOCH=0

# Pictures are written to a temporary name and moved, so an interrupted run leaves no half file.
finish() { mv -f "$1.tmp" "$1"; }
pngopts=(-depth 8 -strip -define png:exclude-chunks=date,time,tEXt,zTXt)

# card NAME W H FROM TO TEXT: a gradient card with a wrapped caption.
card() {
  local name=$1 w=$2 h=$3 from=$4 to=$5 text=$6
  convert -size "${w}x${h}" "gradient:${from}-${to}" \
    \( -size "$((w - 60))x$((h - 60))" -background none -fill white -font "$font" -gravity center "caption:${text}" \) \
    -gravity center -composite -fill none -stroke white -strokewidth 6 -draw "rectangle 12,12 $((w - 13)),$((h - 13))" \
    "${pngopts[@]}" "png:$media/$name.tmp"
  finish "$media/$name"
}

# portrait NAME COLOUR LABEL: a drawn character with its name.
portrait() {
  local name=$1 colour=$2 label=$3
  convert -size 400x480 "gradient:#fdf6e3-${colour}" -fill "#f1c27d" -stroke "#5b3a29" -strokewidth 4 \
    -draw "circle 200,170 200,80" -fill "#5b3a29" -draw "circle 165,155 165,147" -draw "circle 235,155 235,147" \
    -fill none -draw "arc 150,170 250,230 20,160" -fill "$colour" -draw "roundrectangle 90,270 310,450 40,40" \
    -stroke none -fill "#222222" -font "$font" -pointsize 26 -gravity south -annotate +0+12 "$label" \
    "${pngopts[@]}" "png:$media/$name.tmp"
  finish "$media/$name"
}

# An image target needs detail everywhere: seeded plasma under a field of shapes.
mural() {
  local draw=""
  for i in $(seq 0 47); do
    local x=$(((i * 97) % 512)) y=$(((i * 53 + i * i * 7) % 512)) r=$((8 + (i * 13) % 30))
    local colours=("#d7263d" "#f46036" "#2e294e" "#1b998b" "#c5d86d" "#ffffff")
    draw+=" -fill '${colours[$((i % 6))]}' -draw \"circle $x,$y $((x + r)),$y\""
    draw+=" -fill '${colours[$(((i + 3) % 6))]}' -draw \"rectangle $(((x + 200) % 512)),$y $((((x + 200) % 512) + r)),$((y + r / 2))\""
  done
  eval convert -size 512x512 -seed 7 plasma:fractal -blur 0x1 $draw -font "$font" -pointsize 54 -fill white \
    -stroke black -strokewidth 2 -gravity center -annotate +0+0 "JAZZ" "${pngopts[@]}" "png:$media/ar_mural.png.tmp"
  finish "$media/ar_mural.png"
}

facade() {
  local draw=""
  for row in 0 1 2 3; do
    for col in 0 1 2 3 4; do
      local x=$((60 + col * 190)) y=$((90 + row * 160))
      draw+=" -fill '#2b3a55' -draw 'rectangle $x,$y $((x + 90)),$((y + 110))'"
      draw+=" -fill '#7a5c3e' -draw 'rectangle $((x - 12)),$((y + 110)) $((x + 102)),$((y + 122))'"
    done
  done
  eval convert -size 1024x768 "gradient:#e9d8a6-#ca6702" $draw -fill "'#9b2226'" -font "$font" -pointsize 40 \
    -gravity south -annotate +0+20 "'31 DE AGOSTO 1813'" -quality 88 "jpg:$media/j203_puzzle.jpg.tmp"
  finish "$media/j203_puzzle.jpg"
}

panorama() {
  convert -size 2048x1024 "gradient:#8ecae6-#fefae0" \( -size 2048x420 -seed 11 plasma:"#6c584c-#a98467" \) \
    -gravity south -composite -fill "#ffb703" -draw "circle 1500,200 1500,140" -fill "#023047" -font "$font" \
    -pointsize 70 -gravity center -annotate +0+120 "PLAZA DE LA TRINIDAD" -quality 85 "jpg:$media/p104_panorama.jpg.tmp"
  finish "$media/p104_panorama.jpg"
}

# video NAME EXT VOICE TEXT...: three drawn frames (one a second) with a spoken line over a tone.
video() {
  local name=$1 ext=$2 voice=$3 text=$4
  local frames="$work/$name"
  mkdir -p "$frames"
  local colours=("#003049" "#d62828" "#f77f00")
  for i in 1 2 3; do
    convert -size 320x180 "xc:${colours[$((i - 1))]}" -fill white -font "$font" -pointsize 18 -gravity center \
      -annotate +0-20 "$text" -font "$plain" -pointsize 14 -annotate +0+40 "$i / 3" "${pngopts[@]}" "png:$frames/f$i.png"
  done
  espeak-ng -v "$voice" -s 150 -w "$frames/voice.wav" "$text" 2>/dev/null
  sox -n -r 22050 -c 1 "$frames/tone.wav" synth 3 sine 330 vol 0.08
  sox -m "$frames/tone.wav" "$frames/voice.wav" -r 22050 -c 1 "$frames/audio.wav" trim 0 3
  local codec=(-c:v libvpx -b:v 200k -c:a libvorbis -q:a 2)
  [[ $ext == mp4 ]] && codec=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 64k -movflags +faststart)
  ffmpeg -nostdin -loglevel error -y -threads 1 -framerate 1 -i "$frames/f%d.png" -i "$frames/audio.wav" \
    "${codec[@]}" -threads 1 -t 3 -r 10 -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$media/$name.tmp.$ext"
  mv -f "$media/$name.tmp.$ext" "$media/$name.$ext"
}

card cartel_inicio.png 720 1080 "#0b132b" "#3a506b" "Secretos de la Parte Vieja - Donostia"
card p101_pista.png 640 480 "#5f0f40" "#9a031e" "1 2 3 ... 23 24 25: balcones con número"
card p101_explicacion.png 640 480 "#283618" "#606c38" "Plaza de la Constitución - 1817"
card p101_sabiasque.png 640 480 "#3d405b" "#81b29a" "Toros en la plaza"
card p102_explicacion.png 640 480 "#14213d" "#fca311" "Santa María - Calle Mayor - Buen Pastor"
card p102_mapa.png 640 640 "#e9edc9" "#a3b18a" "Santa María del Coro"
card p103_sabiasque.png 640 480 "#432818" "#bb9457" "31-08-1813"
card p104_explicacion_acertijo.png 640 480 "#1d3557" "#457b9d" "Jazzaldia"
card j201_enunciado.png 640 480 "#6a040f" "#e85d04" "? ? ? ?"
card j201_explicacion.png 640 480 "#370617" "#dc2f02" "1813"
card j202_enunciado.png 640 480 "#10002b" "#5a189a" "SANTA MARÍA DEL C _ R _"
card j204_enunciado.png 640 480 "#2d00f7" "#8900f2" "S. ? ? ?"
card j204_explicacion.png 640 480 "#240046" "#7b2cbf" "XVI"
card b301_pregunta.png 640 480 "#003566" "#ffc300" "23 - 24 - 25"
card b301_explicacion.png 640 480 "#001d3d" "#ffd60a" "Palcos"
portrait p101_foto.png "#9d0208" "Doña Juana"
portrait p102_foto.png "#3a0ca3" "Martín"
portrait p103_foto.png "#bc6c25" "Ana"
portrait p104_foto.png "#2a9d8f" "Iñaki"
portrait p105_foto.png "#6d6875" "Joanes"
mural
facade
panorama
video intro webm es "Bienvenidos a la Parte Vieja"
video p101_presentacion webm es "Plaza de la Constitución"
video p101_extra webm es "Balcones con número"
video p102_presentacion webm es "Calle Mayor"
video p103_presentacion webm es "Treinta y uno de agosto"
video p103_extra webm es "Velas en las ventanas"
video p104_presentacion webm es "Jazz en la Trinidad"
video p105_presentacion webm es "San Vicente"
video p105_final mp4 es "Enhorabuena, a tiempo"
video p105_final_tarde mp4 es "Fuera de tiempo"
video b301_ok webm es "Bonus conseguido"
video b302_ok webm es "Bonus conseguido"
rm -rf "$work"
