#!/usr/bin/python3
"""Writes the info screen's two title pictures as asset sources, in the menu
palette at 640 x 480: pxr.txt (the program's name in large block letters
over a night sky) and orbit.txt (a planet with a ring, its moon and a sun).

  /usr/bin/python3 tools/assets/make_title_pictures.py assets
"""
import math
import os
import sys

W, H = 640, 480
BLUE, SKY, ORANGE, YELLOW, PURPLE, GREY = 192, 208, 112, 128, 224, 32

# 5 x 7 block letters, '#' set.
GLYPHS = {
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    " ": ["....."] * 7,
}


class Picture:
    def __init__(self, title, comments):
        self.lines = ["# " + title + ": written by tools/assets/make_title_pictures.py;",
                      "# edit the script and run it again rather than this text."]
        self.lines += ["# " + c for c in comments]
        self.lines += ["size %d %d" % (W, H), "palette menu_palette.txt", ""]

    def comment(self, text):
        self.lines += ["", "# " + text]

    def box(self, x0, y0, x1, y1, index):
        x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, W - 1), min(y1, H - 1)
        if x0 <= x1 and y0 <= y1:
            self.lines.append("box %d %d %d %d %d" % (x0, y0, x1, y1, index))

    def disc(self, cx, cy, r, index):
        for y in range(-r, r + 1):
            half = int(math.sqrt(r * r - y * y) + 0.5)
            self.box(cx - half, cy + y, cx + half, cy + y, index)

    def write(self, path):
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")


def sky(p, top_shade):
    """Bands of dark blue, lighter towards the horizon, and a field of stars."""
    p.comment("The sky: bands of the blue ramp, then stars.")
    bands = 8
    for b in range(bands):
        p.box(0, b * H // bands, W - 1, (b + 1) * H // bands - 1, BLUE + top_shade + b * 3 // bands)
    seed = 2024
    for _ in range(140):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x, y = seed % W, (seed >> 10) % H
        p.box(x, y, x + (seed >> 20) % 2, y, 255 if (seed >> 21) % 3 == 0 else GREY + 24)


def text(p, words, x, y, scale, shades, shadow):
    """Block letters, each glyph row in the next shade of the ramp, with a shadow."""
    for dx, index in ((scale // 2, shadow), (0, None)):
        for i, ch in enumerate(words):
            for row, bits in enumerate(GLYPHS[ch]):
                colour = index if index is not None else shades[row]
                for col, bit in enumerate(bits):
                    if bit == "#":
                        x0 = x + (i * 6 + col) * scale + dx
                        y0 = y + row * scale + dx
                        p.box(x0, y0, x0 + scale - 1, y0 + scale - 1, colour)


def pxr(path):
    p = Picture("PXR.PIX, the first title picture",
                ["The name in large block letters over a night sky, a rainbow line",
                 "and a smaller line of text below."])
    sky(p, 0)
    name, scale = "PIXORRA", 14
    width = (len(name) * 6 - 1) * scale
    p.comment("The name, orange to yellow from the top, with a purple shadow.")
    text(p, name, (W - width) // 2, 130, scale, [ORANGE + 6, ORANGE + 9, ORANGE + 12, YELLOW + 6,
                                                 YELLOW + 9, YELLOW + 12, YELLOW + 14], PURPLE + 2)
    p.comment("The rainbow line: the colours 1-31 side by side.")
    for i in range(31):
        p.box(80 + i * 16, 262, 80 + i * 16 + 15, 267, 1 + i)
    sub, small = "256-COLOUR PAINTING", 4
    width = (len(sub) * 6 - 1) * small
    p.comment("The line of text below, in pale sky blue.")
    text(p, sub, (W - width) // 2, 300, small, [SKY + 14] * 7, BLUE)
    p.write(path)


def ring(p, cx, cy, a, b, front, index):
    """The half of an ellipse in front of (below) or behind (above) its centre."""
    steps = 720
    for s in range(steps):
        t = 2 * math.pi * s / steps
        x, y = cx + a * math.cos(t), cy + b * math.sin(t)
        if (y >= cy) == front:
            p.box(int(x), int(y), int(x) + 1, int(y) + 1, index)


def orbit(path):
    p = Picture("ORBIT.PIX, the second title picture",
                ["A blue planet lit from the upper left, its ring (the far half behind",
                 "the planet), a grey moon on the ring and a yellow sun at the top right."])
    sky(p, 0)
    p.comment("The sun: rings of yellow and orange, pale in the middle.")
    for k, index in enumerate([ORANGE + 4, ORANGE + 8, YELLOW + 8, YELLOW + 12, YELLOW + 15]):
        p.disc(560, 70, 44 - k * 8, index)
    cx, cy, r = 280, 260, 120
    p.comment("The far half of the ring.")
    ring(p, cx, cy, 230, 46, False, SKY + 8)
    p.comment("The planet: discs of the blue ramp, each lighter, smaller and nearer the light.")
    for k in range(9):
        p.disc(cx - k * 5, cy - k * 5, r - k * 12, BLUE + 3 + k)
    p.comment("The near half of the ring.")
    ring(p, cx, cy, 230, 46, True, SKY + 12)
    ring(p, cx, cy, 222, 42, True, SKY + 6)
    p.comment("The moon on the ring, grey, lit from the upper left.")
    mx, my = cx + 180, cy + 28
    for k in range(4):
        p.disc(mx - k * 2, my - k * 2, 22 - k * 5, GREY + 14 + k * 5)
    p.write(path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_title_pictures.py ASSET_DIR")
    pxr(os.path.join(sys.argv[1], "pxr.txt"))
    orbit(os.path.join(sys.argv[1], "orbit.txt"))
