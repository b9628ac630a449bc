#!/usr/bin/env python3
"""A line of the design against its model in a screenshot of the design window: a view pixel is
the line's when its centre, taken back into the design, lies inside the line's stroke (a
rectangle of the pen's width with flat caps). The design's white area locates the origin. A
pixel may differ only on the model's outline, at most one for each outline pixel.

Arguments: the screenshot, x1 y1 x2 y2 and the pen width in millimetres, the design's pixels per
millimetre and the view's zoom; for a design whose copies fill the view, the view position of its
lower left corner (x, y from the top)."""
import math
import subprocess
import sys


def read(path):
    out = subprocess.check_output(["convert", path, "-depth", "8", "rgb:-"])
    size = subprocess.check_output(["identify", "-format", "%w %h", path]).decode().split()
    return int(size[0]), int(size[1]), out


def main():
    path = sys.argv[1]
    x1, y1, x2, y2, width, res, zoom = map(float, sys.argv[2:9])
    w, h, data = read(path)
    white = lambda c, r: data[3 * (r * w + c):3 * (r * w + c) + 3] == b"\xff\xff\xff"
    # The design's white area inside the view (left of the docked bars, below the ruler).
    view = range(22, 690), range(72, h - 2)
    cols = [c for c in view[0] if any(white(c, r) for r in view[1][::7])]
    rows = [r for r in view[1] if any(white(c, r) for c in view[0][::7])]
    left, right, top, bottom = min(cols), max(cols), min(rows), max(rows)
    # A design that repeats fills the view: its lower left corner is given.
    if len(sys.argv) > 10:
        left, bottom = int(sys.argv[9]), int(sys.argv[10])
    scale = res * zoom  # view pixels per millimetre
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length

    def inside(c, r):
        x = (c - left + 0.5) / scale
        y = (bottom - r + 0.5) / scale
        along = (x - x1) * ux + (y - y1) * uy
        across = -(x - x1) * uy + (y - y1) * ux
        return 0 <= along <= length and abs(across) <= width / 2

    model = {(c, r): inside(c, r) for c in range(left, right + 1) for r in range(top, bottom + 1)}
    outline = differing = off = covered = 0
    for (c, r), v in model.items():
        edge = any(model.get((c + i, r + j), v) != v for i in (-1, 0, 1) for j in (-1, 0, 1))
        outline += edge
        shown = not white(c, r)
        covered += v
        if shown != v:
            differing += 1
            off += not edge
    print(f"{path}: model {covered} pixels, differing {differing}, off the outline {off}, outline {outline}")
    sys.exit(0 if covered > 0 and off == 0 and differing <= outline // 2 else 1)


main()
