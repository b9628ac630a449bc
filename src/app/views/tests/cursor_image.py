#!/usr/bin/env python3
"""Writes the X server's current cursor image as a PPM on black (its premultiplied colours).

Usage: cursor_image.py OUT.ppm  (DISPLAY names the server)
"""
import ctypes
import ctypes.util
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    fixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    fixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no display")
    image = fixes.XFixesGetCursorImage(display)
    if not image:
        sys.exit("no cursor image")
    c = image.contents
    if c.width == 0 or c.height == 0 or c.width > 256 or c.height > 256:
        sys.exit("cursor of %d x %d" % (c.width, c.height))
    rgb = bytearray()
    for i in range(c.width * c.height):
        argb = c.pixels[i] & 0xFFFFFFFF
        rgb += bytes(((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF))
    with open(sys.argv[1], "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (c.width, c.height))
        out.write(rgb)
    print("%d %d %d %d" % (c.width, c.height, c.xhot, c.yhot))


if __name__ == "__main__":
    main()
