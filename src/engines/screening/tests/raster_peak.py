#!/usr/bin/env python3
"""The strongest frequency of screened repeats: for each PGM named on the command line, one
line "kx ky ratio": the signed bin of the strongest peak of numpy.fft.fft2 (kx across the
picture's columns, ky down its rows, the mean removed) and its power over the mean power."""
import sys

import numpy


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P5":
        raise ValueError(path + ": not a binary PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = numpy.frombuffer(data, dtype=numpy.uint8, count=width * height, offset=pos + 1)
    return pixels.reshape(height, width).astype(numpy.float64)


for path in sys.argv[1:]:
    picture = read_pgm(path)
    power = numpy.abs(numpy.fft.fft2(picture - picture.mean())) ** 2
    power[0, 0] = 0
    ky, kx = numpy.unravel_index(numpy.argmax(power), power.shape)
    height, width = power.shape
    kx = kx - width if kx > width // 2 else kx
    ky = ky - height if ky > height // 2 else ky
    mean = power.sum() / (power.size - 1)
    print(kx, ky, power.max() / mean if mean > 0 else 0.0)
