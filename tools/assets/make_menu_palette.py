#!/usr/bin/python3
"""Writes assets/menu_palette.txt, the palette of the icon artwork and the
starting palette of every picture slot: 0 black, 1-31 a rainbow for DRAW
RAINBOW, 32-63 greys, then ramps of 16 shades per hue
(the last of 15), 255 white."""
import colorsys
import sys


def c6(x):
    return max(0, min(63, round(x * 63)))


def rainbow(n):
    # Red through orange, yellow, green, cyan and blue to violet.
    out = []
    for i in range(n):
        hue = (i / (n - 1)) * (280 / 360)
        r, g, b = colorsys.hsv_to_rgb(hue, 1.0, 1.0)
        out.append((c6(r), c6(g), c6(b)))
    return out


def ramp(rgb, n):
    # Dark shade up to the full colour, then on toward a pale tint.
    out = []
    r, g, b = (v / 255 for v in rgb)
    for i in range(n):
        t = i / (n - 1)
        if t < 0.6:
            k = 0.15 + 0.85 * (t / 0.6)
            out.append((c6(r * k), c6(g * k), c6(b * k)))
        else:
            k = 0.65 * (t - 0.6) / 0.4
            out.append((c6(r + (1 - r) * k), c6(g + (1 - g) * k), c6(b + (1 - b) * k)))
    return out


HUES = [  # from index 64
    ("skin", (236, 188, 150)),
    ("brown", (150, 90, 45)),
    ("red", (220, 30, 30)),
    ("orange", (240, 130, 20)),
    ("yellow", (240, 220, 40)),
    ("green", (50, 190, 50)),
    ("olive", (120, 140, 40)),
    ("teal", (20, 170, 160)),
    ("blue", (40, 70, 220)),
    ("sky", (90, 170, 240)),
    ("purple", (140, 50, 200)),
    ("pink", (230, 90, 170)),
]


def palette():
    entries = [(0, 0, 0)] + rainbow(31)
    # Greys stop short of white so that 255 is the one pure white.
    entries += [(v, v, v) for v in (round(2 + k * 60 / 31) for k in range(32))]
    for _, rgb in HUES[:-1]:
        entries += ramp(rgb, 16)
    entries += ramp(HUES[-1][1], 15)  # the last hue gives way to white at 255
    entries.append((63, 63, 63))
    assert len(entries) == 256
    return entries


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "assets/menu_palette.txt"
    with open(path, "w") as f:
        f.write("# The menu palette, written by tools/assets/make_menu_palette.py.\n")
        f.write("# 256 lines of red green blue, each 0-63: index 0 first.\n")
        for r, g, b in palette():
            f.write(f"{r} {g} {b}\n")


if __name__ == "__main__":
    main()
