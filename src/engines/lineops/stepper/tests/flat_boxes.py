#!/usr/bin/env python3
"""Box splitting of a 24-bit histogram, written over numpy arrays: reads "colour count" lines
(colour = red << 16 | green << 8 | blue) on standard input and prints the chosen colours, one
a line, for the box count given as the argument. Boxes are shrunk to planes holding counts;
the box of the largest count-weighted squared error (first of equals) with some extent is
split at half its widest extent (green before red on a tie, blue only when strictly widest);
up to 51 boxes a box is represented by its most frequent colour, then by its centre."""
import sys

import numpy

n = int(sys.argv[1])
hist = numpy.zeros((256, 256, 256), dtype=numpy.int64)  # [red, green, blue]
for line in sys.stdin:
    colour, count = (int(v) for v in line.split())
    hist[colour >> 16, (colour >> 8) & 255, colour & 255] = max(count, 0)


def view(box):
    (r0, r1), (g0, g1), (b0, b1) = box["r"], box["g"], box["b"]
    return hist[r0:r1 + 1, g0:g1 + 1, b0:b1 + 1]


def shrink_and_represent(box, box_count):
    for axis, key in ((0, "r"), (1, "g"), (2, "b")):
        lo, hi = box[key]
        planes = view(box).sum(axis=tuple(a for a in range(3) if a != axis))
        filled = numpy.nonzero(planes)[0]
        if len(filled):
            lo, hi = lo + filled[0], lo + filled[-1]
        else:
            lo = hi
        box[key] = (int(lo), int(hi))
    v = view(box)
    if box_count <= 50:
        if v.max() > 0:
            r, g, b = numpy.unravel_index(numpy.argmax(v), v.shape)
            rep = (box["r"][0] + r, box["g"][0] + g, box["b"][0] + b)
        else:
            rep = (0, 0, 0)
    else:
        rep = tuple(int((box[k][0] + box[k][1]) * 0.5) for k in "rgb")
    box["colour"] = int(rep[0]) << 16 | int(rep[1]) << 8 | int(rep[2])
    rr, gg, bb = numpy.meshgrid(*(numpy.arange(box[k][0], box[k][1] + 1) for k in "rgb"), indexing="ij")
    box["error"] = int((v * ((rr - rep[0]) ** 2 + (gg - rep[1]) ** 2 + (bb - rep[2]) ** 2)).sum())


boxes = [{"r": (0, 255), "g": (0, 255), "b": (0, 255)}]
shrink_and_represent(boxes[0], 1)
while len(boxes) < n:
    candidates = [i for i, b in enumerate(boxes) if any(b[k][1] > b[k][0] for k in "rgb") and b["error"] > 0]
    if not candidates:
        break
    i = max(candidates, key=lambda j: (boxes[j]["error"], -j))
    box = boxes[i]
    e = {k: box[k][1] - box[k][0] for k in "rgb"}
    key = "b" if e["g"] < e["b"] and e["r"] < e["b"] else ("g" if e["g"] >= e["r"] else "r")
    lo, hi = box[key]
    new = dict(box)
    box[key] = (lo, lo + e[key] // 2)
    new[key] = (lo + e[key] // 2 + 1, hi)
    count = len(boxes)
    shrink_and_represent(box, count)
    shrink_and_represent(new, count)
    boxes.append(new)

colours = [b["colour"] for b in boxes]
colours.sort(key=lambda c: (c & 255) + ((c >> 8) & 255) + (c >> 16))
print("\n".join(str(c) for c in colours))
