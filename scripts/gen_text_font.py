#!/usr/bin/python3
"""Turns assets/font8x8.txt into src/machine/pc/text_font.inc.

The machine draws its 80 x 25 text page with this table. Run from anywhere:
    /usr/bin/python3 scripts/gen_text_font.py [--preview FILE.png]
--preview also draws all 96 glyphs, four times enlarged, into a PNG for checking.
"""

import os
import struct
import sys
import zlib

FIRST_CHAR = 32
GLYPH_COUNT = 96
CELL = 8

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "font8x8.txt")
TARGET = os.path.join(ROOT, "src", "machine", "pc", "text_font.inc")


def fail(line_no, message):
    sys.exit(f"{SOURCE}:{line_no}: {message}")


def parse_font(path):
    """Returns 96 glyphs, each a list of 8 row bytes (bit 7 the leftmost pixel)."""
    glyphs = [None] * GLYPH_COUNT
    code = None
    rows = []
    header_line = 0
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    for line_no, line in enumerate(lines, 1):
        if code is None:
            if not line.strip() or line.startswith(";"):
                continue
            words = line.split()
            if len(words) < 2 or words[0] != "char" or not words[1].isdigit():
                fail(line_no, "expected a header 'char N X'")
            code = int(words[1])
            if not FIRST_CHAR <= code < FIRST_CHAR + GLYPH_COUNT:
                fail(line_no, f"character {code} outside 32-127")
            if glyphs[code - FIRST_CHAR] is not None:
                fail(line_no, f"character {code} given twice")
            rows = []
            header_line = line_no
            continue
        if len(line) != CELL or set(line) - {"#", "."}:
            fail(line_no, "a glyph row is 8 characters of '#' and '.'")
        if line[CELL - 1] == "#":
            fail(line_no, "column 7 is the spacing column and stays clear")
        rows.append(sum(0x80 >> x for x, c in enumerate(line) if c == "#"))
        if len(rows) == CELL:
            glyphs[code - FIRST_CHAR] = rows
            code = None
    if code is not None:
        fail(header_line, f"character {code} has fewer than 8 rows")
    missing = [FIRST_CHAR + i for i, g in enumerate(glyphs) if g is None]
    if missing:
        sys.exit(f"{path}: characters missing: {missing}")
    return glyphs


def glyph_label(code):
    if code == 32:
        return "space"
    if code == 127:
        return "DEL"
    if code == 92:
        return "backslash"  # a trailing '\\' would splice the next line into the comment
    return chr(code)


def write_include(glyphs, path):
    out = [
        "// Generated from assets/font8x8.txt by scripts/gen_text_font.py; edit those, not this.",
        "// The machine's 8 x 8 text font, characters 32-127; one byte per row, bit 7 leftmost.",
        f"static const unsigned char TEXT_FONT_8X8[{GLYPH_COUNT}][{CELL}] = {{",
    ]
    for i, rows in enumerate(glyphs):
        code = FIRST_CHAR + i
        values = ", ".join(f"0x{r:02X}" for r in rows)
        out.append(f"    {{{values}}},  // {code:3d} {glyph_label(code)}")
    out.append("};")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def write_preview(glyphs, path, scale=4, per_row=16):
    """Greyscale PNG: the glyphs in 16 columns, each cell outlined in grey."""
    pad = 2
    cell = CELL * scale + pad
    width = per_row * cell + pad
    height = (GLYPH_COUNT // per_row) * cell + pad
    image = [[96] * width for _ in range(height)]
    for i, rows in enumerate(glyphs):
        left = pad + (i % per_row) * cell
        top = pad + (i // per_row) * cell
        for y in range(CELL * scale):
            for x in range(CELL * scale):
                lit = rows[y // scale] & (0x80 >> (x // scale))
                image[top + y][left + x] = 255 if lit else 0
    raw = b"".join(b"\x00" + bytes(r) for r in image)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    preview = len(argv) == 3 and argv[1] == "--preview"
    if len(argv) != 1 and not preview:
        sys.exit("usage: gen_text_font.py [--preview FILE.png]")
    glyphs = parse_font(SOURCE)
    write_include(glyphs, TARGET)
    if preview:
        write_preview(glyphs, argv[2])


if __name__ == "__main__":
    main(sys.argv)
