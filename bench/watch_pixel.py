#!/usr/bin/env python3
"""Watches one pixel of the X screen and prints each change of its colour
with the wall-clock time it was seen (seconds since the epoch), sampling
about 1000 times a second, until SECONDS have passed or, with --changes N,
N changes were seen.
usage: watch_pixel.py X Y SECONDS [--changes N]"""
import ctypes
import ctypes.util
import sys
import time

x, y, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
limit = int(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[4] == "--changes" else None
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("watch_pixel: no display")
root = x11.XDefaultRootWindow(display)
ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2


def pixel():
    image = x11.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
    value = x11.XGetPixel(image, 0, 0)
    x11.XDestroyImage(image)
    return value & 0xFFFFFF


end = time.time() + seconds
last, changes = pixel(), 0
print("%.4f %06x" % (time.time(), last), flush=True)
while time.time() < end and (limit is None or changes < limit):
    now = pixel()
    if now != last:
        print("%.4f %06x" % (time.time(), now), flush=True)
        last, changes = now, changes + 1
    time.sleep(0.001)
