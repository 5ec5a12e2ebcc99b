# A picture that cannot be read, through LOAD and on the command line: one
# line on standard error naming the file and why, the slot as it was (its
# pixels, its palette and its name), the program carries on; a PNG loaded
# after it loads.
source "$(dirname "$0")/lib.bash" "$@"
FIXTURES="$HERE/../fixtures/pictures"
pixtool pix pic.pix 640 480 diagonal
cp "$FIXTURES/damaged/bmp_offset_past_end.bmp" bad.bmp
cp "$FIXTURES/png_idx8_pil.png" good.png

load() {  # the LOAD lines for a typed name
  printf 'key L\nkey Left\n'
  for _ in $(seq 16); do printf 'key Backspace\n'; done
  printf 'type %s\nkey Right\nkey Enter\nwait 50\n' "$1"
}

{
  printf 'wait 50\nshot before.png\nkey 1\nwait 50\nshot before_tool.png\nclick right\nwait 50\n'
  load BAD.BMP
  printf 'shot after.png\nkey 1\nwait 50\nshot after_tool.png\nclick right\nwait 50\n'
  load GOOD.PNG
  printf 'shot good.png\nkey E\n'
} | run_script 0 pic.pix
[ "$(grep -c '^pixorra: ' stderr.txt)" = 1 ] || { echo "FAIL: not one line on standard error:"; cat stderr.txt; failures=$((failures + 1)); }
expect_text stderr.txt "/bad.bmp: no pixel data"
# The panel (its name field too) and the picture as before; the palette as before.
check after.png same=before.png
check after_tool.png same=before_tool.png palette=before_tool.png
check good.png pixel=0,0,1 pixel=1,0,63 rect=13,0,639,45,0 rect=0,7,45,479,0

# On the command line: the line, naming the file as typed, then the program
# as it starts, NONAME1.PIX.
printf 'wait 50\nshot start.png\nkey E\n' | run_script 0 bad.bmp
expect_text stderr.txt "pixorra: bad.bmp: no pixel data"
printf 'wait 50\nshot plain.png\nkey E\n' | run_script 0
check start.png same=plain.png palette=plain.png
finish
