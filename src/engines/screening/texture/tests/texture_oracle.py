#!/usr/bin/env python3
"""Oracles of the texture analysis, written from its formulas.

Areas and spectra are raw little-endian files of W lines of H values, line after line.
  spectrum SRC W H DTYPE RE IM   the forward transform of an area (DTYPE u8, u16 or rgb):
                                 the centred sums literally for N <= 64, numpy.fft through
                                 D(y)[k] = (-1)^k fft(y)[k mod N] above
  edit RE IM W H MAX OUT_RE OUT_IM OP ...   one spectrum edit of the model:
       filter T C BW POS AW [T C BW POS AW ...] | threshold T | local X Y R [...] | mask MASK
  stats RE IM W H MAX            the five statistics of the displayed magnitude
  picture RE IM W H MAX OUT      the displayed magnitude as a picture (uint16)
  peaks SRC N THRESHOLD          the harmonics of an 8-bit area: centroids (picture line,
                                 pixel) of the 4-connected stains of interior picture pixels
                                 at or above the threshold, one a line
  energy SRC DST N MASK          of the bins the mask marks (but the zero frequency), the
                                 share of the source's energy the destination keeps
"""
import struct
import sys

import numpy as np

F = np.float32


def read(path, dtype, w, h):
    return np.fromfile(path, dtype=dtype).reshape(w, h)


