#!/usr/bin/python3
"""Writes TEST.MOD, the info screen's music: a 4-channel, 31-instrument
ProTracker module ("M.K.") with four synthesized samples (bass, lead, drum,
hi-hat) and four patterns over the chords Am, F, C, G.

  /usr/bin/python3 tools/assets/make_test_mod.py assets/test.mod
"""
import math
import struct
import sys

# ProTracker periods of octaves 1-3, C first.
PERIODS = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
           428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
           214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]
NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def period(name):
    """'A-2' style: note, octave 1-3."""
    note, octave = name[:-1].rstrip("-"), int(name[-1])
    return PERIODS[(octave - 1) * 12 + NOTE_NAMES.index(note)]


def signed(values):
    return bytes(max(-128, min(127, int(round(v)))) & 0xFF for v in values)


def bass():  # two cycles of a soft-edged square, looped
    cycle = [100 * math.tanh(4 * math.sin(2 * math.pi * i / 32)) for i in range(32)]
    return signed(cycle * 2), 0, 32  # data, loop start and loop length in words


def lead():  # one cycle of a bright triangle plus its octave, looped
    def tri(x):
        x %= 1.0
        return 4 * x - 1 if x < 0.5 else 3 - 4 * x
    cycle = [70 * tri(i / 32) + 30 * math.sin(4 * math.pi * i / 32) for i in range(32)]
    return signed(cycle), 0, 16


def drum():  # a sine falling in pitch and dying away
    out, phase = [], 0.0
    for i in range(2400):
        phase += 2 * math.pi * (180 - 140 * min(i / 1200, 1)) / 8287
        out.append(120 * math.exp(-i / 700) * math.sin(phase))
    return signed(out), 0, 1


def hihat():  # short noise burst from a fixed generator
    out, seed = [], 12345
    for i in range(900):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(((seed >> 16) % 256 - 128) * math.exp(-i / 150))
    return signed(out), 0, 1


SAMPLES = [("bass", bass(), 48), ("lead", lead(), 40), ("drum", drum(), 64), ("hihat", hihat(), 32)]

CHORDS = [("A-1", ["A-2", "C-3", "E-3", "C-3"]), ("F-1", ["F-2", "A-2", "C-3", "A-2"]),
          ("C-2", ["G-2", "C-3", "E-3", "G-3"]), ("G-1", ["G-2", "B-2", "D-3", "B-2"])]
MELODY_STEPS = [0, 1, 2, 3, 2, 1, 2, 3]


def cell(sample=0, per=0, effect=0, param=0):
    return bytes([(sample & 0xF0) | (per >> 8), per & 0xFF, ((sample & 0x0F) << 4) | effect, param])


def pattern(chord_index):
    root, tones = CHORDS[chord_index]
    rows = []
    for row in range(64):
        bass_cell = cell(1, period(root)) if row % 8 == 0 else \
            cell(1, period(root[0] + root[1] + "2")) if row % 8 == 4 else cell()
        if row % 4 == 0:
            tone = tones[MELODY_STEPS[(row // 4 + chord_index) % 8]]
            lead_cell = cell(2, period(tone))
        elif row % 4 == 2:
            lead_cell = cell(0, 0, 0xC, 20)  # softer on the off-beat
        else:
            lead_cell = cell()
        drum_cell = cell(3, period("C-2")) if row % 16 in (0, 10) else \
            cell(3, period("G-2"), 0xC, 40) if row % 16 == 8 else cell()
        hat_cell = cell(4, period("C-3")) if row % 2 == 1 else cell()
        rows.append(bass_cell + lead_cell + drum_cell + hat_cell)
    return b"".join(rows)


def module():
    head = b"pixorra test".ljust(20, b"\0")
    for i in range(31):
        if i < len(SAMPLES):
            name, (data, loop_start, loop_length), volume = SAMPLES[i]
            head += name.encode().ljust(22, b"\0")
            head += struct.pack(">HBBHH", len(data) // 2, 0, volume, loop_start, loop_length)
        else:
            head += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    order = [0, 1, 2, 3, 0, 1, 2, 3]
    head += bytes([len(order), 127]) + bytes(order).ljust(128, b"\0") + b"M.K."
    body = b"".join(pattern(p) for p in range(4))
    samples = b"".join(data for _, (data, _, _), _ in SAMPLES)
    return head + body + samples


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_test_mod.py OUT")
    with open(sys.argv[1], "wb") as f:
        f.write(module())
