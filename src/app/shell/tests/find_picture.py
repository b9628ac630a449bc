#!/usr/bin/env python3
"""Finds a picture (binary PPM) in a screenshot (PNG, read through pngtopam) and tells how
far it differs there: "found at X,Y: N of M pixels more than T levels off (largest D)".
Exit 0 when at most 0.5 % of the pixels are more than T levels off, 1 otherwise."""
import subprocess
import sys

import numpy


def ppm(data):
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    at += 1
    return numpy.frombuffer(data[at:at + width * height * 3], numpy.uint8).reshape(height, width, 3).astype(int)


def main():
    screen = ppm(subprocess.run(["pngtopam", sys.argv[1]], check=True, capture_output=True).stdout)
    picture = ppm(open(sys.argv[2], "rb").read())
    levels = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    h, w = picture.shape[:2]
    best = None
    # Candidates: where the screen holds the picture's first pixel and its row's last one.
    near = numpy.abs(screen - picture[0, 0]).max(axis=2) <= levels
    for y, x in zip(*numpy.nonzero(near)):
        if y + h > screen.shape[0] or x + w > screen.shape[1]:
            continue
        if numpy.abs(screen[y, x + w - 1] - picture[0, w - 1]).max() > levels:
            continue
        off = numpy.abs(screen[y:y + h, x:x + w] - picture).max(axis=2)
        bad = int((off > levels).sum())
        if best is None or bad < best[0]:
            best = (bad, x, y, int(off.max()))
            if bad == 0:
                break
    if best is None:
        print("not found: no place holds the picture's corners")
        return 1
    bad, x, y, largest = best
    verdict = "found" if bad <= w * h // 200 else "differs"
    print(f"{verdict} at {x},{y}: {bad} of {w * h} pixels more than {levels} levels off (largest {largest})")
    return 0 if verdict == "found" else 1


if __name__ == "__main__":
    sys.exit(main())
