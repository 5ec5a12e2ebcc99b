# The palette operations through their prompts: COPY PIC TO PIC leaves the
# other slot's palette alone, COPY PAL TO PIC copies the palette, REDUCE PAL
# drops near colours and then the least used, MERGE PAL WITH PIC of a picture
# with itself sorts its colours by use, and BLOCK TO PAL remaps a block taken
# from one picture to another's palette before it is pasted.
source "$(dirname "$0")/lib.bash" "$@"
PANEL="ignore=46,50,273,149 ignore=200,184,439,293"
# Bands: indices 16 ... 31, each on 30 rows; the ramp palette (entry i is
# (3i, 3i+1, 3i+2) mod 64) with black at 7, so black_index is 7.
pixtool pix pic.pix 640 480 bands black7

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot main1.png
key *
type 3
key Enter
wait 20
key +
key +
wait 50
shot slot3.png
key Space
wait 20
shot pal3_before.png
key Esc
key -
key -
key /
type 6
key Enter
key /
type 3
key Enter
key +
key +
key Space
wait 20
shot pal3.png
key Esc
key R
type 4
key Enter
key Space
wait 20
shot reduced.png
key Esc
key -
key -
key Tab
mouse 0 160
press left
mouse 99 259
release
wait 20
click right
wait 20
key M
type 1
key Enter
key Space
wait 20
shot merged.png
key Esc
key +
key +
key #
key Tab
click right
wait 20
click left 400 300
wait 20
click right
wait 50
shot pasted.png
key E
SCRIPT
check slot3.png $PANEL same=main1.png
check pal3_before.png palette=main1.png
check pal3.png colour=7,0,0,0 colour=20,60,61,62 colour=100,44,45,46 colour=255,61,62,63
# REDUCE 4: 22 ... 27 and 29 ... 31 lie within 1 of the unused entries 1 ... 6
# and 8 ... 10 and go first (21 has no such neighbour, nor 28, whose one was
# entry 7 before it became black), then 16, 17 and 18, the lowest of seven
# equal counts; 19, 20, 21 and 28 remain.
check reduced.png colour=0,57,58,59 colour=1,60,61,62 colour=2,63,0,1 colour=3,20,21,22
check reduced.png colour=4,63,0,63 colour=255,63,0,63
# MERGE with itself: 16 colours of equal count in index order, then old entry 0.
check merged.png colour=0,48,49,50 colour=15,29,30,31 colour=16,0,1,2 colour=255,0,1,2
# The block of rows 160-259 (indices 16 ... 25, slot 1's ramp) remapped to
# slot 3's reduced palette: 16 ... 19 -> 0; 20 -> 1; 21 -> 2; 22 ... 25 -> 3.
check pasted.png rect=400,300,499,339,0 rect=400,340,499,349,1 rect=400,350,499,359,2
check pasted.png rect=400,360,499,399,3 pixel=400,400,24 pixel=500,300,30 pixel=399,300,30
finish
