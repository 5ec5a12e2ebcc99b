#!/usr/bin/python3
"""Small helpers for the scenario tests: write PIX pictures, read indexed PNG shots.

  pixtool.py pix OUT WIDTH HEIGHT PATTERN [PALETTE]
                                            write an unpacked PIX picture (PATTERN diagonal,
                                            bands, thirds, holes, quads (1, 2 above 3, 4),
                                            fillN: every pixel N, or splitA:B: A in the left
                                            half, B in the right); PALETTE is "ramp" (default:
                                            entry i is (3i, 3i+1, 3i+2) mod 64), "greys" (entry i
                                            is grey i mod 64), "black7" (ramp with entry 7 black,
                                            so black_index is 7), "quads" (1 red, 2 green, 3 blue,
                                            4 white, the rest black) or "set:I=R,G,B/..." (the
                                            entries given, the rest black)
  pixtool.py pcx|tga|png OUT WIDTH HEIGHT PATTERN [PALETTE]
                                            the same picture as an 8-bit PCX (every pixel a run
                                            of one), a colour-mapped Targa (rows top-down) or an
                                            8-bit indexed PNG
  pixtool.py flc OUT                        write a 320 x 200 FLC of two frames: the first sets
                                            the 256 colours (entry i is (i, 255 - i, 2i) >> 2 in
                                            6 bits) and fills the frame with 3, the second
                                            fills it with 9
  pixtool.py expect SHOT CHECK...           check a shot; CHECK is one of
      size=WxH            the shot's size
      pixel=X,Y,INDEX     one pixel's palette index
      pattern=NAME,W,H[,X,Y]   the shot's pixels equal PATTERN at W x H (top-left part),
                          or its part from (X, Y) on
                          (this and the comparing checks skip the ignored rectangles)
      uniform=INDEX       every pixel has this index
      colour=INDEX,R,G,B  the shot's palette entry shows the 6-bit DAC colour R, G, B
      same=OTHER.png      identical pixels to another shot
      ignore=X0,Y0,X1,Y1  later checks skip this rectangle (the panel)
      rect=X0,Y0,X1,Y1,INDEX   every pixel of the rectangle has this index
      differ=OTHER.png,N  exactly N pixels differ from another shot (N+: at least N)
      within=X0,Y0,X1,Y1,OTHER.png   every pixel that differs lies in the rectangle
      none_inside=CX,CY,RX,RY,INDEX   no pixel at least a pixel inside the ellipse of centre
                          (CX, CY) and half-axes RX, RY has this index (skips the ignored rectangles)
      recoloured=OTHER.png,FROM,TO    every pixel of index FROM in another shot is TO here,
                          every other pixel is as there (a fill of the whole region)
      paste=SRC.png,X0,Y0,X1,Y1,BASE.png,X,Y,MODE
                          the rectangle of SRC put at (X, Y) onto BASE: MODE "block" (opaque),
                          "object" (index 0 see-through) or "add" (nonzero added, modulo 256)
      block=SRC.png,X0,Y0,X1,Y1,X,Y,TURN,ZERO
                          the rectangle of SRC, turned (TURN 0, 90, 180 or 270 degrees
                          counter-clockwise, or mirrored "lr" / "tb"), is at (X, Y) with its
                          index 0 shown as ZERO
      rotated=SRC.png,X0,Y0,X1,Y1,X,Y,ANGLE,ZERO
                          the rectangle of SRC put turned by ANGLE degrees (half-pixel steps
                          with the 16.16 sine table) onto ZERO is at (X, Y), as far as its
                          bounding box goes
      scaled=SRC.png,X0,Y0,X1,Y1,X,Y,W,H,ZERO
                          the rectangle of SRC stretched (nearest neighbour, 16.16 steps) to
                          W x H is at (X, Y) with its index 0 shown as ZERO
      zoomed=SRC.png,X0,Y0,X1,Y1,X,Y,F
                          every pixel of the rectangle of SRC is an F x F square, the
                          rectangle's top-left one at (X, Y)
      text=X,Y,W,H,CODES,BASE.png
                          the characters (decimal codes joined by ":") of SCHRIFT.PIX's
                          font (assets/font8x8.txt: white 255, shadow 32, the rest
                          see-through) stretched to W x H cells, drawn onto BASE from
                          (X, Y); codes outside 32-127 leave their cell as BASE has it.
                          BASE may be a palette index instead of a shot: the cells are
                          filled with it (text on black cells or on a highlight bar).
                          text=...,BASE,INK,SHADOW: the glyphs recoloured, white to INK
                          and shadow to SHADOW (labels in a picture's own colours)
      pix=FILE.PIX        the shot's pixels equal those of a PIX file (its top-left part)
      page=ROW,TEXT       row ROW of a shot of the 80 x 25 text page shows TEXT from its
                          first column, blanks after it, in light grey (7) on black (0):
                          the font's glyphs in cells of 8 x 16, each glyph row twice
      palette=OTHER.png   the shot's palette equals another shot's
      colours=OTHER.png   every pixel shows the same colour as in another shot, each
                          through its own palette (skips the ignored rectangles)
"""
import math
import os
import struct
import sys
import zlib


