# Long host names through the real program.  A folder of long-named pictures
# and a long-named folder lists by 8.3 aliases (the dot-file stays hidden);
# the cursor on an aliased entry shows the host's name in the path line, cut
# in the middle to fit; a second run lists the same aliases; a picture
# loads by its alias.  Pictures named on the command line by long host
# names (in a long-named folder, and bare) are saved back by S and OK over
# the same host file, in its own format; a typed name creates its file as
# typed, capitals and blanks kept; nothing else is written but the TMP.PIX
# safety copy.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
OUTSIDE="mouse 300 190"
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
# row SHOT K TEXT BASE: list row K shows TEXT padded to 14 on BASE (15: the bar).
row() { echo "text=92,$((60 + 8 * $2)),8,8,$(codes "$(printf '%-14s' "$3")"),$4"; }
# The path line (18 characters at (86, 37)) and the name field below it.
path_line() { echo "text=86,37,8,8,$(codes "$(printf '%-18s' "$1")"),0"; }
name_field() { echo "text=86,45,8,8,$(codes "$(printf '%-18s' "$1")"),0"; }

# Pictures of the test's own: 640 x 480, pixel (x, y) = (x + 2y) mod 255 + 1.
/usr/bin/python3 - <<'PY'
import os, struct
W, H = 640, 480
rows = [bytes(((x + 2 * y) % 255) + 1 for x in range(W)) for y in range(H)]
rgb = bytes(v for i in range(256) for v in (4 * (i % 64), 4 * (63 - i % 64), 4 * ((3 * i) % 64)))
def pcx():
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])
    struct.pack_into("<HHHH", header, 4, 0, 0, W - 1, H - 1)
    header[65] = 1
    struct.pack_into("<H", header, 66, W)
    body = b"".join(bytes(b for v in row for b in (0xC1, v)) for row in rows)
    return bytes(header) + body + b"\x0c" + rgb
def bmp():
    head = struct.pack("<2sIHHI", b"BM", 1078 + W * H, 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, W * H, 0, 0, 0, 0)
    pal = b"".join(bytes([rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0]) for i in range(256))
    return head + info + pal + b"".join(reversed(rows))
for d in ("pics/My Pictures", "cmdline/Pictures Folder"):
    os.makedirs(d)
open("pics/sunset_gradient.pcx", "wb").write(pcx())
open("pics/My Pictures/Holiday at the sea.pcx", "wb").write(pcx())
open("pics/photo.final.bmp", "wb").write(bmp())
open("cmdline/Pictures Folder/Holiday at the sea.pcx", "wb").write(pcx())
open("cmdline/photo.final.bmp", "wb").write(bmp())
open("original.rgb", "wb").write(rgb)
PY
pixtool pix "pics/caf$(printf '\303\251').pix" 640 480 bands
pixtool pix pics/short.pix 640 480 bands
pixtool pix pics/.hidden_notes.pix 640 480 bands
pixtool pix "cmdline/long picture name.pix" 640 480 bands

# --- Browsing and loading by alias, twice.  The shots go to the parent
# directory, out of the list.
cd pics
browse() {
  run_script 0 <<SCRIPT
wait 50
key L
$OUTSIDE
wait 50
shot ../list$1.png
$(for i in $(seq 7); do echo "key Down"; done)
wait 50
shot ../sunset$1.png
key Down
wait 50
shot ../parent_row$1.png
key Up
key Enter
key Enter
wait 50
shot ../loaded$1.png
key L
click left 120 63
$OUTSIDE
wait 50
shot ../inside$1.png
key Esc
wait 50
key E
SCRIPT
}
browse 1
browse 2
cd ..
# MYPICT~1, then the files by alias (no dot-file), "..", and no drive (C:
# is the only one); the cursor on the folder shows its host name.
entries=(MYPICT~1 CAF~1.PIX PHOTOF~1.BMP SCRIPT.TXT SHORT.PIX STDERR.TXT STDOUT.TXT SUNSET~1.PCX ..)
args=()
for k in $(seq 0 8); do args+=("$(row list1.png "$k" "${entries[$k]}" "$([ "$k" = 0 ] && echo 15 || echo 0)")"); done
check list1.png "${args[@]}" "$(path_line 'My Pictures')" text=86,169,8,8,$(codes 7),0
# On SUNSET~1.PCX: sunset_gradient.pcx, 19 characters, cut in the middle.
check sunset1.png "$(row sunset1.png 7 SUNSET~1.PCX 15)" "$(path_line 'sunset_gra..nt.pcx')"
# On "..": the path line is the path again, shortened from the left.
check parent_row1.png "$(path_line '...\PICS\*.*')"
check loaded1.png $PANEL pattern=diagonal,640,480
# Inside MYPICT~1: the one picture, its name cut to 18 characters.
check inside1.png "$(row inside1.png 0 HOLIDA~1.PCX 15)" "$(row inside1.png 1 .. 0)" \
  "$(path_line 'Holiday at..ea.pcx')"
