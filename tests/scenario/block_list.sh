# SAVE GETBLOCKS ("P"): a new list of two rectangles marked on slot 1, one
# more appended to it, a hand-edited list whose count says more than it
# holds, a TXT.$$$ of the user's own left alone, and a read-only list, which
# stays as it was while the name line says why.
source "$(dirname "$0")/lib.bash" "$@"

# Count 5 over one entry; the name line ends in LF alone, the rectangle line
# has its own spacing; a file of the user's named TXT.$$$.
printf 'Some other header\r\n5 entries, 1\r\n#####\r\nOLD.PCX\n  7 ,8-9,   10\r\n' > other.txt
printf 'left over\r\n' > 'TXT.$$$'

# The file name is typed: Left takes the focus to the name field, Right to OK.
run_script 0 <<'SCRIPT'
wait 50
key P
wait 50
key Left
type blocks.txt
key Right
key Enter
wait 50
mouse 10 20
press left
mouse 41 52
release
mouse 100 5
press left
mouse 90 0
release
click right
wait 50
key P
wait 50
key Left
type blocks.txt
key Right
key Enter
wait 50
mouse 200 150
press left
mouse 300 160
release
click right
wait 50
key P
wait 50
key Left
type OTHER.TXT
key Right
key Enter
wait 50
click right
wait 50
key E
SCRIPT

expect_file() {
  printf "$2" > want.txt
  cmp -s "$1" want.txt || { echo "FAIL: $1 is not as expected:"; od -c "$1" | head -20; failures=$((failures + 1)); }
}
# The same name for every new entry: the current slot's.
expect_file blocks.txt 'File saved by Pixorra Save-Blocks!\r\n3, 1\r\n#####\r\nNONAME1.PIX\r\n10, 20 - 41, 52\r\n#####\r\nNONAME1.PIX\r\n100, 5 - 90, 0\r\n#####\r\nNONAME1.PIX\r\n200, 150 - 300, 160\r\n'
# The one entry there is, its name line byte for byte, its numbers respaced.
expect_file other.txt 'File saved by Pixorra Save-Blocks!\r\n1, 1\r\n#####\r\nOLD.PCX\n7, 8 - 9, 10\r\n'
expect_file 'TXT.$$$' 'left over\r\n'
[ "$(ls -A | tr '\n' ' ')" = 'TXT.$$$ blocks.txt other.txt script.txt stderr.txt stdout.txt want.txt ' ] ||
  { echo "FAIL: a temporary is left behind:"; ls -A; failures=$((failures + 1)); }

# A read-only list: nothing to mark, the list stays, nothing is left behind,
# and the name line says why until the next command.
cp blocks.txt kept.txt
chmod 0444 blocks.txt
run_script 0 <<'SCRIPT'
wait 50
key P
wait 50
key Left
type blocks.txt
key Right
key Enter
wait 50
mouse 300 300
wait 20
shot refused.png
key E
SCRIPT
cmp -s blocks.txt kept.txt || { echo "FAIL: the list changed although it could not be rewritten"; failures=$((failures + 1)); }
# "NOT SAVED: FILE READ-ONLY" on the name line (the panel at 50, 54).
check refused.png text=60,57,8,8,$(printf 'NOT SAVED: FILE READ-ONLY' | od -An -tu1 | tr -s ' \n' '::' | sed 's/^://;s/:$//'),0
expect_text stderr.txt "blocks.txt"
expect_text stderr.txt "not saved: the file is read-only"
finish
