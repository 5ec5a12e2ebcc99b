#!/usr/bin/python3
"""Checks on PIX files the program wrote (its kept session, pictures it saved).

  pixfile.py same A.PIX B.PIX          the two files hold the same size, pixels and palette
  pixfile.py size FILE WxH             the file's picture size
  pixfile.py pattern FILE NAME         the pixels equal pixtool.py's pattern NAME at the file's size
  pixfile.py uniform FILE INDEX        every pixel has this index
  pixfile.py differ FILE NAME N        exactly N pixels differ from pattern NAME
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixtool import pattern  # noqa: E402


def unpack(data, n):
    out = bytearray()
    i = 0
    while i < len(data) and len(out) < n:
        control = data[i]
        i += 1
        if control >= 128:
            out += bytes([data[i]]) * (control - 128)
            i += 1
        else:
            out += data[i:i + control]
            i += control
    return bytes(out[:n])


def read_pix(path):
    data = open(path, "rb").read()
    assert data[:3] == b"PIX", "%s is no PIX file" % path
    width, height = struct.unpack("<hh", data[5:9])
    at = data[4]
    if (width, height) == (320, 200):
        length, = struct.unpack("<H", data[at:at + 2])
        at += 2
    else:
        length, = struct.unpack("<i", data[at:at + 4])
        at += 4
    n = width * height
    body = data[at:at + length]
    pixels = body if length == n else unpack(body, n)
    palette = data[at + length:at + length + 768]
    return width, height, pixels, palette


def main(args):
    command, path = args[0], args[1]
    width, height, pixels, palette = read_pix(path)
    if command == "same":
        other = read_pix(args[2])
        assert (width, height) == other[:2], "%s is %dx%d, %s is %dx%d" % (
            path, width, height, args[2], other[0], other[1])
        bad = [i for i in range(len(pixels)) if pixels[i] != other[2][i]]
        assert not bad, "%s and %s differ at %d pixels, the first at (%d,%d)" % (
            path, args[2], len(bad), bad[0] % width, bad[0] // width)
        assert palette == other[3], "%s and %s have different palettes" % (path, args[2])
    elif command == "size":
        got = "%dx%d" % (width, height)
        assert got == args[2], "%s is %s, expected %s" % (path, got, args[2])
    elif command == "pattern":
        assert pixels == pattern(args[2], width, height), "%s does not hold pattern %s" % (path, args[2])
    elif command == "uniform":
        bad = [i for i, p in enumerate(pixels) if p != int(args[2])]
        assert not bad, "%s: %d pixels are not %s" % (path, len(bad), args[2])
    elif command == "differ":
        want = pattern(args[2], width, height)
        got = sum(1 for a, b in zip(pixels, want) if a != b)
        assert got == int(args[3]), "%s: %d pixels differ from %s, expected %s" % (path, got, args[2], args[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    try:
        main(sys.argv[1:])
    except AssertionError as e:
        print("FAIL:", e)
        sys.exit(1)
