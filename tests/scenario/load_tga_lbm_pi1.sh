# A TGA, an LBM and a PI1 named on the command line load into slot 1 in
# 640 x 480: the TGA's colours take entries in the order they first occur,
# the LBM's eight bit planes give the indices and its CMAP the colours, the
# PI1 sits in the left half of the top 200 rows with its 16 colours.  Each
# picture is checked pixel by pixel outside the panel, and its palette while
# the line tool shows the slot's own.
source "$(dirname "$0")/lib.bash" "$@"

/usr/bin/python3 - <<'PY'
import struct

W, H = 640, 480
def diagonal(x, y):
    return (x + 2 * y) % 255 + 1

# TGA, rows stored top-down (descriptor bit 5): index v is the colour
# (v mod 64, v div 64, 1) in 6 bits; row 0 meets 1, 2, ... 255 in this
# order, so each takes its own entry.
def tga_colour(v):
    return (4 * (v % 64), 4 * (v // 64), 4)
pixels = bytearray()
for y in range(H):
    for x in range(W):
        r, g, b = tga_colour(diagonal(x, y))
        pixels += bytes((b, g, r))
header = bytes(2) + bytes([2]) + bytes(9) + struct.pack("<HH", W, H) + bytes([24, 0x20])
open("DIAG.TGA", "wb").write(header + pixels)

# LBM: 8 planes of the diagonal, CMAP entry i = (i, 255 - i, 2i) in 8 bits.
def be(v, n):
    return v.to_bytes(n, "big")
def chunk(kind, data):
    return kind + be(len(data), 4) + data + (b"\0" if len(data) % 2 else b"")
body = bytearray()
for y in range(H):
    row = [diagonal(x, y) for x in range(W)]
    for p in range(8):
        for x0 in range(0, W, 8):
            byte = 0
            for x in range(x0, x0 + 8):
                byte = byte << 1 | (row[x] >> p & 1)
            body.append(byte)
bmhd = be(W, 2) + be(H, 2) + bytes(4) + bytes([8, 0, 0]) + bytes(9)
cmap = bytes(c for i in range(256) for c in (i, 255 - i, (2 * i) % 256))
data = b"ILBM" + chunk(b"BMHD", bmhd) + chunk(b"CMAP", cmap) + chunk(b"BODY", bytes(body))
open("DIAG.LBM", "wb").write(b"FORM" + be(len(data), 4) + data)

# PI1: 16 colours (entry i has red i mod 8, green 7 - i mod 8, blue i div 2)
# and the diagonal modulo 16.
words = [(i % 8) << 8 | (7 - i % 8) << 4 | (i // 2) for i in range(16)]
image = bytearray()
for y in range(200):
    for x0 in range(0, 320, 16):
        for p in range(4):
            word = 0
            for x in range(x0, x0 + 16):
                word = word << 1 | (diagonal(x, y) % 16 >> p & 1)
            image += be(word, 2)
open("DIAG.PI1", "wb").write(bytes(2) + b"".join(be(w, 2) for w in words) + bytes(image))
PY

for name in DIAG.TGA DIAG.LBM DIAG.PI1; do
  run_script 0 "$name" <<'SCRIPT'
wait 50
shot loop.png
key 1
wait 50
shot tool.png
click right
wait 50
key E
SCRIPT
  /usr/bin/python3 - "$HERE" "$name" <<'PY' || failures=$((failures + 1))
import sys
sys.path.insert(0, sys.argv[1])
import pixtool

name = sys.argv[2]
def diagonal(x, y):
    return (x + 2 * y) % 255 + 1
def eight(c):
    return (c << 2) | (c >> 4)

if name.endswith(".PI1"):
    def want(x, y):
        return diagonal(x, y) % 16 if x < 320 and y < 200 else 0
    colours = {i: ((i % 8) * 9, (7 - i % 8) * 9, (i // 2) * 9) for i in range(16)}
elif name.endswith(".TGA"):
    want = diagonal
    colours = {v: (v % 64, v // 64, 1) for v in range(1, 256)}
    colours[0] = (0, 0, 0)
else:
    want = diagonal
    colours = {i: (i >> 2, (255 - i) >> 2, ((2 * i) % 256) >> 2) for i in range(256)}

width, height, rows = pixtool.read_png("loop.png")
if (width, height) != (640, 480):
    sys.exit("FAIL: %s: shot is %dx%d" % (name, width, height))
panel = lambda x, y: 46 <= x <= 273 and 50 <= y <= 149
bad = [(x, y) for y in range(height) for x in range(width)
       if not panel(x, y) and rows[y][x] != want(x, y)]
if bad:
    x, y = bad[0]
    sys.exit("FAIL: %s: %d pixels differ, first (%d,%d) is %d, expected %d"
             % (name, len(bad), x, y, rows[y][x], want(x, y)))
plte = pixtool.read_plte("tool.png")
wrong = [i for i, c in colours.items() if tuple(plte[3 * i:3 * i + 3]) != tuple(eight(v) for v in c)]
if wrong:
    sys.exit("FAIL: %s: palette entries %s differ" % (name, wrong[:8]))
PY
done
finish
