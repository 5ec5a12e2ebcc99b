# Palette files in the palette editor: L loads a GIMP .GPL, an 8-colour .HEX,
# a 768-byte .ACT, a JASC .PAL and a raw 6-bit .PAL into the first entries of
# the picture's palette (shown at once, the other entries kept), Ctrl+Z takes
# each load back, a damaged file changes nothing and says so, and S writes
# the palette as .GPL, .HEX, .ACT and .PAL, read back here on their own; the
# picture's pixels never change.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 diagonal

# The files, and for each the checks of the editor's palette after its load
# (the files' colours in 6 bits, the rest of the ramp kept).
/usr/bin/python3 - <<'PY'
import struct
ramp = [((3 * i) % 64, (3 * i + 1) % 64, (3 * i + 2) % 64) for i in range(256)]
def checks(name, colours):
    shown = [tuple(c >> 2 for c in rgb) for rgb in colours] + ramp[len(colours):]
    with open(name + ".checks", "w") as f:
        f.write(" ".join("colour=%d,%d,%d,%d" % ((i,) + shown[i]) for i in range(256)))
sixteen = [(0, 0, 0), (29, 43, 83), (126, 37, 83), (0, 135, 81), (171, 82, 54), (95, 87, 79), (194, 195, 199),
           (255, 241, 232), (255, 0, 77), (255, 163, 0), (255, 236, 39), (0, 228, 54), (41, 173, 255),
           (131, 118, 156), (255, 119, 168), (255, 204, 170)]
with open("db16.gpl", "w") as f:
    f.write("GIMP Palette\nName: Sixteen\nColumns: 8\n#\n# sixteen colours\n")
    for i, (r, g, b) in enumerate(sixteen):
        f.write("%3d %3d %3d\tColour %d\n" % (r, g, b, i))
checks("gpl", sixteen)
eight = sixteen[8:]
with open("eight.hex", "w") as f:
    f.write("".join("%02x%02x%02x\n" % c for c in eight))
checks("hex", eight)
table = [((7 * i) % 256, (255 - i), (i * 13) % 256) for i in range(256)]
with open("table.act", "wb") as f:
    f.write(bytes(v for c in table for v in c))
checks("act", table)
five = sixteen[1:6]
with open("jasc.pal", "w", newline="") as f:
    f.write("JASC-PAL\r\n0100\r\n5\r\n" + "".join("%d %d %d\r\n" % c for c in five))
checks("jasc", five)
vga = [(i % 64, (i * 2) % 64, 63 - i % 64) for i in range(256)]
with open("vga.pal", "wb") as f:
    f.write(bytes(v for c in vga for v in c))
checks("raw", [tuple(v << 2 for v in c) for c in vga])  # 6-bit as it stands
checks("none", [])
with open("bad.gpl", "w") as f:
    f.write("GIMP Palette\n1 2 3\n4 5\n")
PY

clear_name() { printf 'key Left\n'; for _ in $(seq 12); do printf 'key Backspace\n'; done; }
# L or S, the name typed and taken (Enter twice: an existing file's entry
# is found first, then taken; a new name is taken at the first).
pick() { printf 'key %s\nwait 20\n' "$1"; clear_name; printf 'type %s\nkey Enter\n' "$2"; [ "$1" = L ] && printf 'key Enter\n'; printf 'wait 20\n'; }
{ echo "wait 50"; echo "shot main_before.png"; echo "key Space"; echo "wait 20"
  for f in gpl:DB16.GPL hex:EIGHT.HEX act:TABLE.ACT jasc:JASC.PAL raw:VGA.PAL; do
    pick L "${f#*:}"; echo "shot ${f%%:*}.png"; echo "code 26"; echo "wait 20"; echo "shot ${f%%:*}_back.png"
  done
  pick L BAD.GPL; echo "shot bad.png"
  pick L DB16.GPL
  for f in out.gpl out.hex out.act out.pal; do pick S "$f"; done
  echo "shot saved.png"
  echo "key Esc"; echo "wait 50"; echo "shot main_after.png"; echo "key E"; } | run_script 0 pic.pix

for kind in gpl hex act jasc raw; do
  check $kind.png $(cat $kind.checks)
  check ${kind}_back.png $(cat none.checks)
done
check bad.png $(cat none.checks)
expect_text stderr.txt "bad.gpl: line 3: not R G B"
# The message below the key line, in the editor's own colours.
check bad.png palette=gpl_back.png differ=gpl_back.png,100+ within=0,260,319,275,gpl_back.png
check main_after.png ignore=46,50,273,149 same=main_before.png

# The four files hold 256 colours: 16 of the GIMP palette as loaded, then
# the ramp, 6-bit values widened as (v << 2) | (v >> 4).
/usr/bin/python3 - <<'PY' || failures=$((failures + 1))
import sys
ramp = [((3 * i) % 64, (3 * i + 1) % 64, (3 * i + 2) % 64) for i in range(256)]
sixteen = [tuple(int(v) >> 2 for v in line.split()[:3]) for line in open("db16.gpl") if line[:1] in " 0123456789"]
want = [tuple((v << 2) | (v >> 4) for v in c) for c in sixteen + ramp[16:]]
def numbers(lines):
    return [tuple(int(v) for v in line.split()[:3]) for line in lines]
text = open("out.gpl").read().split("\n")
gpl = numbers(l for l in text[1:] if l and l[0] not in "#NC")
pal = open("out.pal", newline="").read().split("\r\n")
hex_ = [tuple(int(l[k:k + 2], 16) for k in (0, 2, 4)) for l in open("out.hex").read().split()]
raw = open("out.act", "rb").read()
act = [tuple(raw[3 * i:3 * i + 3]) for i in range(len(raw) // 3)]
bad = []
if text[0] != "GIMP Palette": bad.append("out.gpl: no GIMP Palette line")
if pal[:3] != ["JASC-PAL", "0100", "256"]: bad.append("out.pal: header %r" % pal[:3])
if len(raw) != 768: bad.append("out.act: %d bytes" % len(raw))
for name, got in (("gpl", gpl), ("pal", numbers(l for l in pal[3:] if l)), ("hex", hex_), ("act", act)):
    if got != want: bad.append("out.%s: %d colours, first difference at %s" % (name, len(got), next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), len(got))))
for line in bad: print("FAIL:", line)
sys.exit(1 if bad else 0)
PY
finish
