# INFOS ("i") with the music going to a WAV file: the first title picture, the
# credits page in text mode, the second title picture, each cut short by a
# key, then the fade and back to the unchanged picture in 640 x 480.  Without
# TEST.MOD "Sound-Initialization: ERROR!" comes on the console and in the
# panel's name line until the next key, and nothing else is shown.
source "$(dirname "$0")/lib.bash" "$@"
BUILD="$BUILD_DIR"
PANEL="ignore=46,50,273,149"

run_script 0 --audio wav:music.wav <<'SCRIPT'
wait 100
shot before.png
key i
wait 200
shot title.png
key Space
wait 200
shot credits.png
key Space
wait 200
shot orbit.png
key Space
wait 2000
shot after.png
key E
SCRIPT
# PXR.PIX: the sky's top band, the first colour of the rainbow line, a letter.
check title.png size=640x480 pixel=0,0,192 pixel=80,262,1 differ=before.png,1000+
# ORBIT.PIX: the sky and the middle of the sun.
check orbit.png size=640x480 pixel=0,0,192 pixel=560,70,143 differ=title.png,1000+
# The credits page: its lines as the program prints them, the contact lines
# after them.
check credits.png size=640x400 page=0, \
  "page=1,  PIXORRA - a 256-colour paint program, written by the Pixorra project." page=2, \
  "page=3,  Pixorra is free software: you may share and change it under the GNU" \
  "page=4,  General Public License, version 3 or later (the file LICENSE)." page=5, "page=6,  Remarks:" \
  "page=7,  - Five pictures of up to 640 x 480 at once; + and - step through them." \
  "page=8,  - Every command is one key or one click on the icon panel." \
  "page=9,  - The right mouse button ends every tool." \
  "page=10,  - Pictures, fonts and music are also found inside the .ONE archives." \
  "page=11,  - The music on this screen is TEST.MOD, played through MikMod." page=12, "page=13,  Contact:"
check after.png same=before.png
expect_text stdout.txt "Using Disk writer (wav) for 16 bit stereo sound at 44100 Hz"
expect_text stdout.txt "Pixorra is free software"
/usr/bin/python3 - music.wav <<'PY' || failures=$((failures + 1))
import struct, sys
data = open(sys.argv[1], "rb").read()
ok = data[:4] == b"RIFF" and data[8:16] == b"WAVEfmt " and data[36:40] == b"data"
ok = ok and struct.unpack("<I", data[4:8])[0] == len(data) - 8
ok = ok and struct.unpack("<HHIIHH", data[20:36]) == (1, 2, 44100, 44100 * 4, 4, 16)
samples = struct.unpack("<%dh" % ((len(data) - 44) // 2), data[44:44 + (len(data) - 44) // 2 * 2])
loud = sum(1 for s in samples if abs(s) > 1000)
if not ok or loud < 10000:
    print("FAIL: music.wav: header ok %s, %d loud samples of %d" % (ok, loud, len(samples)))
    sys.exit(1)
PY

# Started from 320 x 200, INFOS shows its pictures there and comes back to it.
run_script 0 --audio none <<'SCRIPT'
code 180
wait 100
shot small_before.png
key i
wait 200
shot small_title.png
key Space
wait 200
shot small_credits.png
key Space
wait 200
key Space
wait 2000
shot small_after.png
key E
SCRIPT
check small_before.png size=320x200
check small_title.png size=320x200 pixel=0,0,192 differ=small_before.png,1000+
check small_credits.png same=credits.png
check small_after.png same=small_before.png

# The program's own pictures without TEST.MOD, and an empty data directory.
mkdir empty
"$BUILD/tools/pack/pixpack" DATA.ONE "$BUILD"/assets/malicons.pix "$BUILD"/assets/schrift.pix \
  "$BUILD"/assets/fselect.pix "$BUILD"/assets/pxr.pix "$BUILD"/assets/orbit.pix
export PIXORRA_DATA="$WORK/empty"
run_script 0 --audio wav:missing.wav <<'SCRIPT'
wait 100
shot before.png
key i
wait 200
shot tried.png
mouse 300 100
wait 50
shot moved.png
key -
wait 50
shot next_key.png
key E
SCRIPT
expect_text stdout.txt "Sound-Initialization: ERROR!"
# The same line shows on black cells in the panel's name line, through
# pointer moves, until the next key: moved left to (52, 57) and cut at the
# panel's right edge (the panel is at (50, 54), 220 wide: 27 characters).
NOTICE=$(/usr/bin/python3 -c 'print(":".join(str(ord(c)) for c in "Sound-Initialization: ERROR"))')
check tried.png text=52,57,8,8,$NOTICE,0 ignore=52,57,267,64 same=before.png
check moved.png text=52,57,8,8,$NOTICE,0
check next_key.png ignore=262,92,276,108 ignore=262,135,276,150 same=before.png
grep -q "Pixorra is free software" stdout.txt && { echo "FAIL: credits shown without music"; failures=$((failures + 1)); }
finish
