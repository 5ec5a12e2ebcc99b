# Pictures that other programs wrote (netpbm, PIL, ImageMagick), loaded from
# the command line, saved as PCX, BMP and PNG through the file selector in
# 640 x 480, 320 x 200 and 640 x 400, and read back by PIL (indices and
# palette), netpbm's converters and ImageMagick (colours): every one of them
# must see the picture's indices in the program's palette, the reference's
# colours, and index 0 around a picture smaller than the display.
source "$(dirname "$0")/lib.bash" "$@"
FIXTURES="$HERE/../fixtures/pictures"

save_as() {  # the SAVE lines for a typed name
  printf 'key S\nkey Left\n'
  for _ in $(seq 16); do printf 'key Backspace\n'; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}

for fixture in png_idx8_pil.png ilbm_p5_c1_netpbm_320x200.iff gif_interlaced_netpbm.gif tc_255colours_noblack.tga; do
  rm -f ./*.pcx ./*.bmp ./*.png ./*.PCX ./*.BMP ./*.PNG
  cp "$FIXTURES/$fixture" .
  {
    printf 'wait 50\n'
    for f in a.pcx a.bmp a.png; do save_as "$f"; done
    printf 'code 180\nwait 50\n'
    for f in b.pcx b.bmp b.png; do save_as "$f"; done
    printf 'code 180\nwait 50\n'
    for f in c.pcx c.bmp c.png; do save_as "$f"; done
    printf 'key E\n'
  } | run_script 0 "$fixture"
  /usr/bin/python3 - "$FIXTURES" "$fixture" <<'PY' || failures=$((failures + 1))
import os, subprocess, sys
from PIL import Image

fixtures, name = sys.argv[1], sys.argv[2]
stem = os.path.join(fixtures, "expected", name.rsplit(".", 1)[0])

def pnm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]

rw, rh, ref = pnm(stem + ".ppm")
indexed = os.path.exists(stem + ".idx")
if indexed:
    _, _, ref_idx = pnm(stem + ".idx")

def fail(text):
    sys.exit("FAIL: %s: %s" % (name, text))

def colours_of(path):
    """RGB bytes of the picture as netpbm and ImageMagick decode it."""
    converter = {"pcx": "pcxtoppm", "bmp": "bmptopnm", "png": "pngtopam"}[path.rsplit(".", 1)[1].lower()]
    netpbm = subprocess.run([converter, path], capture_output=True, check=True).stdout
    magick = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    return pnm_bytes(netpbm), pnm_bytes(magick)

def pnm_bytes(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]

for letter, (w, h) in (("a", (640, 480)), ("b", (320, 200)), ("c", (640, 400))):
    for ext in ("pcx", "bmp", "png"):
        path = "%s.%s" % (letter, ext)
        if not os.path.exists(path):
            fail("%s was not written" % path)
        im = Image.open(path)
        if im.mode != "P" or im.size != (w, h):
            fail("%s: PIL reads mode %s, %dx%d" % (path, im.mode, *im.size))
        idx = im.tobytes()
        pal = im.getpalette()
        pal += [0] * (768 - len(pal))
        # The saved palette is the 6-bit one scaled to 8 bits; the colours
        # shown are the reference's at 6 bits.
        for y in range(h):
            for x in range(w):
                i = idx[y * w + x]
                got = tuple(pal[3 * i + k] >> 2 for k in range(3))
                if x < rw and y < rh:
                    want = tuple(ref[3 * (y * rw + x) + k] >> 2 for k in range(3))
                    if indexed and i != ref_idx[y * rw + x]:
                        fail("%s: index %d at %d,%d, the reference has %d" % (path, i, x, y, ref_idx[y * rw + x]))
                else:
                    if i != 0:
                        fail("%s: index %d at %d,%d outside the picture" % (path, i, x, y))
                    continue
                if got != want:
                    fail("%s: colour %s at %d,%d, the reference has %s" % (path, got, x, y, want))
        expected = bytes(pal[3 * i + k] for i in idx for k in range(3))
        for decoder, (dw, dh, rgb) in zip(("netpbm", "ImageMagick"), colours_of(path)):
            if (dw, dh) != (w, h) or rgb != expected:
                fail("%s: %s does not see what PIL sees" % (path, decoder))
print("%s: 9 files read back alike by PIL, netpbm and ImageMagick" % name)
PY
done
finish