def grey(area, dtype):
    if dtype == "rgb":
        a = area.astype(np.int64)
        return ((30 * ((a >> 16) & 255) + 59 * ((a >> 8) & 255) + 11 * (a & 255)) // 100).astype(F)
    return area.astype(F)


def centred_sums(n, reverse=False):
    b = -(int(n / -2))
    theta = F((1.0 / n) * 2 * np.pi)
    idx = np.arange(n) - b
    m = np.outer(idx, idx)
    c = np.cos(m * np.float64(theta)).astype(F)
    s = np.sin(m * np.float64(theta)).astype(F)
    return c, s


def dft_real(x, literal):
    n = x.shape[-1]
    if literal:
        c, s = centred_sums(n)
        re, im = x @ c.T, x @ s.T
    else:
        X = np.fft.fft(x.astype(np.float64), axis=-1)
        k = np.arange(n) - n // 2
        D = X[..., k % n] * ((-1.0) ** k)
        re, im = D.real, -D.imag
    return (re / n).astype(F), (im / n).astype(F)


def dft_complex(zr, zi, literal):
    n = zr.shape[-1]
    if literal:
        c, s = centred_sums(n)
        re = zr @ c.T + zi @ s.T
        im = zi @ c.T + zr @ s.T
    else:
        X = np.fft.fft(zr.astype(np.float64) + 1j * zi.astype(np.float64), axis=-1)
        k = np.arange(n) - n // 2
        sign = (-1.0) ** k
        re = (X[..., k % n] * sign).real
        im = (X[..., (-k) % n] * sign).imag
    return (re / n).astype(F), (im / n).astype(F)


def spectrum_of(area, w, h):
    literal = max(w, h) <= 64
    tr, ti = dft_real(area, literal)  # line L of the first pass
    rows_r = tr[:, ::-1].T            # row r: pixel H - 1 - r of every line
    rows_i = ti[:, ::-1].T
    return dft_complex(rows_r, rows_i, literal)


def spectrum(src, w, h, dtype, out_re, out_im):
    np_type = {"u8": np.uint8, "u16": np.uint16, "rgb": np.uint32}[dtype]
    sr, si = spectrum_of(grey(read(src, np_type, w, h), dtype), w, h)
    sr.astype(F).tofile(out_re)
    si.astype(F).tofile(out_im)


def picture_of(re, im, w, vmax):
    return magnitude(re, im, w, vmax)[::-1, :].T


def peaks(src, n, threshold):
    sr, si = spectrum_of(read(src, np.uint8, n, n).astype(F), n, n)
    pic = picture_of(sr, si, n, 255)
    inside = np.zeros_like(pic, dtype=bool)
    inside[1:-1, 1:-1] = pic[1:-1, 1:-1] >= max(threshold, 1)
    seen = np.zeros_like(inside)
    for x in range(n):
        for y in range(n):
            if not inside[x, y] or seen[x, y]:
                continue
            todo, stain = [(x, y)], []
            seen[x, y] = True
            while todo:
                p = todo.pop()
                stain.append(p)
                for q in ((p[0] - 1, p[1]), (p[0] + 1, p[1]), (p[0], p[1] - 1), (p[0], p[1] + 1)):
                    if 0 <= q[0] < n and 0 <= q[1] < n and inside[q] and not seen[q]:
                        seen[q] = True
                        todo.append(q)
            c = np.mean(np.array(stain, dtype=np.float64), axis=0)
            print(repr(float(c[0])), repr(float(c[1])))


def energy(src, dst, n, mask_path):
    before = spectrum_of(read(src, np.uint8, n, n).astype(F), n, n)
    after = spectrum_of(read(dst, np.uint8, n, n).astype(F), n, n)
    mask = read(mask_path, np.uint8, n, n)      # picture line j, pixel a
    bins = (mask.T == 1)[::-1, :]                # spectrum line n - 1 - a, pixel j
    bins[n // 2 - 1, n // 2] = False
    e = lambda s: float(np.sum(s[0][bins].astype(np.float64) ** 2 + s[1][bins].astype(np.float64) ** 2))
    print(repr(e(after) / e(before)), int(bins.sum()))


def magnitude(re, im, w, vmax):
    v = (w * np.sqrt(re.astype(np.float64) ** 2 + im.astype(np.float64) ** 2)).astype(F)
    return np.where(v >= F(vmax), vmax, np.trunc(v)).astype(np.int64)


def into_turn(a):
    two_pi = 6.283185307179586
    a = np.asarray(a, dtype=np.float64)
    return np.where(a < 0, a + two_pi * (1.0 - np.trunc(a / two_pi)),
                    np.where(a > two_pi, a - two_pi * np.trunc(a / two_pi), a))


def in_sector(angle, lo, hi):
    if lo < hi:
        return (angle > lo) & (angle < hi)
    if lo > hi:
        return (angle >= lo) | (angle <= hi)
    return np.zeros_like(angle, dtype=bool)


def filter_marks(w, h, records):
    i = np.arange(w, dtype=F)[:, None]
    j = np.arange(h, dtype=F)[None, :]
    u = (F(2) * (i + F(1)) / F(w) - F(1)) * np.ones((1, h), dtype=F)
    v = (F(2) * j / F(h) - F(1)) * np.ones((w, 1), dtype=F)
    r = np.sqrt(u * u + v * v)
    with np.errstate(divide="ignore", invalid="ignore"):
        t = np.arctan(v.astype(np.float64) / u.astype(np.float64))
    theta = np.where(u == 0, np.where(v > 0, np.pi / 2, 3 * np.pi / 2),
                     np.where(u < 0, t + np.pi, np.where(v < 0, t + 2 * np.pi, t)))
    alpha = into_turn(theta - 1.5707963705062866)
    beta = into_turn(alpha - np.pi)
    marks = np.zeros((w, h), dtype=bool)
    for (kind, c, bw, pos, aw) in records:
        c, bw, pos, aw = F(c), F(bw), F(pos), F(aw)
        lo = float(into_turn(np.float64(F(pos - aw / F(2)))))
        hi = float(into_turn(np.float64(F(pos + aw / F(2)))))
        inside = in_sector(alpha, lo, hi) | in_sector(beta, lo, hi)
        half = bw / F(2)
        clear = {0: r >= c, 2: r <= c, 1: (r <= c - half) | (r >= c + half),
                 3: (r > c - half) & (r < c + half)}.get(kind, np.zeros_like(inside))
        marks |= inside & clear
    marks[w // 2 - 1, h // 2] = False
    return marks


def local_marks(w, h, spots):
    a = np.arange(w, dtype=np.float64)[:, None]
    j = np.arange(h, dtype=np.float64)[None, :]
    marks = np.zeros((w, h), dtype=bool)
    for (x, y, radius) in spots:
        if x == 0 and y == 0:
            continue
        d = np.sqrt((2 * a / w - 1 - y) ** 2 + (2 * j / h - 1 - x) ** 2)
        marks |= (d <= radius)[::-1, :]  # picture line a is spectrum line W - 1 - a
    return marks


def edit(args):
    re_path, im_path, w, h, vmax, out_re, out_im, op = args[:8]
    w, h, vmax = int(w), int(h), int(vmax)
    re, im = read(re_path, F, w, h).copy(), read(im_path, F, w, h).copy()
    rest = args[8:]
    if op == "filter":
        recs = [(int(rest[q]), *map(float, rest[q + 1:q + 5])) for q in range(0, len(rest), 5)]
        marks = filter_marks(w, h, recs)
    elif op == "threshold":
        marks = magnitude(re, im, w, vmax) < int(rest[0])
    elif op == "local":
        marks = local_marks(w, h, [tuple(map(float, rest[q:q + 3])) for q in range(0, len(rest), 3)])
    elif op == "mask":
        mask = read(rest[0], np.uint8, h, w)   # mask line j, pixel a
        marks = (mask.T == 1)[::-1, :]         # spectrum line W - 1 - a, pixel j
    else:
        sys.exit("unknown edit " + op)
    re[marks] = 0
    im[marks] = 0
    re.tofile(out_re)
    im.tofile(out_im)


def stats(args):
    re_path, im_path, w, h, vmax = args
    w, h, vmax = int(w), int(h), int(vmax)
    v = magnitude(read(re_path, F, w, h), read(im_path, F, w, h), w, vmax)
    mean = v.sum() / (w * h)
    mad = np.abs(np.trunc(v - mean)).sum() / (w * h)
    print(repr(float(mean)), repr(float(mad)), repr(float(np.sqrt(mad))), int(v.min()), int(v.max()))


def picture(args):
    re_path, im_path, w, h, vmax, out = args
    w, h, vmax = int(w), int(h), int(vmax)
    v = magnitude(read(re_path, F, w, h), read(im_path, F, w, h), w, vmax)
    # picture line j, pixel i shows spectrum line W - 1 - i, pixel j
    v[::-1, :].T.astype(np.uint16).tofile(out)


if __name__ == "__main__":
    cmd, rest = sys.argv[1], sys.argv[2:]
    if cmd == "spectrum":
        spectrum(rest[0], int(rest[1]), int(rest[2]), rest[3], rest[4], rest[5])
    elif cmd == "edit":
        edit(rest)
    elif cmd == "stats":
        stats(rest)
    elif cmd == "picture":
        picture(rest)
    elif cmd == "peaks":
        peaks(rest[0], int(rest[1]), int(rest[2]))
    elif cmd == "energy":
        energy(rest[0], rest[1], int(rest[2]), rest[3])
    else:
        sys.exit("unknown command " + cmd)