def pattern(name, width, height):
    if name == "diagonal":
        return bytes(((x + 2 * y) % 255) + 1 for y in range(height) for x in range(width))
    if name == "bands":
        return bytes((y // 10) % 16 + 16 for y in range(height) for x in range(width))
    if name == "thirds":  # index 64 left of x = 100, 16 up to x = 499, 80 from x = 500
        return bytes(64 if x < 100 else 16 if x < 500 else 80 for y in range(height) for x in range(width))
    if name == "flat":  # index 200 everywhere
        return bytes([200]) * (width * height)
    if name == "dots":  # index 1 on every second pixel of every second row, 0 between
        return bytes(1 if x % 2 == 0 and y % 2 == 0 else 0 for y in range(height) for x in range(width))
    if name == "quads":  # 1 and 2 in the top half, 3 and 4 in the bottom half
        return bytes((1 if x < width // 2 else 2) + (0 if y < height // 2 else 2)
                     for y in range(height) for x in range(width))
    if name.startswith("fill"):  # fillN: every pixel N
        return bytes([int(name[4:])]) * (width * height)
    if name.startswith("split"):  # splitA:B: A left of the middle column, B from it on
        a, b = (int(v) for v in name[5:].split(":"))
        return bytes(a if x < width // 2 else b for y in range(height) for x in range(width))
    if name == "holes":  # diagonal with index 0 on every fourth pixel of every fourth row
        return bytes(0 if x % 4 == 0 and y % 4 == 0 else ((x + 2 * y) % 255) + 1
                     for y in range(height) for x in range(width))
    raise SystemExit("unknown pattern " + name)


def palette(name):
    if name == "ramp":
        return bytes((i * 3 + c) % 64 for i in range(256) for c in range(3))
    if name == "greys":
        return bytes(i % 64 for i in range(256) for c in range(3))
    if name == "quads":
        return palette("set:1=63,0,0/2=0,63,0/3=0,0,63/4=63,63,63")
    if name.startswith("set:"):
        p = bytearray(768)
        for entry in name[4:].split("/"):
            index, rgb = entry.split("=")
            p[3 * int(index):3 * int(index) + 3] = bytes(int(c) for c in rgb.split(","))
        return bytes(p)
    if name == "black7":
        ramp = bytearray(palette("ramp"))
        ramp[21:24] = bytes(3)
        return bytes(ramp)
    raise SystemExit("unknown palette " + name)


def write_pix(out, width, height, name, palette_name="ramp"):
    pixels = pattern(name, width, height)
    header = b"PIX" + bytes([2, 11]) + struct.pack("<hh", width, height) + bytes([0, 1])
    length = struct.pack("<H", len(pixels)) if (width, height) == (320, 200) else struct.pack("<i", len(pixels))
    with open(out, "wb") as f:
        f.write(header + length + pixels + palette(palette_name))


def write_pcx(out, width, height, name, palette_name="ramp"):
    pixels = pattern(name, width, height)
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])
    struct.pack_into("<HHHH", header, 4, 0, 0, width - 1, height - 1)
    header[65] = 1
    struct.pack_into("<H", header, 66, width)
    body = b"".join(bytes([0xC1, v]) for v in pixels)
    with open(out, "wb") as f:
        f.write(bytes(header) + body + b"\x0c" + bytes(c << 2 for c in palette(palette_name)))


def write_tga(out, width, height, name, palette_name="ramp"):
    header = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 256, 24, 0, 0, width, height, 8, 0x20)
    colours = palette(palette_name)
    table = b"".join(bytes([colours[3 * i + 2] << 2, colours[3 * i + 1] << 2, colours[3 * i] << 2])
                     for i in range(256))
    with open(out, "wb") as f:
        f.write(header + table + pattern(name, width, height))


def write_png(out, width, height, name, palette_name="ramp"):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    pixels = pattern(name, width, height)
    raw = b"".join(b"\0" + pixels[y * width:(y + 1) * width] for y in range(height))
    plte = bytes(c << 2 | c >> 4 for c in palette(palette_name))
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) +
                chunk(b"PLTE", plte) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_flc(out):
    def chunk(kind, body):
        return struct.pack("<IH", 6 + len(body), kind) + body

    def frame(chunks):
        body = b"".join(chunks)
        return struct.pack("<IHH8x", 16 + len(body), 0xF1FA, len(chunks)) + body

    colours = struct.pack("<H", 1) + bytes([0, 0]) + bytes(
        v for i in range(256) for v in (i, 255 - i, (2 * i) % 256))
    frames = frame([chunk(4, colours), chunk(16, bytes([3]) * 64000)]) + \
        frame([chunk(16, bytes([9]) * 64000)])
    header = bytearray(128)
    struct.pack_into("<IHHHHHHI", header, 0, 128 + len(frames), 0xAF12, 2, 320, 200, 8, 0, 10)
    struct.pack_into("<I", header, 80, 128)
    with open(out, "wb") as f:
        f.write(bytes(header) + frames)


