#!/usr/bin/env python3
"""Writes the battle layer's own animation sheets into a staged `default` folder.

- animation/touch-animation.plist (+ .png): the tap signal, `yes-0`, `yes-1` (a green tick where
  the hero can go) and `no-0`, `no-1` (a red cross where it cannot); the second frame of each
  is drawn a little larger, so the two-frame loop pulses.
- animation/selArray-animation.plist (+ .png): the selection marker over a picked enemy,
  `selArray-0`..`selArray-3`, a yellow ring with a notch that turns a quarter per frame.

Usage: gen_battle_art.py <staged default folder>
"""
import math
import os
import sys

import qxart

GREEN = (40, 200, 70, 255)
RED = (220, 40, 40, 255)
YELLOW = (250, 220, 40, 255)
OUTLINE = (20, 20, 20, 255)


def tick(size, grow):
    cv = qxart.Canvas(size, size)
    s = size * (0.7 + 0.15 * grow)
    x0, y0 = (size - s) / 2.0, (size - s) / 2.0
    pts = [(x0 + 0.1 * s, y0 + 0.55 * s), (x0 + 0.4 * s, y0 + 0.85 * s), (x0 + 0.9 * s, y0 + 0.15 * s)]
    for colour, t in ((OUTLINE, 9), (GREEN, 5)):
        cv.line(pts[0][0], pts[0][1], pts[1][0], pts[1][1], colour, t)
        cv.line(pts[1][0], pts[1][1], pts[2][0], pts[2][1], colour, t)
    return cv


def cross(size, grow):
    cv = qxart.Canvas(size, size)
    s = size * (0.6 + 0.15 * grow)
    a, b = (size - s) / 2.0, (size + s) / 2.0
    for colour, t in ((OUTLINE, 9), (RED, 5)):
        cv.line(a, a, b, b, colour, t)
        cv.line(a, b, b, a, colour, t)
    return cv


def marker(size, turn):
    cv = qxart.Canvas(size, size)
    c, r = size / 2.0, size / 2.0 - 4
    cv.ring(c, c, r, OUTLINE, 6)
    cv.ring(c, c, r - 1, YELLOW, 4)
    angle = math.pi / 2 * turn
    cv.disc(c + r * math.cos(angle), c - r * math.sin(angle), 5, OUTLINE)
    cv.disc(c + r * math.cos(angle), c - r * math.sin(angle), 3, YELLOW)
    return cv


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = os.path.join(sys.argv[1], "animation")
    qxart.write_sheet(folder, "touch-animation",
                      [("yes-%d.png" % i, tick(48, i)) for i in range(2)] +
                      [("no-%d.png" % i, cross(48, i)) for i in range(2)])
    qxart.write_sheet(folder, "selArray-animation", [("selArray-%d.png" % i, marker(40, i)) for i in range(4)])
    with open(os.path.join(sys.argv[1], ".battle_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
