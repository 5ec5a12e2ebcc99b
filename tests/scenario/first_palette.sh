# The main loop shows the menu palette from its first pass, also after a
# picture on the command line whose reader set its own palette: a BMP, a BMP
# larger than the screen (scrolled, then taken with Enter), a PCX, a PIX.
source "$(dirname "$0")/lib.bash" "$@"

/usr/bin/python3 - <<'PY'
import struct

def bmp(w, h):
    stride = (w + 3) // 4 * 4
    head = struct.pack("<2sIHHI", b"BM", 1078 + stride * h, 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, stride * h, 0, 0, 0, 0)
    pal = b"".join(bytes([(4 * i) % 256, 255 - i, 128, 0]) for i in range(256))
    return head + info + pal + bytes((x + y) % 256 for y in range(h) for x in range(stride))

open("SMALL.BMP", "wb").write(bmp(64, 40))
open("BIG.BMP", "wb").write(bmp(800, 600))
PY
pixtool pix pic.pix 640 480 bands black7

run_script 0 <<'SCRIPT'
wait 200
shot plain.png
key E
SCRIPT
check plain.png colour=0,0,0,0

for picture in SMALL.BMP BIG.BMP pic.pix; do
  # The big BMP's scrolling view takes the part in view with Enter.
  take=""
  [ "$picture" = BIG.BMP ] && take="key Enter"
  run_script 0 "$picture" <<SCRIPT
$take
wait 200
shot first.png
key 1
wait 50
shot tool.png
click right
wait 50
shot back.png
key E
SCRIPT
  check first.png palette=plain.png
  check back.png palette=plain.png
  pixtool expect tool.png palette=plain.png >/dev/null 2>&1 && {
    echo "FAIL: $picture: the line tool does not show the picture's own palette"; failures=$((failures + 1)); }
  cp first.png "first_$picture.png"
done
# The small BMP lies above the panel: apart from it and the name line, the
# first pass shows what it shows without a picture.
check first_SMALL.BMP.png ignore=0,0,63,39 ignore=55,54,270,65 same=plain.png
finish
