#!/usr/bin/env python3
"""Small helpers for the scenario tests: write PIX pictures, read indexed PNG shots.

  pixtool.py pix OUT WIDTH HEIGHT PATTERN   write an unpacked PIX picture
  pixtool.py expect SHOT CHECK...           check a shot; CHECK is one of
      size=WxH            the shot's size
      pixel=X,Y,INDEX     one pixel's palette index
      pattern=NAME,W,H    the shot's pixels equal PATTERN at W x H (top-left part)
      uniform=INDEX       every pixel has this index
      same=OTHER.png      identical pixels to another shot
"""
import struct
import sys
import zlib


def pattern(name, width, height):
    if name == "diagonal":
        return bytes(((x + 2 * y) % 255) + 1 for y in range(height) for x in range(width))
    if name == "bands":
        return bytes((y // 10) % 16 + 16 for y in range(height) for x in range(width))
    raise SystemExit("unknown pattern " + name)


def write_pix(out, width, height, name):
    pixels = pattern(name, width, height)
    header = b"PIX" + bytes([2, 11]) + struct.pack("<hh", width, height) + bytes([0, 1])
    length = struct.pack("<H", len(pixels)) if (width, height) == (320, 200) else struct.pack("<i", len(pixels))
    palette = bytes((i * 3 + c) % 64 for i in range(256) for c in range(3))
    with open(out, "wb") as f:
        f.write(header + length + pixels + palette)


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 3, path + ": not 8-bit indexed"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(width)
    for y in range(height):
        f = raw[y * (width + 1)]
        line = bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a = line[x - 1] if x else 0
            b, c = prev[x], (prev[x - 1] if x else 0)
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def expect(shot, checks):
    width, height, rows = read_png(shot)
    for check in checks:
        key, value = check.split("=", 1)
        if key == "size":
            got = "%dx%d" % (width, height)
            assert got == value, "%s: size %s, expected %s" % (shot, got, value)
        elif key == "pixel":
            x, y, index = map(int, value.split(","))
            got = rows[y][x]
            assert got == index, "%s: pixel (%d,%d) is %d, expected %d" % (shot, x, y, got, index)
        elif key == "pattern":
            name, w, h = value.split(",")
            w, h = int(w), int(h)
            want = pattern(name, w, h)
            for y in range(min(h, height)):
                line = want[y * w:(y + 1) * w][:width]
                assert rows[y][:len(line)] == line, "%s: row %d differs from %s" % (shot, y, name)
        elif key == "uniform":
            index = int(value)
            for y, row in enumerate(rows):
                assert row.count(index) == width, "%s: row %d is not all %d" % (shot, y, index)
        elif key == "same":
            assert read_png(value)[2] == rows, "%s differs from %s" % (shot, value)
        else:
            raise SystemExit("unknown check " + check)


if __name__ == "__main__":
    if sys.argv[1] == "pix":
        write_pix(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    elif sys.argv[1] == "expect":
        try:
            expect(sys.argv[2], sys.argv[3:])
        except AssertionError as e:
            print("FAIL:", e)
            sys.exit(1)
    else:
        raise SystemExit(__doc__)
