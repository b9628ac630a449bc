#!/usr/bin/env python3
"""The colours of a printed picture against those shown on the screen, both taken as sRGB.

    colour_distance.py PRINTED.ppm SCREEN.ppm LIMIT

Every colour that covers at least 5 % of the printed crop must have a colour covering at least
1 % of the screen's crop within LIMIT (CIE 1976 delta E, Lab under D50 as the profiles meet).
Prints each with its distance; exits 1 when one is farther.
"""
import sys
from collections import Counter
def ppm(path):
    data = open(path, 'rb').read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b'P6' and parts[3] == b'255', path
    w, h, px = int(parts[1]), int(parts[2]), parts[4]
    return Counter(tuple(px[i:i + 3]) for i in range(0, 3 * w * h, 3)), w * h
def lab(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(float(c)) for c in rgb)
    # sRGB to XYZ under D50 (the profile connection space: Bradford-adapted primaries).
    x = 0.4360747 * r + 0.3850649 * g + 0.1430804 * b
    y = 0.2225045 * r + 0.7168786 * g + 0.0606169 * b
    z = 0.0139322 * r + 0.0971045 * g + 0.7141733 * b
    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x / 0.9642), f(y / 1.0), f(z / 0.8249)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)
def main(printed, screen, limit):
    p, pn = ppm(printed)
    s, sn = ppm(screen)
    shown = [c for c, k in s.items() if k >= 0.01 * sn]
    worst = 0
    for c, k in p.most_common():
        if k < 0.05 * pn:
            break
        lc = lab(c)
        d = min(sum((a - b) ** 2 for a, b in zip(lc, lab(sc))) ** 0.5 for sc in shown)
        print('printed %s (%.0f %%): nearest on screen at delta E %.2f' % (c, 100 * k / pn, d))
        worst = max(worst, d)
    sys.exit(0 if worst <= limit else 1)
if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))