# The second run shows the same aliases everywhere.
for s in list sunset parent_row loaded inside; do check "${s}2.png" "same=${s}1.png"; done

# --- Long names on the command line, saved back by S and OK.
cd cmdline
# pcx_pixels FILE: "W H uniform-index palette-equal" of an 8-bit PCX.
pcx_facts() {
  /usr/bin/python3 - "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
assert d[0] == 10 and d[3] == 8 and d[65] == 1, "not an 8-bit one-plane PCX"
x0, y0, x1, y1 = struct.unpack_from("<HHHH", d, 4)
stride = struct.unpack_from("<H", d, 66)[0]
w, h = x1 - x0 + 1, y1 - y0 + 1
out, i = bytearray(), 128
while len(out) < stride * h:
    b = d[i]; i += 1
    if b >= 0xC0:
        out += bytes([d[i]]) * (b & 0x3F); i += 1
    else:
        out.append(b)
pixels = set(out[y * stride + x] for y in range(h) for x in range(w))
same = d[-769] == 12 and d[-768:] == open("../original.rgb", "rb").read()
print(w, h, "uniform" if len(pixels) == 1 else "mixed", "palette" if same else "other-palette")
PY
}
save_back() {  # save_back PICTURE SHOT: load, clear, S, OK
  run_script 0 "$1" <<SCRIPT
wait 200
shot ../$2_loaded.png
code 127
key S
$OUTSIDE
wait 50
shot ../$2_dialog.png
click left 215 173
wait 50
key E
SCRIPT
}
save_back "Pictures Folder/Holiday at the sea.pcx" holiday
check ../holiday_loaded.png $PANEL pattern=diagonal,640,480
# The slot is named by the alias; the cursor on it shows the host name.
check ../holiday_dialog.png "$(name_field HOLIDA~1.PCX)" "$(path_line 'Holiday at..ea.pcx')"
facts="$(pcx_facts 'Pictures Folder/Holiday at the sea.pcx')"
[ "$facts" = "640 480 uniform palette" ] || { echo "FAIL: the PCX saved back: $facts"; failures=$((failures + 1)); }

save_back photo.final.bmp photo
check ../photo_loaded.png $PANEL pattern=diagonal,640,480
check ../photo_dialog.png "$(name_field PHOTOF~1.BMP)"
facts="$(/usr/bin/python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
w, h = struct.unpack_from("<ii", d, 18)
print(d[:2].decode(), w, h, struct.unpack_from("<H", d, 28)[0], len(set(d[1078:])))' photo.final.bmp)"
[ "$facts" = "BM 640 480 8 1" ] || { echo "FAIL: photo.final.bmp saved back: $facts"; failures=$((failures + 1)); }

save_back "long picture name.pix" pix
cmp -s tmp.pix "long picture name.pix" || { echo "FAIL: the PIX saved back is not the slot TMP.PIX holds"; failures=$((failures + 1)); }

# A typed name creates its file as typed, in the format of its extension.
run_script 0 "long picture name.pix" <<SCRIPT
wait 50
key S
key Left
$(for i in $(seq 12); do echo "key Backspace"; done)
type My Draw.bmp
key Right
key Enter
wait 50
key E
SCRIPT
[ "$(od -An -c -N2 'My Draw.bmp' 2>/dev/null | tr -d ' ')" = "BM" ] || { echo "FAIL: no BMP 'My Draw.bmp'"; failures=$((failures + 1)); }

# Nothing under a name the user did not pick: beside the script's own files,
# the safety copy and the typed name are the only new names.
same_names() {  # same_names DIRECTORY NAME...
  local dir="$1"; shift
  local got want
  got="$(ls -A "$dir")"
  want="$(printf '%s\n' "$@" | LC_ALL=C sort)"
  [ "$(printf '%s\n' "$got" | LC_ALL=C sort)" = "$want" ] || {
    echo "FAIL: $dir holds:"; echo "$got"; failures=$((failures + 1)); }
}
same_names . "Pictures Folder" "long picture name.pix" photo.final.bmp "My Draw.bmp" tmp.pix \
  script.txt stdout.txt stderr.txt
same_names "Pictures Folder" "Holiday at the sea.pcx"
same_names ../pics "My Pictures" "caf$(printf '\303\251').pix" .hidden_notes.pix photo.final.bmp short.pix \
  sunset_gradient.pcx script.txt stdout.txt stderr.txt
cd ..
finish
