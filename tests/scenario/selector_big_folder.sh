# The file selector in a folder of 70 000 pictures, half of them named in
# upper and half in lower case (so the host's byte order is not the DOS
# name order): the list keeps the first 65 536 files by name, without a gap;
# the count field shows "999+"; a name past them typed in the name field
# still loads from the disk.
source "$(dirname "$0")/lib.bash" "$@"
codes() { printf '%s' "$1" | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'; }
# row SHOT K NAME [BACKGROUND]: list row K shows NAME padded to 14 characters.
row() { check "$1" "text=92,$((60 + 8 * $2)),8,8,$(codes "$(printf '%-14s' "$3")"),${4:-0}"; }

mkdir big
python3 - <<'PY'
for i in range(70000):
    name = "F%05d.PIX" % i if i % 2 == 0 else "f%05d.pix" % i
    open("big/" + name, "wb").close()
PY
pixtool pix big/f69999.pix 640 480 bands

cd big
{
  echo "wait 50"; echo "key L"; echo "mouse 300 190"; echo "wait 50"; echo "shot ../first.png"
  # To the end of the list (".." alone on top), then one up: the last file
  # entry on top.
  for _ in $(seq 5043); do echo "key PgDn"; done
  echo "key Up"; echo "wait 50"; echo "shot ../last.png"
  echo "key Esc"; echo "wait 50"
  echo "key L"; echo "wait 50"; echo "key Left"
  for _ in $(seq 12); do echo "key Backspace"; done
  echo "type F69999.PIX"; echo "key Enter"; echo "wait 50"; echo "shot ../typed.png"; echo "key E"
} > ../big.txt
run_script 0 < ../big.txt
cd ..

for k in $(seq 0 12); do row first.png "$k" "$(printf 'F%05d.PIX' "$k")" "$([ "$k" = 0 ] && echo 15 || echo 0)"; done
check first.png "text=86,169,8,8,$(codes '999+ FILES'),0"
row last.png 0 F65535.PIX 15
row last.png 1 ..
# The picture typed by name, behind the panel.
check typed.png ignore=46,50,273,149 pattern=bands,640,480
finish