def read_plte(path):
    data = open(path, "rb").read()
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"PLTE":
            return data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return b""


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
        if f == 0:  # the program writes every row unfiltered
            line = raw[y * (width + 1) + 1:(y + 1) * (width + 1)]
            rows.append(line)
            prev = line
            continue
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


def differences(rows, other, ignored):
    _, _, other_rows = read_png(other)
    return [(x, y) for y, row in enumerate(rows) for x, v in enumerate(row)
            if v != other_rows[y][x] and not ignored(x, y)]


def rectangle(value):
    """SRC.png,X0,Y0,X1,Y1,REST...: the rectangle's rows from SRC, and the rest."""
    src, x0, y0, x1, y1, *rest = value.split(",")
    x0, x1 = sorted((int(x0), int(x1)))
    y0, y1 = sorted((int(y0), int(y1)))
    _, _, src_rows = read_png(src)
    return [row[x0:x1 + 1] for row in src_rows[y0:y1 + 1]], rest


def turned(block, turn):
    h, w = len(block), len(block[0])
    if turn == "0": return block
    if turn == "lr": return [row[::-1] for row in block]
    if turn == "tb": return block[::-1]
    if turn == "180": return [row[::-1] for row in block[::-1]]
    if turn == "90": return [bytes(block[x][w - 1 - y] for x in range(h)) for y in range(w)]
    if turn == "270": return [bytes(block[h - 1 - x][y] for x in range(h)) for y in range(w)]
    raise SystemExit("unknown turn " + turn)


