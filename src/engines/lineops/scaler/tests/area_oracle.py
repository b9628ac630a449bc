#!/usr/bin/env python3
"""Area means of a block over numpy arrays of exact fractions: one JSON case a line on standard
input ({"rows": [[...]], "lower", "upper", "left": [...], "right": [...], "start", "bits"}), the
destination pixels a line on standard output. A cell's weight is the length of its overlap
with the edges on each axis; the mean of the covered area is truncated and clamped (8-bit to
255, 16-bit to 4095, each channel of a 32-bit colour to 255); no covered area gives 0."""
import json
import math
import sys
from fractions import Fraction

import numpy


def weights(lo, hi, cells):
    lo, hi = Fraction(lo), Fraction(hi)
    w = numpy.array([max(Fraction(0), min(hi, c + 1) - max(lo, Fraction(c))) for c in cells], dtype=object)
    return w


for line in sys.stdin:
    case = json.loads(line)
    rows = numpy.array(case["rows"], dtype=numpy.int64)
    first_row = math.floor(case["lower"])
    wy = weights(case["lower"] - first_row, case["upper"] - first_row, range(rows.shape[0]))
    full = 4095 if case["bits"] == 16 else 255
    channels = [rows] if case["bits"] != 32 else [(rows >> s) & 255 for s in (16, 8, 0)]
    out = []
    for left, right in zip(case["left"], case["right"]):
        wx = weights(left + case["start"], right + case["start"], range(rows.shape[1]))
        area = numpy.outer(wy, wx)
        total = area.sum()
        values = []
        for c in channels:
            m = (area * c.astype(object)).sum() / total if total > 0 else Fraction(0)
            values.append(min(full, max(0, math.floor(m))))
        out.append(values[0] if len(values) == 1 else values[0] << 16 | values[1] << 8 | values[2])
    print(" ".join(str(v) for v in out))
