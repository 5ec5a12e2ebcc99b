#!/usr/bin/env python3
"""Writes a 640 x 480 indexed PNG whose private pxRg chunk holds four cycling
ranges (forward, backward, ping-pong, forward), its pixels bands of the
first 128 entries.  The rates: "slow" 5, 6, 8 and 10 steps a second (as
IFF pictures usually have them), "fast" 8, 16, 30 and 60.
usage: cycling_picture.py OUT.png slow|fast"""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


RATES = {"slow": (1365, 1638, 2185, 2731), "fast": (2185, 4369, 8192, 16384)}


def main(out, speed):
    width, height = 640, 480
    palette = bytes((i * 3 + k) * 4 % 256 for i in range(256) for k in range(3))
    # first, last, rate (16384 = 60 steps a second), direction (0 fwd, 1 back, 2 ping-pong), active
    r = RATES[speed]
    ranges = [(0, 31, r[0], 0), (32, 63, r[1], 1), (64, 95, r[2], 2), (96, 127, r[3], 0)]
    rg = bytes([1, len(ranges)]) + b"".join(struct.pack(">BBHBB", f, l, r, d, 1) for f, l, r, d in ranges)
    rows = b"".join(b"\0" + bytes((x // 5) % 128 for x in range(width)) for _ in range(height))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", palette) + chunk(b"pxRg", rg) + chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
