# A picture of more than 255 colours when the quantizer library cannot be
# loaded: the fixed palette of 3 bits of red and green and 2 of blue, and
# lines on standard error saying why and what the picture got.
source "$(dirname "$0")/lib.bash" "$@"
# A file of the library's name that is no library comes first on the path.
mkdir lib
echo "not a library" > lib/libimagequant.so.0
export LD_LIBRARY_PATH="$WORK/lib"
# 24-bit Targa, 320 x 200, rows top-down: 20 x 20 squares of 160 colours, then
# 300 more in the last row, a colour a pixel.
/usr/bin/python3 - <<'PY'
import struct
w, h = 320, 200
def colour(x, y):
    if y == h - 1:
        return (x % 8 * 32, x // 8 % 8 * 32, x // 64 * 48)
    return (x // 20 * 16, y // 20 * 25, 128)
data = bytearray()
for y in range(h):
    for x in range(w):
        r, g, b = colour(x, y)
        data += bytes([b, g, r])
header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 24, 0x20)
open("many.tga", "wb").write(header + data)
PY
run_script 0 many.tga <<'SCRIPT'
wait 50
key 1
wait 20
shot tool.png
click right
key E
SCRIPT
expect_text stderr.txt "pixorra: cannot load the quantizer library:"
expect_text stderr.txt "pixorra: no quantizer: a picture of more than 255 colours gets the fixed palette of 3 bits of red and green and 2 of blue"
# (16, 50, 128) is index 0 << 5 | 1 << 2 | 2 = 6; (224, 224, 192) is 7 << 5 | 7 << 2 | 3 = 255.
check tool.png pixel=20,40,6 colour=6,0,9,42 colour=255,63,63,63 pixel=319,199,255
finish
