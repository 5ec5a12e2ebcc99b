#!/bin/bash
# True-colour pictures to 256 colours, whole process, side by side with the
# converters people use: a 640 x 480 and a 4000 x 3000 photo-like PNG
# against `ffmpeg -pix_fmt pal8`, and a 320 x 200 TGA of more than 255
# colours against `tgatoppm`.  Pixorra loads the picture on its command line
# headless (the big one through the viewer, Enter taking the part in view)
# and quits.  Prints the medians over RUNS runs of the wall time and of the
# CPU time (user + system), and Pixorra's over the peer's.
# usage: photos_vs_peers.sh PIXORRA [RUNS]
PIXORRA="$(realpath "${1:?usage: photos_vs_peers.sh PIXORRA [RUNS]}")"
RUNS="${2:-9}"
for tool in ffmpeg tgatoppm /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh installs it)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
/usr/bin/python3 - <<'PY'
import numpy as np
from PIL import Image
def photo(w, h, seed):
    y, x = np.mgrid[0:h, 0:w]
    r = 128 + 127 * np.sin(x / (w / 13.0)); g = 128 + 127 * np.cos(y / (h / 12.0)); b = (x + y) * 255.0 / (w + h)
    noise = np.random.default_rng(seed).integers(-12, 13, (h, w, 3))
    return np.clip(np.stack([r, g, b], -1) + noise, 0, 255).astype(np.uint8)
Image.fromarray(photo(640, 480, 1)).save("photo.png")
Image.fromarray(photo(4000, 3000, 2)).save("big.png")
Image.fromarray(photo(320, 200, 3)).save("small.tga")
PY
printf 'key E\n' >quit.txt
printf 'key Enter\nkey E\n' >take.txt

# One table of rows: each command run RUNS times, the wall time by the
# clock and the CPU time (user + system) from the child's resource usage.
/usr/bin/python3 - "$RUNS" "$PIXORRA" <<'PY'
import os, subprocess, sys, time
runs, pixorra = int(sys.argv[1]), sys.argv[2]
def measure(command):
    walls, cpus = [], []
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        walls.append(1000 * (time.perf_counter() - start))
        cpus.append(1000 * (usage.ru_utime + usage.ru_stime))
    walls.sort(); cpus.sort()
    return walls[len(walls) // 2], cpus[len(cpus) // 2]
ffmpeg = ["ffmpeg", "-v", "quiet", "-y", "-i"]
rows = [("640 x 480 photo", [pixorra, "--headless", "--script", "quit.txt", "photo.png"], "ffmpeg",
         ffmpeg + ["photo.png", "-pix_fmt", "pal8", "-f", "null", "-"]),
        ("4000 x 3000 photo", [pixorra, "--headless", "--script", "take.txt", "big.png"], "ffmpeg",
         ffmpeg + ["big.png", "-pix_fmt", "pal8", "-f", "null", "-"]),
        ("320 x 200, >255 colours", [pixorra, "--headless", "--script", "quit.txt", "small.tga"], "tgatoppm",
         ["tgatoppm", "small.tga"])]
for name, ours, peer, theirs in rows:
    (ow, oc), (tw, tc) = measure(ours), measure(theirs)
    print("%-24s Pixorra %7.1f ms wall %7.1f ms CPU | %-8s %7.1f ms wall %7.1f ms CPU | ratio %.2f wall, %.2f CPU"
          % (name, ow, oc, peer, tw, tc, ow / tw, oc / tc if tc > 0 else float("inf")))
PY
