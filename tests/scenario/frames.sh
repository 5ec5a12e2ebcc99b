# Frames in a slot through the whole program: a three-frame GIF, named on
# the command line and through LOAD, keeps every frame, the last one shown,
# and "[" steps back through them;
# "N" on the first frame and a box, then SAVE as OUT.GIF and OUT.FLC: PIL
# and ffmpeg read the four frames back in order, and no more; LOAD of that FLC plays it and keeps its frames;
# the frames play in a loop until a key; the onion skin shows the frame
# before and is never saved.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
py() { /usr/bin/python3 - "$@" || failures=$((failures + 1)); }

# Three frames of diagonal bands, each moved on; one palette of 256 colours.
/usr/bin/python3 - <<'PY'
from PIL import Image
W, H = 640, 480
palette = [(i * 3) % 256 if c == 0 else (i * 7) % 256 if c == 1 else (i * 11) % 256 for i in range(256) for c in range(3)]
frames = []
for k in range(3):
    im = Image.frombytes("P", (W, H), bytes(((x // 8 + y // 8 + 40 * k) % 200) + 1 for y in range(H) for x in range(W)))
    im.putpalette(palette)
    frames.append(im)
frames[0].save("ANIM.GIF", save_all=True, append_images=frames[1:], duration=120, loop=0, disposal=1, optimize=False)
PY
# The expected frames and their colours as Pixorra keeps and writes them.
cat > expect.py <<'PY'
import sys
from PIL import Image, GifImagePlugin
W, H = 640, 480
BOX = (300, 250, 420, 330)  # drawn in colour 31, the drawing colour at start
def band(k):
    return bytearray(((x // 8 + y // 8 + 40 * k) % 200) + 1 for y in range(H) for x in range(W))
def boxed(frame):
    x0, y0, x1, y1 = BOX
    f = bytearray(frame)
    for x in range(x0, x1 + 1):
        f[y0 * W + x] = f[y1 * W + x] = 31
    for y in range(y0, y1 + 1):
        f[y * W + x0] = f[y * W + x1] = 31
    return f
def rgb(indices):
    pal = [(i * 3) % 256 if c == 0 else (i * 7) % 256 if c == 1 else (i * 11) % 256 for i in range(256) for c in range(3)]
    eight = [((v >> 2) << 2) | ((v >> 2) >> 4) for v in pal]  # 6 bits kept, shown as 8
    table = [bytes(eight[3 * i:3 * i + 3]) for i in range(256)]
    return b"".join(table[i] for i in indices)
def outside_panel(indices):  # the shots' panel (46, 50)-(273, 149) left out
    return bytes(v for i, v in enumerate(indices) if not (46 <= i % W <= 273 and 50 <= i // W <= 149))
def shot(name):
    return outside_panel(Image.open(name).tobytes())
SAVED = [band(0), boxed(band(0)), band(1), band(2)]
PY

# The name field emptied (12 characters at most) and a name typed, then OK.
named() { printf 'key Left\n'; for _ in $(seq 12); do echo "key Backspace"; done; printf 'type %s\nkey Right\nkey Enter\n' "$1"; }
save_as() { echo "key S"; named "$1"; echo "wait 50"; }
# BOX from one corner to the other, then the right button.
box() { printf 'key 2\nmouse %d %d\npress left\nmouse %d %d\nrelease\nclick right\n' "$@"; }
{ echo "wait 50"; echo "shot last.png"
  echo "key ["; echo "wait 20"; echo "shot second.png"
  echo "key ["; echo "wait 20"; echo "shot first.png"
  echo "key N"; box 300 250 420 330; echo "wait 20"; echo "shot boxed.png"
  save_as out.gif; save_as out.flc
  # Slot 2: OUT.FLC loaded, which plays first; "[" steps back through it.
  echo "key +"; echo "key L"; named OUT.FLC; echo "wait 1000"
  echo "shot flc_last.png"; echo "key ["; echo "wait 20"; echo "shot flc_third.png"
  # The frames play from the first, 120 ms apart, until a key.
  echo "key \\"; echo "wait 60"; echo "shot play0.png"; echo "wait 120"; echo "shot play1.png"
  echo "wait 240"; echo "shot play3.png"; echo "wait 120"; echo "shot play4.png"
  echo "key Space"; echo "wait 20"; echo "shot stopped.png"
  # Slot 3: ANIM.GIF through LOAD as well.
  echo "key +"; echo "key L"; named ANIM.GIF; echo "wait 50"; echo "shot load_last.png"
  echo "key ["; echo "wait 20"; echo "shot load_second.png"; echo "key ["; echo "wait 20"; echo "shot load_first.png"
  echo "key E"; } | run_script 0 ANIM.GIF
py <<'PY'
exec(open("expect.py").read())
bands = [band(k) for k in range(3)]
for name, want in [("last.png", bands[2]), ("second.png", bands[1]), ("first.png", bands[0]),
                   ("boxed.png", SAVED[1]), ("flc_last.png", SAVED[3]), ("flc_third.png", SAVED[2]),
                   ("stopped.png", SAVED[2]), ("load_last.png", bands[2]), ("load_second.png", bands[1]),
                   ("load_first.png", bands[0])]:
    if shot(name) != outside_panel(want):
        sys.exit("FAIL: %s is not the frame it should show" % name)
for name, want in [("play0.png", SAVED[0]), ("play1.png", SAVED[1]), ("play3.png", SAVED[3]), ("play4.png", SAVED[0])]:
    if Image.open(name).tobytes() != bytes(want):
        sys.exit("FAIL: %s is not the frame playing then, without the panel" % name)
PY

# PIL reads four frames from the GIF, ffmpeg four from the FLC.
py <<'PY'
exec(open("expect.py").read())
GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_ALWAYS
gif = Image.open("out.gif")
if gif.n_frames != 4:
    sys.exit("FAIL: PIL reads %d frames from out.gif" % gif.n_frames)
if gif.info.get("loop") != 0 or gif.info.get("duration") != 120:
    sys.exit("FAIL: out.gif loops %r, %r ms a frame" % (gif.info.get("loop"), gif.info.get("duration")))
for k in range(4):
    gif.seek(k)
    if gif.convert("RGB").tobytes() != rgb(SAVED[k]):
        sys.exit("FAIL: out.gif frame %d as PIL reads it" % (k + 1))
PY
rm -rf ff && mkdir ff
ffmpeg -v error -i out.flc -f image2 -pix_fmt rgb24 ff/%d.png || failures=$((failures + 1))
py <<'PY'
exec(open("expect.py").read())
import os
got = sorted(os.listdir("ff"), key=lambda n: int(n.split(".")[0]))
if len(got) != 4:
    sys.exit("FAIL: ffmpeg reads %d frames from out.flc, not four" % len(got))
for k, want in enumerate(SAVED):
    if Image.open("ff/" + got[k]).convert("RGB").tobytes() != rgb(want):
        sys.exit("FAIL: out.flc frame %d as ffmpeg reads it" % (k + 1))
PY
py <<'PY'
import struct
head = open("out.flc", "rb").read(128)
kind, frames, w, h, depth = struct.unpack("<HHHHH", head[4:14])
speed, = struct.unpack("<I", head[16:20])
if (kind, frames, w, h, depth, speed) != (0xAF12, 4, 640, 480, 8, 120):
    raise SystemExit("FAIL: out.flc's header says %r" % ((hex(kind), frames, w, h, depth, speed),))
PY

# The onion skin: a box on the first frame, another on the second; the
# first one shows faintly under the second, on the screen and in a tool,
# and neither the saved picture nor the saved GIF holds it.
{ echo "wait 50"; echo "key ,"; box 300 200 360 260
  echo "key N"; echo "code 127"; box 400 300 460 360
  echo "key W"; echo "type 200"; echo "key Enter"
  echo "key U"; echo "wait 20"; echo "shot onion.png"
  echo "key 2"; echo "mouse 600 450"; echo "wait 20"; echo "shot onion_tool.png"; echo "click right"
  save_as onion.pix; save_as onion.gif
  echo "key U"; echo "wait 20"; echo "shot plain.png"; echo "key E"; } | run_script 0
check onion.png $PANEL rect=400,300,460,360,31 within=300,200,360,260,plain.png differ=plain.png,3721
check plain.png $PANEL rect=300,200,399,299,0 rect=400,300,460,360,31
py onion.png onion_tool.png onion.pix "$HERE" <<'PY'
import struct, sys
from PIL import Image
onion, tool, pix, here = sys.argv[1:]
ghost = Image.open(onion).getpixel((310, 210))
if ghost == 0 or Image.open(tool).getpixel((310, 210)) != ghost:
    sys.exit("FAIL: the onion skin shows %d on the main screen, %d in the tool" % (ghost, Image.open(tool).getpixel((310, 210))))
sys.path.insert(0, here)
from pixfile import read_pix
w, h, pixels, _ = read_pix(pix)
want = bytes(31 if 400 <= x <= 460 and 300 <= y <= 360 else 0 for y in range(h) for x in range(w))
if pixels != want:
    sys.exit("FAIL: onion.pix is not the second frame alone")
gif = Image.open("onion.gif")
if gif.n_frames != 2 or gif.info.get("duration") != 200:
    sys.exit("FAIL: onion.gif has %d frames, %r ms apart" % (gif.n_frames, gif.info.get("duration")))
gif.seek(1)
second = gif.convert("RGB")
black, box = second.getpixel((0, 0)), second.getpixel((430, 330))
for y in range(480):
    for x in range(640):
        if second.getpixel((x, y)) != (box if 400 <= x <= 460 and 300 <= y <= 360 else black):
            sys.exit("FAIL: onion.gif's second frame differs at %d, %d" % (x, y))
PY
finish
