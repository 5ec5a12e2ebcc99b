# PCX and BMP pictures named on the command line, written here by encoders of
# the test's own: a 320 x 200 PCX is re-laid into the left half of the top 200
# rows in 640 x 480 and brings its palette; a BMP 13 pixels wide loads without
# shear at the top-left; a 1000 x 600 BMP opens the scrolling view (keys and
# the mouse wheel), and the part in view when Enter is pressed becomes the
# picture.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"

/usr/bin/python3 - <<'PY'
import struct

def diagonal(x, y):
    return ((x + 2 * y) % 255) + 1

def pcx(w, h, rows, rgb):
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])
    struct.pack_into("<HHHH", header, 4, 0, 0, w - 1, h - 1)
    header[65] = 1
    struct.pack_into("<H", header, 66, w)
    body = bytearray()
    for row in rows:  # every pixel as a run of one
        for v in row:
            body += bytes([0xC1, v])
    return bytes(header) + bytes(body) + b"\x0c" + rgb

def bmp(w, h, rows, rgb):
    stride = (w + 3) // 4 * 4
    head = struct.pack("<2sIHHI", b"BM", 1078 + stride * h, 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, stride * h, 0, 0, 0, 0)
    pal = b"".join(bytes([rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0]) for i in range(256))
    data = b"".join(bytes(rows[y]) + b"\xee" * (stride - w) for y in reversed(range(h)))
    return head + info + pal + data

rgb = bytes(v for i in range(256) for v in (4 * (i % 64), 4 * (63 - i % 64), 4 * ((3 * i) % 64)))
def rows(w, h):
    return [[diagonal(x, y) for x in range(w)] for y in range(h)]
open("SMALL.PCX", "wb").write(pcx(320, 200, rows(320, 200), rgb))
open("ODD.BMP", "wb").write(bmp(13, 7, rows(13, 7), rgb))
open("BIG.BMP", "wb").write(bmp(1000, 600, rows(1000, 600), rgb))
PY

# The picture behind the panel, then a tool showing it with its own palette.
run_script 0 SMALL.PCX <<'SCRIPT'
wait 200
shot pcx.png
key 1
wait 50
shot pcx_tool.png
click right
wait 50
key E
SCRIPT
check pcx.png size=640x480 $PANEL pattern=diagonal,320,200 rect=320,0,639,479,0 rect=0,200,639,479,0
check pcx_tool.png colour=0,0,63,0 colour=5,5,58,15 colour=200,8,55,24

# The reader's palette change waits for a retrace: give the load time to end.
run_script 0 ODD.BMP <<'SCRIPT'
wait 200
shot odd.png
key E
SCRIPT
check odd.png size=640x480 pattern=diagonal,13,7 rect=13,0,639,49,0 rect=0,7,45,479,0

# End moves 640 columns right, Down 8 rows, Home and Up back once each, then
# End and a notch of the wheel down (as Down): columns 640-999 of rows 8-487
# are in view, under the line that names the keys.
run_script 0 BIG.BMP <<'SCRIPT'
key End
key Down
key Home
key Up
key End
wheel down
wait 50
shot viewer.png
key Enter
wait 50
shot big.png
key E
SCRIPT
/usr/bin/python3 - "$HERE/pixtool.py" viewer.png big.png <<'PY' || failures=$((failures + 1))
import importlib.util, sys
module_spec = importlib.util.spec_from_file_location("pixtool", sys.argv[1])
pixtool = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(pixtool)
# The viewer's hint line covers its top-left corner (38 cells of 8 x 8) in
# two colours, the ink and its box; the picture taken has no trace of it.
hint = [row[:304] for row in pixtool.read_png(sys.argv[2])[2][:8]]
if len({p for row in hint for p in row}) != 2:
    sys.exit("FAIL: the viewer's hint is not two colours")
for shot, panel in ((sys.argv[2], False), (sys.argv[3], True)):
    width, height, rows = pixtool.read_png(shot)
    assert (width, height) == (640, 480), "%s: size %dx%d" % (shot, width, height)
    for y in range(480):
        for x in range(640):
            if panel and 46 <= x <= 273 and 50 <= y <= 149:
                continue
            if not panel and x < 304 and y < 8:
                continue
            want = ((x + 640 + 2 * (y + 8)) % 255) + 1 if x < 360 else 0
            if rows[y][x] != want:
                sys.exit("FAIL: %s: pixel (%d,%d) is %d, expected %d" % (shot, x, y, rows[y][x], want))
PY
finish
