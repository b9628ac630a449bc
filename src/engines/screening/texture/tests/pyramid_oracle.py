#!/usr/bin/env python3
"""The structure transformer's pyramid, written from its formulas with numpy integers.

  pyramid.py SIDE A MODE FILTER EDGE1 EDGE2 FLAGS MASK OUT TILE [JOIN1 [JOIN2]]
Buffers are raw int32 files of (side + 2 * 2^L)^2 values; FLAGS is a string of 0 and 1 by
level. The kernel's taps are 5 - 10a, 5, 20a scaled by 20; every tap's product is truncated
toward zero, every sum divided by 20 truncating; beyond an edge the edge sample counts.
"""
import sys

import numpy as np


def geometry(s):
    levels, x = 0, s
    while x > 2:
        x = (x - 1) // 2 + 1
        levels += 1
    border = 1 << levels
    sides = [s + 2 * border]
    for _ in range(levels):
        sides.append((sides[-1] - 1) // 2 + 1)
    return levels, border, sides


def taps(a):
    return np.array([5.0 - 10.0 * a, 5.0, 20.0 * a, 5.0, 5.0 - 10.0 * a])


def div20(s):
    return np.trunc(s / 20.0).astype(np.int64)


def reduce_1d(x, k):  # along the last axis
    n = x.shape[-1]
    m = (n - 1) // 2 + 1
    out = np.zeros(x.shape[:-1] + (m,), dtype=np.int64)
    for t in range(5):
        idx = np.clip(2 * np.arange(m) + t - 2, 0, n - 1)
        out += np.trunc(k[t] * x[..., idx].astype(np.float64)).astype(np.int64)
    return div20(out)


def expand_1d(x, k, n):
    m = x.shape[-1]
    out = np.zeros(x.shape[:-1] + (n,), dtype=np.int64)
    xs = np.arange(n)
    for t in range(5):
        d = xs - (t - 2)
        even = d % 2 == 0
        idx = np.clip(d // 2, 0, m - 1)
        term = np.trunc(2.0 * k[t] * x[..., idx].astype(np.float64)).astype(np.int64)
        out += np.where(even, term, 0)
    return div20(out)


def reduce2(a, k):
    return reduce_1d(reduce_1d(a, k).T, k).T


def expand2(a, k, n):
    return expand_1d(expand_1d(a, k, n).T, k, n).T


def cross_fade(level, join, lvl, border, edge):
    if edge < 0 or edge > 3:
        return level
    side = level.shape[0]
    off = border >> lvl
    width = 2 if lvl <= 7 else 1
    level = level.copy()
    for kk in range(width, 0, -1):
        band = off + (width - kk)
        if band >= side:
            continue
        w = kk * (0.4 / width)
        if edge == 0:
            sl = (band, slice(None))
        elif edge == 1:
            sl = (side - 1 - band, slice(None))
        elif edge == 2:
            sl = (slice(None), band)
        else:
            sl = (slice(None), side - 1 - band)
        level[sl] = np.trunc((1.0 - w) * level[sl] + w * join[sl]).astype(np.int64)
    return level


def run_pass(buf, role, o, state):
    levels, border, sides, k = o["levels"], o["border"], o["sides"], o["k"]
    a = [buf & o["mask"]]
    for lvl in range(levels):
        a.append(reduce2(a[-1], k))
    if o["mode"] == 1:
        if role == 0:
            state["topA"] = a[levels].copy()
        if role == 1:
            state["topB"] = a[levels].copy()
        if role == 2:
            a[levels] = cross_fade(a[levels], state["topA"], levels, border, o["edge1"])
            if o["second"]:
                a[levels] = cross_fade(a[levels], state["topB"], levels, border, o["edge2"])
    b = [None] * (levels + 1)
    b[levels] = a[levels].copy()
    for lvl in range(levels - 1, -1, -1):
        b[lvl] = a[lvl] - expand2(a[lvl + 1], k, sides[lvl])
    for lvl in range(levels + 1):
        flagged = lvl < len(o["flags"]) and o["flags"][lvl] == "1"
        if o["mode"] == 0 and flagged:
            b[lvl] = np.trunc(b[lvl] * ((255 - o["filter"]) / 255.0)).astype(np.int64)
        elif o["mode"] == 1 and role == 2 and flagged:
            b[lvl] = cross_fade(b[lvl], state["join1"][lvl], lvl, border, o["edge1"])
            if o["second"]:
                b[lvl] = cross_fade(b[lvl], state["join2"][lvl], lvl, border, o["edge2"])
    if o["mode"] == 1 and role == 0:
        state["join1"] = [x.copy() for x in b]
    if o["mode"] == 1 and role == 1:
        state["join2"] = [x.copy() for x in b]
    r = b[levels].copy()
    for lvl in range(levels - 1, -1, -1):
        r = expand2(r, k, sides[lvl]) + b[lvl]
    return r


def main(argv):
    side, a, mode, filt, e1, e2, flags, mask, out = argv[:9]
    bufs = argv[9:]
    levels, border, sides = geometry(int(side))
    s0 = sides[0]
    o = dict(levels=levels, border=border, sides=sides, k=taps(float(a)), mode=int(mode), filter=int(filt),
             edge1=int(e1), edge2=int(e2), flags=flags, mask=int(mask), second=len(bufs) > 2)
    load = [np.fromfile(p, dtype=np.int32).astype(np.int64).reshape(s0, s0) for p in bufs]
    state = {}
    if o["mode"] == 1:
        run_pass(load[1], 0, o, state)
        if o["second"]:
            run_pass(load[2], 1, o, state)
    result = run_pass(load[0], 2, o, state)
    np.clip(result, 0, 255).astype(np.int32).tofile(out)


if __name__ == "__main__":
    main(sys.argv[1:])
