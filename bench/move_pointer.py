#!/usr/bin/env python3
"""Moves the X pointer round a circle at a fixed rate, as a hand would,
through the XTEST extension (the moves reach the window as real motion).
usage: move_pointer.py RATE_HZ SECONDS CENTRE_X CENTRE_Y RADIUS"""
import ctypes
import ctypes.util
import math
import sys
import time

rate, seconds = float(sys.argv[1]), float(sys.argv[2])
cx, cy, radius = (int(v) for v in sys.argv[3:6])
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("move_pointer: no display")
start = time.monotonic()
step = 0
while True:
    due = start + step / rate
    if due - start >= seconds:
        break
    time.sleep(max(0.0, due - time.monotonic()))
    angle = step * 0.35  # about 18 steps a turn: every move lands on other pixels
    xtst.XTestFakeMotionEvent(display, -1, int(cx + radius * math.cos(angle)),
                              int(cy + radius * math.sin(angle)), 0)
    x11.XFlush(display)
    step += 1
