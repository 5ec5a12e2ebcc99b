#!/usr/bin/env bash
# The user guide's screenshots (docs/shots/*.png), taken by the program's
# script front end from the scripts in docs/shots/scripts/: headless, in
# virtual time, so every run gives the same pictures.
#   scripts/shots.sh [BUILD_DIR]           writes docs/shots/*.png
#   scripts/shots.sh --check [BUILD_DIR]   takes them afresh, checks the main
#                                          screen against what its script draws,
#                                          and compares them with docs/shots (the
#                                          test command does)
# Needs the built program (BUILD_DIR, default build/) and python3-pil.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
[ "${1:-}" = --check ] && { check=1; shift; }
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
SHOTS="$ROOT/docs/shots"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Drive C: is a folder of its own, so the file selector shows the same
# paths and files on every machine; the session and settings stay inside.
mkdir -p "$WORK/C" "$WORK/out"
export PIXORRA_DRIVE_C="$WORK/C" PIXORRA_DATA="$BUILD" XDG_STATE_HOME="$WORK/state" \
  XDG_CONFIG_HOME="$WORK/config" OMP_NUM_THREADS=1
unset PIXORRA_DITHER PIXORRA_HISTORY_MIB
# A true-colour "photo" under a long host name, for VIEW and the 8.3 aliases.
/usr/bin/python3 - "$WORK/C/Holiday at the sea.png" <<'PY'
import math, sys
from PIL import Image
w, h = 640, 480
img = Image.new("RGB", (w, h))
px = img.load()
for y in range(h):
    for x in range(w):
        if y < 300:  # the evening sky, orange at the horizon
            t = y / 300
            c = (int(90 + 165 * t), int(40 + 110 * t * t), int(120 - 80 * t))
            d = math.hypot(x - 420, y - 250)
            if d < 55:
                c = (255, int(200 + d), 120)
        else:  # the sea, waves in bands
            t = (y - 300) / 180
            wave = 18 * math.sin(x / 23 + y / 3) * (1 - t)
            c = (int(30 + 60 * (1 - t) + wave), int(60 + 40 * (1 - t) + wave), int(110 + 60 * t))
        px[x, y] = tuple(max(0, min(255, v)) for v in c)
img.save(sys.argv[1])
PY

cd "$WORK/out"
run() {  # run SCRIPT [PICTURE]: the exit status must be 0 (the script ends with E)
  local script="$SHOTS/scripts/$1.txt"
  shift
  if ! "$BUILD/pixorra" --headless --script "$script" --watchdog 60 "$@" >"$WORK/$(basename "$script").log" 2>&1; then
    echo "shots: $script failed:"
    cat "$WORK/$(basename "$script").log"
    exit 1
  fi
}
run main --keep-session                   # draws and saves C:\SCENE.PNG, keeps its session
run photo "$WORK/C/Holiday at the sea.png"
run kept_hint --keep-session "$WORK/C/Holiday at the sea.png"
run selector
run lens "$WORK/C/scene.png"
run block "$WORK/C/scene.png"
run info
run cycling "$WORK/C/scene.png"
run frames
# A GIMP palette of 64 colours, of the kind the public collections share
# (written only now, so that the selector shot above does not list it).
/usr/bin/python3 - "$WORK/C/dusk64.gpl" <<'PY'
import colorsys, sys
with open(sys.argv[1], "w") as f:
    f.write("GIMP Palette\nName: Dusk 64\nColumns: 8\n# eight ramps of eight shades\n")
    for hue in range(8):
        for shade in range(8):
            # The first ramp runs from black to white, the others through seven hues.
            rgb = (shade / 7,) * 3 if hue == 0 else colorsys.hsv_to_rgb(hue / 7, 0.75 - 0.05 * shade, 0.25 + 0.1 * shade)
            f.write("%3d %3d %3d\tRamp %d shade %d\n" % (tuple(round(v * 255) for v in rgb) + (hue, shade)))
PY

run palette_file "$WORK/C/scene.png"
# The icon panel, cut from the main screen and enlarged three times.
/usr/bin/python3 - <<'PY'
from PIL import Image
shot = Image.open("main.png")
panel = shot.crop((52, 55, 268, 145))
panel.resize((panel.width * 3, panel.height * 3), Image.NEAREST).save("panel.png")
PY

# The main screen as main.txt draws it, worked out from the script: the
# house a filled BOX in palette entry 113 (the editor's cell at 175, 87:
# row 87 / 25 = 3, column 175 / 10 = 17), the roof's fill 106 (105, 87), the
# sun 136 (85, 112), the hills 148 (205, 112); the panel's name line and the
# tooltip of FILL in the font's glyphs on the panel's text colour 33.
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
if ! /usr/bin/python3 "$ROOT/tests/scenario/pixtool.py" expect main.png size=640x480 rect=250,331,370,420,113 \
  pixel=310,310,106 pixel=520,110,136 pixel=150,450,148 "text=60,57,8,8,$(codes NONAME1.PIX),33" \
  "text=60,133,8,8,$(codes 'FILL/KEY: 4'),33"; then
  echo "shots: main.png is not what docs/shots/scripts/main.txt draws"
  exit 1
fi

if [ "$check" -eq 0 ]; then
  rm -f "$SHOTS"/*.png
  cp ./*.png "$SHOTS/"
  echo "shots: $(ls ./*.png | wc -l) pictures written to $SHOTS"
  exit 0
fi
# The same pixels and palettes as the committed pictures, and no more or fewer.
/usr/bin/python3 - "$SHOTS" "$WORK/out" <<'PY'
import os, sys
from PIL import Image
committed, fresh = sys.argv[1], sys.argv[2]
names = sorted(f for f in os.listdir(committed) if f.endswith(".png"))
taken = sorted(f for f in os.listdir(fresh) if f.endswith(".png"))
bad = []
if names != taken:
    bad.append(f"docs/shots holds {names}, the scripts take {taken}")
for n in set(names) & set(taken):
    a, b = Image.open(os.path.join(committed, n)), Image.open(os.path.join(fresh, n))
    if (a.mode, a.size, a.getpalette(), a.tobytes()) != (b.mode, b.size, b.getpalette(), b.tobytes()):
        bad.append(f"{n} differs from what the program shows now")
for line in bad:
    print("FAIL:", line)
if bad:
    print("run scripts/shots.sh to take them again, look at them, and commit them with the guide")
    sys.exit(1)
print(f"shots: all {len(names)} pictures as the program shows them")
PY
