# Where LOAD and the command line put a picture, whatever its format: a
# 320 x 200 one over a 640 x 480 picture leaves every other pixel 0, also
# after the display switch's round trip; a 640 x 480 PCX, TGA or PIX loaded
# in 320 x 200 comes back whole after F12 twice but for rows 200-239 (the
# fold of 320 x 200 has no room for them); after the round trip from
# 640 x 480 a step back in the history brings those rows back, and every
# further step shows a whole earlier picture; a picture larger than the display
# opens the scrolling view, and the part in view when Enter is pressed
# becomes the picture.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
pixtool pix big.pix 640 480 diagonal
pixtool pcx small.pcx 320 200 bands
for f in pcx tga pix; do pixtool "$f" "wide.$f" 640 480 diagonal; done
pixtool png huge.png 1600 1200 diagonal
pixtool tga huge.tga 1600 1200 diagonal
# An 800 x 600 GIF and IFF PBM of the same pattern.
/usr/bin/python3 - <<'PY'
import struct
from PIL import Image
w, h = 800, 600
pixels = bytes(((x + 2 * y) % 255) + 1 for y in range(h) for x in range(w))
gif = Image.frombytes("P", (w, h), pixels)
gif.putpalette([v for i in range(256) for v in (i, 255 - i, i)])
gif.save("big.gif")
def chunk(name, data):
    return name + struct.pack(">I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
bmhd = struct.pack(">HHhhBBBBHBBhh", w, h, 0, 0, 8, 0, 0, 0, 0, 1, 1, w, h)
form = b"PBM " + chunk(b"BMHD", bmhd) + chunk(b"BODY", pixels)
open("big.lbm", "wb").write(b"FORM" + struct.pack(">I", len(form)) + form)
PY

# load NAME: LOAD with NAME typed into the name field, confirmed on OK.
load() {
  printf 'key L\nwait 50\nkey Left\n'
  for _ in $(seq 12); do echo "key Backspace"; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}

# A 320 x 200 PCX over a 640 x 480 picture, then the round trip.
{ echo "wait 50"; load SMALL.PCX; echo "shot small.png"
  printf 'code 180\nwait 50\ncode 180\nwait 50\ncode 180\nwait 50\nshot small_back.png\nkey E\n'; } > small.txt
run_script 0 big.pix < small.txt
for shot in small.png small_back.png; do
  check "$shot" size=640x480 $PANEL pattern=bands,320,200 rect=320,0,639,479,0 rect=0,200,319,479,0
done

# 640 x 480 pictures loaded in 320 x 200, then F12 twice.
for f in PCX TGA PIX; do
  { printf 'wait 50\ncode 180\nwait 50\n'; load "WIDE.$f"; echo "shot wide_small.png"
    printf 'code 180\nwait 50\ncode 180\nwait 50\nshot wide_back.png\nkey E\n'; } > wide.txt
  run_script 0 < wide.txt
  check wide_small.png size=320x200 $PANEL pattern=diagonal,640,200
  check wide_back.png size=640x480 $PANEL ignore=0,200,639,239 pattern=diagonal,640,480
  check wide_back.png rect=0,200,639,239,0
done

# Two LINE strokes on a 640 x 480 picture, the round trip (three F12), then
# steps back: the rows 200-239 the round trip cleared, the second stroke, the
# first, each a whole picture as it was.
stroke() { printf 'mouse 100 %d\npress left\nmouse 500 %d\nrelease\nwait 20\n' "$1" "$2"; }
{ echo "wait 50"; echo "shot h0.png"; echo "key 1"; stroke 100 220; echo "click right"; echo "wait 20"; echo "shot h1.png"
  echo "key 1"; stroke 300 380; echo "click right"; echo "wait 20"; echo "shot h2.png"
  for n in 1 2 3; do printf 'code 180\nwait 50\n'; done; echo "shot round.png"
  for n in 2 1 0; do printf 'code 26\nwait 50\nshot back%d.png\n' "$n"; done
  echo "key E"; } > history.txt
run_script 0 big.pix < history.txt
check round.png $PANEL ignore=0,200,639,239 same=h2.png
check round.png rect=0,200,639,239,0
for n in 2 1 0; do check "back$n.png" $PANEL same="h$n.png"; done

# A 1600 x 1200 PNG on the command line: PgDn, End, Enter take the part from
# (640, 480).  The view shows its keys on the top line.
run_script 0 huge.png <<'SCRIPT'
wait 50
ext 81
wait 20
shot huge_view.png
ext 79
key Enter
wait 50
shot huge.png
key E
SCRIPT
HINT=$(/usr/bin/python3 -c 'print(":".join(str(ord(c)) for c in "ARROWS/PGUP/PGDN/HOME/END, ENTER: DONE"))')
check huge_view.png text=0,0,8,8,$HINT,0,63,0 ignore=0,0,303,7 pattern=diagonal,1600,1200,0,480
check huge.png $PANEL pattern=diagonal,1600,1200,640,480

# The same through LOAD, a Targa, in 320 x 200: End and Down, then Esc; the
# round trip to 640 x 480 shows the picture's 640 x 480 from (320, 8) but
# for rows 200-239.
{ printf 'wait 50\ncode 180\nwait 50\n'; load HUGE.TGA
  printf 'ext 79\nwait 20\next 80\nwait 20\nkey Esc\nwait 50\nshot tga_small.png\n'
  printf 'code 180\nwait 50\ncode 180\nwait 50\nshot tga_back.png\nkey E\n'; } > tga.txt
run_script 0 < tga.txt
check tga_small.png size=320x200 $PANEL pattern=diagonal,1600,1200,320,8
check tga_back.png $PANEL ignore=0,200,639,239 pattern=diagonal,1600,1200,320,8

# A GIF and an IFF through LOAD in 320 x 200: End and PgDn, then Enter.
for f in GIF LBM; do
  { printf 'wait 50\ncode 180\nwait 50\n'; load "BIG.$f"
    printf 'ext 79\nwait 20\next 81\nwait 20\nkey Enter\nwait 50\nshot %s.png\nkey E\n' "$f"; } > big.txt
  run_script 0 < big.txt
  check "$f.png" size=320x200 $PANEL pattern=diagonal,800,600,320,200
done
finish
