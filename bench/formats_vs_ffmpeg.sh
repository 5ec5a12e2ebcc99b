#!/usr/bin/env bash
# Picture decoding at 640 x 480, side by side: the program's readers and
# libavcodec's decoders in process (build/bench/decode_vs_ffmpeg, 200 decodes
# of each file, best of three rounds), and netpbm's converters as whole
# processes (20 runs each).  The files are written by netpbm and ImageMagick
# from one picture of 255 colours (a drawing with gradients), plus one of
# many colours that needs the quantizer.
# Usage: bench/formats_vs_ffmpeg.sh BUILD_DIR
set -eu
build="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"

/usr/bin/python3 - <<'PY'
from PIL import Image, ImageDraw
import math
w, h = 640, 480
img = Image.new("RGB", (w, h))
px = img.load()
for y in range(h):
    for x in range(w):
        px[x, y] = (int(127 + 127 * math.sin(x / 37.0)), int(127 + 127 * math.sin(y / 23.0)),
                    int(127 + 127 * math.sin((x + y) / 51.0)))
d = ImageDraw.Draw(img)
for i in range(40):
    d.ellipse((i * 15, i * 11, i * 15 + 60, i * 11 + 40), fill=((i * 37) % 256, (i * 91) % 256, (i * 53) % 256))
    d.rectangle((600 - i * 14, i * 9, 630 - i * 14, i * 9 + 20), fill=((i * 13) % 256, 200, (i * 29) % 256))
img.save("many.ppm")
img.quantize(255, dither=Image.Dither.NONE).convert("RGB").save("src.ppm")
PY
pamtotga -rgb -norle src.ppm >tga_24.tga 2>/dev/null
pamtotga -rgb src.ppm >tga_24_rle.tga 2>/dev/null
pamtotga src.ppm >tga_map_rle.tga 2>/dev/null
pamtotga -rgb -norle many.ppm >tga_24_many_colours.tga 2>/dev/null
convert src.ppm -type Palette pcx_8.pcx
convert src.ppm -type Palette -compress None BMP3:bmp_8.bmp
convert src.ppm -type Palette -compress RLE BMP3:bmp_rle8.bmp
convert src.ppm BMP3:bmp_24.bmp
ppmtoilbm -maxplanes 8 -compress src.ppm >ilbm_8_byterun.iff 2>/dev/null
pamtogif src.ppm >gif_8.gif 2>/dev/null
pnmtopng src.ppm >png_8_indexed.png 2>/dev/null
pnmtopng -force src.ppm >png_24.png 2>/dev/null
files=(pcx_8.pcx bmp_8.bmp bmp_rle8.bmp bmp_24.bmp tga_24.tga tga_24_rle.tga tga_map_rle.tga ilbm_8_byterun.iff
  gif_8.gif png_8_indexed.png png_24.png tga_24_many_colours.tga)

echo "In process, milliseconds per picture:"
"$build/bench/decode_vs_ffmpeg" "${files[@]/#/$dir/}"

echo
echo "netpbm's converters as whole processes (to /dev/null), milliseconds per picture:"
converter() {
  case "$1" in
    *.pcx) echo pcxtoppm ;; *.bmp) echo bmptopnm ;; *.tga) echo tgatoppm ;; *.iff) echo ilbmtoppm ;;
    *.gif) echo giftopnm ;; *.png) echo pngtopam ;;
  esac
}
for f in "${files[@]}"; do
  c="$(converter "$f")"
  start=$(date +%s.%N)
  for _ in $(seq 20); do "$c" "$f" >/dev/null 2>&1; done
  end=$(date +%s.%N)
  printf "%-28s %-10s %8.2f\n" "$f" "$c" "$(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) * 1000 / 20 }')"
done
