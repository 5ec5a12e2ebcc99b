# INFOS recorded to a WAV file holds as much sound as the (virtual) time the
# music played: the script lets 19 s pass on the info screen, cuts the
# second title short, and the fade adds 63 retraces (0.9 s), about 20 s in
# all.
source "$(dirname "$0")/lib.bash" "$@"

run_script 0 --audio wav:music.wav <<'SCRIPT'
wait 100
key i
wait 19000
key Space
wait 10
key Space
wait 2000
key E
SCRIPT
/usr/bin/python3 - music.wav <<'PY' || failures=$((failures + 1))
import struct, sys
data = open(sys.argv[1], "rb").read()
seconds = struct.unpack("<I", data[40:44])[0] / (44100 * 4)
if not 19.0 <= seconds <= 21.0:
    print("FAIL: music.wav holds %.2f s of sound, not 20 s within 5%%" % seconds)
    sys.exit(1)
PY
finish
