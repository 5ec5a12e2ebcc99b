# SAVE ASMSPRITES ("G") in 640 x 480: a typed name over an older file, two
# objects marked (one dragged up and to the left), the right button; the file
# is replaced byte for byte by the expected source and the picture stays.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149"
pixtool pix pic.pix 640 480 holes
echo "an older file under the chosen name" > sprite.asm

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key G
wait 50
key Left
type SPRITE.ASM
key Right
key Enter
wait 50
mouse 100 200
press left
mouse 103 201
mouse 106 202
release
wait 20
mouse 300 300
press left
mouse 290 296
release
wait 20
click right
wait 50
shot after.png
key E
SCRIPT

# Rows 200 and 201 from x = 100 of the holes pattern: 00 F7 F8 F9 00 FB, F8 F9 FA FB FC FD.
routine() {
  printf '_spriteobj%d_width DW %d\n_spriteobj%d_height DW %d\n\n' "$1" "$2" "$1" "$3"
  printf 'rleobjput_sprite%d_ PROC NEAR\t; void rleobjput_sprite%d(int x, int y);\n' "$1" "$1"
  printf '\tpush edi\n\n\tmov edi, _screen_addr\n\tadd edi, eax\t; x\n\txor eax, eax\n'
  printf '\tmov ax, _screen_width\n\tmul edx\t; y\n\tadd edi, eax\n\n'
  printf '%b' "$4"
  printf '\n\tpop edi\n\tret\nrleobjput_sprite%d_ ENDP\n' "$1"
}
{
  printf "_TEXT\tSEGMENT BYTE PUBLIC 'CODE'\n\tASSUME CS:_TEXT, DS:_DATA\n"
  printf '\tPUBLIC rleobjput_sprite0_,\n\t       _spriteobj0_width, _spriteobj0_height\n'
  printf '\tEXTERN _screen_addr: DWORD\n\tEXTERN _screen_width: WORD\n\n'
  printf '; *** START OF RLE-OBJECTS ***\n'
  routine 0 6 2 '\tmov BYTE PTR 1[edi], 0xF7\n\tmov WORD PTR 2[edi], 0xF9F8\n\tmov BYTE PTR 5[edi], 0xFB\n\tmov DWORD PTR 640[edi], 0xFBFAF9F8\n\tmov WORD PTR 644[edi], 0xFDFC\n'
  routine 1 -10 -4 ''
  printf '\n_TEXT ENDS\n\n\tEND\n'
} > expected.asm

if ! cmp -s sprite.asm expected.asm; then
  echo "FAIL: sprite.asm differs from the expected source:"
  diff expected.asm sprite.asm
  failures=$((failures + 1))
fi
for f in *.\$\$\$; do
  [ -e "$f" ] && { echo "FAIL: temporary file $f left behind"; failures=$((failures + 1)); }
done
check after.png $PANEL differ=before.png,0
finish
