#!/usr/bin/env bash
# Makes the README's pictures of the running program (docs/images/*.png): it
# builds the program as run.sh does, starts it on a private Xvfb screen of
# 1280 by 960 with a home folder of its own holding a small stamp collection
# (four records, one with a drawn picture), and captures the main menu, the
# stamps form on that record and its record sheet in the report preview.
# Keys and clicks go through xdotool, pictures are taken with ImageMagick's
# import. Nothing outside the temporary folder and docs/images is touched.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/build_program.sh scripts/pictures.packages
program=$root/build-release/src/tavro5
out=$root/docs/images
mkdir -p "$out"

work=$(mktemp -d)
xvfb_pid=
program_pid=
# Whatever the script started ends with it, however it ends.
finish() {
  set +e
  for pid in $program_pid $xvfb_pid; do
    kill "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# The collector's home: the data folder as the program lays it out, with the
# stamps file and the picture of its first record.
home=$work/home
data=$home/.local/share/Tavro5
mkdir -p "$home/run" "$data/data" "$data/pics/S"
chmod 700 "$home/run"

# The picture: a stamp drawn here, so that it is the project's own.
font=/usr/share/fonts/truetype/dejavu
convert -size 528x624 gradient:'#f6d9a8'-'#7aa9d6' \
  -fill '#2f5f8f' -draw 'rectangle 0,430 600,700' \
  -fill '#3f76a8' -draw 'rectangle 0,470 600,700' \
  -fill '#4a4038' -draw 'polygon 0,600 60,520 150,500 230,470 330,490 420,540 528,560 528,624 0,624' \
  -fill '#f4f1ea' -draw 'polygon 205,480 245,200 285,200 325,480' \
  -fill '#b8322e' -draw 'polygon 229,360 301,360 308,410 222,410' \
  -draw 'polygon 240,250 290,250 295,290 235,290' \
  -fill '#303030' -draw 'rectangle 235,170 295,200' -draw 'polygon 228,170 265,135 302,170' \
  -fill '#ffe27a' -draw 'rectangle 243,176 287,198' \
  -fill '#ffe27a80' -draw 'polygon 287,180 528,120 528,250' \
  -fill '#ffe27a60' -draw 'polygon 243,180 0,130 0,240' \
  -fill '#ffffffa0' -draw 'ellipse 420,110 60,14 0,360' -draw 'ellipse 110,80 70,16 0,360' \
  -fill '#1d3550' -draw 'rectangle 0,0 528,86' \
  -font "$font/DejaVuSerif-Bold.ttf" -fill '#f3e6c4' \
  -pointsize 50 -gravity north -annotate +0+14 'NORVENIA' \
  -pointsize 88 -stroke '#1d3550' -strokewidth 3 -gravity southwest -annotate +18+6 '25' \
  -stroke none -font "$font/DejaVuSerif.ttf" -pointsize 24 -gravity southeast \
  -annotate +18+20 'Cape Lund 1956' "$work/inner.png"
perforations=
for ((x = 0; x <= 600; x += 30)); do perforations+=" circle $x,0 $x,11 circle $x,720 $x,731"; done
for ((y = 0; y <= 720; y += 30)); do perforations+=" circle 0,$y 11,$y circle 600,$y 611,$y"; done
convert -size 660x780 xc:'#c9ced6' \
  \( -size 600x720 xc:'#fbf8f0' "$work/inner.png" -geometry +36+48 -composite \
     -fill none -stroke '#1d3550' -strokewidth 3 -draw 'rectangle 36,48 564,672' \) \
  -geometry +30+30 -composite \
  -fill '#c9ced6' -stroke none -draw "translate 30,30 $perforations" \
  -quality 90 "$data/pics/S/lighthouse.jpg"

# The stamps file: each record its 51 texts (a 16-bit little-endian length
# and the Windows-1252 bytes), 6 amounts (64-bit, ten-thousandths), 10 dates
# (doubles, days since 30 December 1899; 0 for none), 6 numbers (32-bit) and
# 8 flags (16-bit; the second, Live, is -1). See src/store/item_rec.h.
python3 - "$data/data/Stamps.zel" << 'EOF'
import datetime, struct, sys

def day(y, m, d):
    return float((datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days)

def record(texts, amounts=(), dates=()):
    fields = [''] * 51
    for slot, value in texts.items():
        fields[slot] = value
    out = b''.join(struct.pack('<H', len(t)) + t for t in (f.encode('cp1252') for f in fields))
    out += struct.pack('<6q', *(list(amounts) + [0] * (6 - len(amounts))))
    d = [0.0] * 10
    for slot, value in dates:
        d[slot] = value
    out += struct.pack('<10d', *d)
    out += struct.pack('<6i', *([0] * 6))
    return out + struct.pack('<8h', 0, -1, 0, 0, 0, 0, 0, 0)

# Text slots of the stamps form: 0 reference, 1 bought from, 3 catalogue,
# 4 its number, 5 gum, 6 location, 7 country, 8 picture, 9 type, 10 value,
# 11 issue date, 12 design, 13 grade, 14 variety, 15 condition,
# 16 perforations, 17 watermark. Amounts: 1 price paid, 3 current value.
# Dates: 1 bought, 3 valued.
records = [
    record({0: 'NV-1956-01', 1: 'Harbour Stamp Fair', 3: 'Northern Catalogue', 4: '412',
            5: 'Original gum', 6: 'Album 2, page 14', 7: 'Norvenia', 8: 'lighthouse.jpg',
            9: 'Definitive', 10: '25 ore', 11: '12-Jun-1956',
            12: 'Cape Lund lighthouse at dusk, blue and cream', 13: 'Very Fine',
            14: 'Pale sky shade', 15: 'Mint', 16: '13 x 13.5', 17: 'Crown'},
           (0, 45000, 0, 120000), ((1, day(2019, 5, 18)), (3, day(2024, 2, 1)))),
    record({0: 'NV-1956-02', 3: 'Northern Catalogue', 4: '413', 6: 'Album 2, page 14',
            7: 'Norvenia', 9: 'Definitive', 10: '40 ore', 11: '12-Jun-1956',
            12: 'Harbour at Vessa', 13: 'Fine', 15: 'Used', 16: '13 x 13.5'},
           (0, 20000, 0, 35000)),
    record({0: 'SL-1962-07', 3: 'Northern Catalogue', 4: '88', 6: 'Album 1, page 3',
            7: 'Sorland', 9: 'Commemorative', 10: '1 krona', 11: '03-Sep-1962',
            12: 'Bridge over the Aldfjord', 13: 'Superb', 15: 'Mint'},
           (0, 90000, 0, 150000)),
    record({0: 'VM-1971-12', 3: 'Southern Catalogue', 4: '1204', 6: 'Stock book A',
            7: 'Vestmark', 9: 'Airmail', 10: '2 lira', 11: '21-Mar-1971',
            12: 'Seaplane over the coast', 13: 'Very Fine', 15: 'Used'},
           (0, 30000, 0, 60000)),
]
with open(sys.argv[1], 'wb') as f:
    f.write(b''.join(records))
EOF

# A private display; -displayfd picks a free number.
exec {fd}> "$work/display"
Xvfb -displayfd "$fd" -screen 0 1280x960x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {fd}>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(< "$work/display")

env -i HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" DISPLAY="$DISPLAY" \
  PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$program" > "$work/program.log" 2>&1 &
program_pid=$!

# Waits until the windows of that exact title on show are one or more and
# all cover the screen (the splash, titled as the main menu, is smaller).
wait_for_window() {
  local shown full
  for _ in $(seq 600); do
    shown=0 full=0
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null); do
      shown=$((shown + 1))
      [[ $(xdotool getwindowgeometry "$w") == *"Geometry: 1280x960"* ]] && full=$((full + 1))
    done
    ((shown > 0 && shown == full)) && return 0
    kill -0 "$program_pid" 2> /dev/null || { cat "$work/program.log"; exit 1; }
    sleep 0.1
  done
  echo "no window titled \"$1\" came up" >&2
  exit 1
}

# Captures the screen once it shows the same twice in a row, so that a
# window still being drawn is never taken.
capture() {
  local last=$work/last.png now=$work/now.png
  import -window root "$last"
  for _ in $(seq 50); do
    sleep 0.5
    import -window root "$now"
    cmp -s "$last" "$now" && break
    mv "$now" "$last"
  done
  convert "$now" -strip -define png:compression-level=9 "$out/$1"
  echo "made docs/images/$1"
}

wait_for_window Tavro
capture main-menu.png

# The Stamps button (its place on the menu, in pixels of this screen).
xdotool mousemove 773 808 click 1
wait_for_window 'The Stamp Vantrel'
capture collection-form.png

# Reports, Individual Reports, With Background: the record's sheet. The
# places are those of the menus in the fonts the packages install.
xdotool mousemove 175 10 click 1
sleep 0.5
xdotool mousemove 222 143
sleep 0.8
xdotool mousemove 525 165 click 1
wait_for_window 'The Stamp Vantrel :'
capture report-preview.png
