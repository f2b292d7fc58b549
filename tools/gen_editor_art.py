#!/usr/bin/env python3
"""Writes the level editors' placeholder pictures into a staged `default` folder.

- alertBtn.png (171 x 69 exactly: the first editor's hit boxes assume it), the first editor's
  button: an amber rounded plate left blank for the label the editor puts on it;
- equip_adorn.png (91 x 92), the first editor's enemy tile and barrier-view button: a slate frame
  with a lighter inside;
- equip_horse.png (91 x 92), the second editor's monster frame, tower and button: a green
  hexagon;
- enemy0.png .. enemy17.png (64 x 64), one colour and number per enemy type ("E0" .. "E17");
- editor_test.png (1 x 1, transparent), the point-sized holder picture;
- lb_focusMark.png (70 x 70), the wave editor's field mark: a yellow ring;
- image/hl_typeBtn.png and image/hl_typeBtn_s.png (160 x 60), the second editor's buttons as
  files (blue and teal plates; the mirror step copies them to their bare names).

Usage: gen_editor_art.py <staged default folder>
"""
import os
import sys

import qxart

ENEMY_TYPES = 18


def blank_plate(w, h, colour, shape="round"):
    return qxart.label_tile("plate", w, h, label="", colour=colour, shape=shape, border=3)


def tile(w, h, edge, fill):
    cv = qxart.Canvas(w, h, edge)
    return cv.rect(5, 5, w - 10, h - 10, fill)


def focus_mark(size):
    cv = qxart.Canvas(size, size)
    c = size / 2.0
    cv.ring(c, c, c - 2, (40, 30, 0, 255), 6)
    cv.ring(c, c, c - 3, (250, 220, 40, 255), 4)
    return cv


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    blank_plate(171, 69, (235, 170, 60, 255)).save(os.path.join(default, "alertBtn.png"))
    tile(91, 92, (70, 80, 100, 255), (150, 165, 190, 255)).save(os.path.join(default, "equip_adorn.png"))
    blank_plate(91, 92, (60, 170, 90, 255), shape="hexagon").save(os.path.join(default, "equip_horse.png"))
    for t in range(ENEMY_TYPES):
        qxart.label_tile("enemy%d" % t, 64, 64, label="E%d" % t, colour=qxart.hue(t, ENEMY_TYPES),
                         shape="disc", border=4).save(os.path.join(default, "enemy%d.png" % t))
    qxart.Canvas(1, 1).save(os.path.join(default, "editor_test.png"))
    focus_mark(70).save(os.path.join(default, "lb_focusMark.png"))
    blank_plate(160, 60, (70, 110, 210, 255)).save(os.path.join(default, "image", "hl_typeBtn.png"))
    blank_plate(160, 60, (40, 170, 170, 255)).save(os.path.join(default, "image", "hl_typeBtn_s.png"))
    with open(os.path.join(default, ".editor_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