def rotated(block, angle, zero):
    """The block turned as the rotated put does it, on a background of zero."""
    sine = lambda a: int(math.sin(a * 3.14159265359 / 180) * 65536)
    s, c = sine(angle), sine(angle + 90)
    half = lambda v: -(-v // 2) if v < 0 else v // 2  # halving toward zero
    w, h = len(block[0]) - 1, len(block) - 1
    xs = [0, (w * c) >> 16, (h * s + w * c) >> 16, (h * s) >> 16]
    ys = [0, (-w * s) >> 16, (h * c - w * s) >> 16, (h * c) >> 16]
    out = [bytearray([zero]) * (max(xs) - min(xs) + 1) for _ in range(max(ys) - min(ys) + 1)]
    for i in range(2 * h + 1):
        for j in range(2 * w + 1):
            p = block[i // 2][j // 2]
            if p:
                dx = (half(i * s) + half(j * c)) >> 16
                dy = (half(i * c) - half(j * s)) >> 16
                out[dy - min(ys)][dx - min(xs)] = p
    return out


def scaled(block, w, h):
    su, sv = len(block[0]) * 65536 // w, len(block) * 65536 // h
    return [bytes(block[(r * sv) >> 16][(k * su) >> 16] for k in range(w)) for r in range(h)]


def font_glyphs():
    """SCHRIFT.PIX's 8 x 8 glyphs by character code: rows of 255 (set), 32 (shadow), 0."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "font8x8.txt")
    lines = [l.rstrip("\n") for l in open(path) if l.strip() and not l.startswith(";")]
    glyphs = {}
    for i, line in enumerate(lines):
        if line.startswith("char "):
            rows = lines[i + 1:i + 9]
            on = lambda gx, gy: 0 <= gx and 0 <= gy and rows[gy][gx] == "#"
            glyphs[int(line.split()[1])] = [
                bytes(255 if on(gx, gy) else 32 if on(gx - 1, gy) or on(gx, gy - 1) or on(gx - 1, gy - 1)
                      else 0 for gx in range(8)) for gy in range(8)]
    return glyphs


def expect(shot, checks):
    width, height, rows = read_png(shot)
    skip = []

    def ignored(x, y):
        return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in skip)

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
            name, w, h, *at = value.split(",")
            w, h = int(w), int(h)
            x0, y0 = map(int, at) if at else (0, 0)
            want = pattern(name, w, h)
            for y in range(min(h - y0, height)):
                line = want[(y0 + y) * w + x0:(y0 + y + 1) * w][:width]
                bad = [x for x in range(len(line)) if rows[y][x] != line[x] and not ignored(x, y)]
                assert not bad, "%s: row %d differs from %s at x = %d" % (shot, y, name, bad[0])
        elif key == "uniform":
            index = int(value)
            for y, row in enumerate(rows):
                bad = [x for x in range(width) if row[x] != index and not ignored(x, y)]
                assert not bad, "%s: row %d is not all %d" % (shot, y, index)
        elif key == "colour":
            index, *rgb = map(int, value.split(","))
            got = tuple(read_plte(shot)[3 * index:3 * index + 3])
            want = tuple((c << 2) | (c >> 4) for c in rgb)
            assert got == want, "%s: palette entry %d is %s, expected %s" % (shot, index, got, want)
        elif key == "same":
            bad = differences(rows, value, ignored)
            assert not bad, "%s differs from %s at %s" % (shot, value, bad[:5])
        elif key == "ignore":
            skip.append(tuple(map(int, value.split(","))))
        elif key == "rect":
            x0, y0, x1, y1, index = map(int, value.split(","))
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    assert rows[y][x] == index, "%s: pixel (%d,%d) is %d, expected %d" % (
                        shot, x, y, rows[y][x], index)
        elif key == "differ":
            other, n = value.split(",")
            got = len(differences(rows, other, ignored))
            ok = got >= int(n[:-1]) if n.endswith("+") else got == int(n)
            assert ok, "%s: %d pixels differ from %s, expected %s" % (shot, got, other, n)
        elif key == "none_inside":
            cx, cy, rx, ry, index = map(int, value.split(","))
            bad = [(x, y) for y in range(max(0, cy - ry), min(height, cy + ry + 1))
                   for x in range(max(0, cx - rx), min(width, cx + rx + 1))
                   if ((abs(x - cx) + 1) / rx) ** 2 + ((abs(y - cy) + 1) / ry) ** 2 <= 1
                   and rows[y][x] == index and not ignored(x, y)]
            assert not bad, "%s: %d pixels inside the ellipse are %d, first %s" % (shot, len(bad), index, bad[:5])
        elif key == "recoloured":
            other, old, new = value.split(",")
            old, new = int(old), int(new)
            _, _, other_rows = read_png(other)
            bad = [(x, y) for y, row in enumerate(rows) for x, v in enumerate(row)
                   if not ignored(x, y) and v != (new if other_rows[y][x] == old else other_rows[y][x])]
            assert not bad, "%s: %d pixels are not %s with %d as %d, first %s" % (
                shot, len(bad), other, old, new, bad[:5])
        elif key == "within":
            *box, other = value.split(",")
            x0, y0, x1, y1 = map(int, box)
            bad = [(x, y) for x, y in differences(rows, other, ignored)
                   if not (x0 <= x <= x1 and y0 <= y <= y1)]
            assert not bad, "%s: pixels outside the rectangle differ from %s: %s" % (shot, other, bad[:5])
        elif key == "paste":
            src, x0, y0, x1, y1, base, x, y, mode = value.split(",")
            x0, x1 = sorted((int(x0), int(x1)))
            y0, y1 = sorted((int(y0), int(y1)))
            x, y = int(x), int(y)
            _, _, src_rows = read_png(src)
            _, _, base_rows = read_png(base)
            for sy in range(y0, y1 + 1):
                for sx in range(x0, x1 + 1):
                    tx, ty = x + sx - x0, y + sy - y0
                    if not (0 <= tx < width and 0 <= ty < height):
                        continue
                    p, under = src_rows[sy][sx], base_rows[ty][tx]
                    want = p if mode == "block" else under if p == 0 else p if mode == "object" \
                        else (under + p) % 256
                    assert rows[ty][tx] == want, "%s: pixel (%d,%d) is %d, expected %d" % (
                        shot, tx, ty, rows[ty][tx], want)
        elif key in ("block", "scaled", "rotated"):
            block, rest = rectangle(value)
            x, y, zero = int(rest[0]), int(rest[1]), int(rest[-1])
            want = turned(block, rest[2]) if key == "block" else \
                scaled(block, int(rest[2]), int(rest[3])) if key == "scaled" else \
                rotated(block, int(rest[2]), zero)
            for r, line in enumerate(want):
                for k, p in enumerate(line):
                    got, p = rows[y + r][x + k], p or zero
                    assert got == p, "%s: pixel (%d,%d) is %d, expected %d" % (shot, x + k, y + r, got, p)
        elif key == "zoomed":
            block, rest = rectangle(value)
            x, y, f = map(int, rest)
            for r, line in enumerate(block):
                for k, p in enumerate(line):
                    for dy in range(f):
                        for dx in range(f):
                            tx, ty = x + f * k + dx, y + f * r + dy
                            got = rows[ty][tx]
                            assert got == p, "%s: pixel (%d,%d) is %d, expected %d" % (shot, tx, ty, got, p)
        elif key == "text":
            x, y, w, h, codes, base, *inks = value.split(",")
            x, y, w, h = int(x), int(y), int(w), int(h)
            codes = [int(c) for c in codes.split(":")]
            base_rows = [bytes([int(base)]) * width] * height if base.isdigit() else read_png(base)[2]
            ink = {255: int(inks[0]), 32: int(inks[1])} if inks else {}
            glyphs = font_glyphs()
            for i, code in enumerate(codes):
                cell = scaled(glyphs[code], w, h) if 32 <= code <= 127 else [bytes(w)] * h
                for r, line in enumerate(cell):
                    for k, p in enumerate(line):
                        tx, ty = x + i * w + k, y + r
                        want = ink.get(p, p) or base_rows[ty][tx]
                        assert rows[ty][tx] == want, "%s: pixel (%d,%d) is %d, expected %d" % (
                            shot, tx, ty, rows[ty][tx], want)
        elif key == "pix":
            from pixfile import read_pix  # pixfile imports this file's patterns
            w, h, pixels, _ = read_pix(value)
            bad = [(x, y) for y in range(min(h, height)) for x in range(min(w, width))
                   if rows[y][x] != pixels[y * w + x] and not ignored(x, y)]
            assert not bad, "%s: %d pixels differ from %s, first %s" % (shot, len(bad), value, bad[:5])
        elif key == "page":
            row, text = value.split(",", 1)
            row = int(row)
            glyphs = font_glyphs()
            for column in range(80):
                code = ord(text[column]) if column < len(text) else 32
                for gy in range(16):
                    for gx in range(8):
                        tx, ty = 8 * column + gx, 16 * row + gy
                        want = 7 if glyphs[code][gy // 2][gx] == 255 else 0
                        assert rows[ty][tx] == want, "%s: text page row %d, column %d (%r) differs at (%d,%d)" % (
                            shot, row, column, chr(code), tx, ty)
        elif key == "palette":
            mine, theirs = read_plte(shot), read_plte(value)
            bad = sorted({i // 3 for i in range(len(mine)) if mine[i] != theirs[i]})
            assert not bad, "%s: palette differs from %s at entry %s" % (shot, value, bad[:5])
        elif key == "colours":
            mine, theirs = read_plte(shot), read_plte(value)
            mine = [mine[3 * i:3 * i + 3] for i in range(len(mine) // 3)]
            theirs = [theirs[3 * i:3 * i + 3] for i in range(len(theirs) // 3)]
            _, _, other_rows = read_png(value)
            bad = [(x, y) for y, row in enumerate(rows) for x, v in enumerate(row)
                   if mine[v] != theirs[other_rows[y][x]] and not ignored(x, y)]
            assert not bad, "%s: colours differ from %s at %s" % (shot, value, bad[:5])
        else:
            raise SystemExit("unknown check " + check)


if __name__ == "__main__":
    if sys.argv[1] == "pix":
        write_pix(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), *sys.argv[5:7])
    elif sys.argv[1] in ("pcx", "tga", "png"):
        writer = {"pcx": write_pcx, "tga": write_tga, "png": write_png}[sys.argv[1]]
        writer(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), *sys.argv[5:7])
    elif sys.argv[1] == "flc":
        write_flc(sys.argv[2])
    elif sys.argv[1] == "expect":
        try:
            expect(sys.argv[2], sys.argv[3:])
        except AssertionError as e:
            print("FAIL:", e)
            sys.exit(1)
    else:
        raise SystemExit(__doc__)
