# An FLC named on the command line plays once in 320 x 200: its last frame
# stays in slot 1 and shows behind the panel (the others are kept too), and its palette is the slot's
# (a tool shows the picture with the slot's palette).
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"

# Three frames: colours (256-level) and black, then bands uncompressed, then
# the diagonal pattern as a byte run.
/usr/bin/python3 - <<'PY'
import struct

def chunk(kind, body):
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", 6 + len(body), kind) + body

def frame(chunks):
    data = b"".join(chunks)
    return struct.pack("<IHH8x", 16 + len(data), 0xF1FA, len(chunks)) + data

W, H = 320, 200
diagonal = [bytes(((x + 2 * y) % 255) + 1 for x in range(W)) for y in range(H)]
bands = b"".join(bytes([(y // 10) % 16 + 16]) * W for y in range(H))
rgb = bytes(v for i in range(256) for v in (i, 255 - i, (4 * i) % 256))
colours = struct.pack("<HBB", 1, 0, 0) + rgb
runs = b""
for row in diagonal:
    packets = [row[i:i + 100] for i in range(0, W, 100)]
    runs += bytes([len(packets)]) + b"".join(bytes([256 - len(p)]) + p for p in packets)
frames = [frame([chunk(4, colours), chunk(13, b"")]), frame([chunk(16, bands)]), frame([chunk(15, runs)])]
header = bytearray(128)
struct.pack_into("<HHHHHHI", header, 4, 0xAF12, len(frames), W, H, 8, 0, 30)
struct.pack_into("<I", header, 80, 128)
data = bytes(header) + b"".join(frames)
struct.pack_into("<I", header, 0, len(data))
open("CLIP.FLC", "wb").write(bytes(header) + data[128:])
PY

# The animation plays before the main loop: its frame times take script time too.
run_script 0 CLIP.FLC <<'SCRIPT'
wait 1000
shot loop.png
key [
wait 20
shot back.png
key ]
key 1
wait 50
shot tool.png
click right
wait 50
key E
SCRIPT
check loop.png size=320x200 $PANEL pattern=diagonal,320,200
# Every frame is kept: "[" shows the one before the last.
check back.png $PANEL pattern=bands,320,200

# The shot's palette (DAC scaled to 8 bits) while the tool shows the slot's own.
/usr/bin/python3 - tool.png <<'PY' || failures=$((failures + 1))
import struct, sys
data = open(sys.argv[1], "rb").read()
pos = 8
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"PLTE":
        plte = data[pos + 8:pos + 8 + length]
    pos += 12 + length
def eight(c):
    return (c << 2) | (c >> 4)
bad = [i for i in range(256)
       if tuple(plte[3 * i:3 * i + 3]) != tuple(eight(v >> 2) for v in (i, 255 - i, (4 * i) % 256))]
if bad:
    sys.exit("FAIL: tool.png palette differs from the animation's at entries %s" % bad[:8])
PY
finish
