#!/usr/bin/env python3
"""The line shader's Do over numpy arrays: one JSON case a line on standard input ({"bits",
"compressed", "length", "max", "sources": [{"pixels", "offset", "op"}]}), the destination's
pixels a line on standard output. The first source to reach a pixel writes it and marks it
(an Overwrite of expanded lines leaves it unmarked); later ones combine by the table in
unsigned 32-bit arithmetic, the result cut to the pixel width."""
import json
import sys

import numpy

WRAP = numpy.uint64(1 << 32)


def combine(op, d, s, m):
    if op == 0:
        return ((d + s) % WRAP) >> numpy.uint64(1)
    if op == 1:
        return numpy.where(s == 0, d, numpy.where(d > s, (d - numpy.minimum(d, s)) // numpy.uint64(2), 0))
    if op == 2:
        return ((d * s) % WRAP) // numpy.uint64(m)
    if op == 3:
        return numpy.maximum(d, s)
    if op == 4:
        return numpy.minimum(d, s)
    return s


for line in sys.stdin:
    case = json.loads(line)
    mask = numpy.uint64((1 << case["bits"]) - 1)
    length = case["length"]
    dst = numpy.zeros(length, dtype=numpy.uint64)
    marks = numpy.zeros(length, dtype=bool)
    for src in case["sources"]:
        pixels = numpy.array(src["pixels"], dtype=numpy.uint64)
        positions = src["offset"] + numpy.arange(len(pixels), dtype=numpy.int64)
        inside = (positions >= 0) & (positions < length)
        p, s = positions[inside], pixels[inside]
        first = ~marks[p]
        dst[p] = numpy.where(first, s, combine(src["op"], dst[p], s, case["max"])) & mask
        if case["compressed"] or src["op"] != 5:
            marks[p] = True
    print(" ".join(str(int(v)) for v in dst))
