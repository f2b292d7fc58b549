#!/usr/bin/env python3
"""Writes the placeholder art of the shared interface toolkit into a staged `default` folder.

- image/bg.jpg (the screen base's background, 960 x 640) and its bare-name mirror bg.jpg: a
  baseline JPEG of flat 8 x 8 blocks (a vertical gradient with a lighter frame), written by qxart's
  small encoder so no imaging package is needed;
- image/viewBg.png (640 x 400), the alert label's background picture;
- image/proview_card_bg.png (420 x 300), the item card's background picture, read by the
  card layout csb/qx_proinfo_view_bg.csb as a file (the card's sheets stay with the sheet art):
  wide enough for the icon and name on the left and the stats on the right.

Usage: gen_toolkit_art.py <staged default folder>
"""
import os
import sys

import qxart


def framed_picture(w, h, fill, border, edge=6):
    return qxart.Canvas(w, h, border).rect(edge, edge, w - 2 * edge, h - 2 * edge, fill)


def background_block(bx, by):
    bw, bh = 960 // 8, 640 // 8
    if bx < 2 or by < 2 or bx >= bw - 2 or by >= bh - 2:
        return (150, 110, 60)
    t = by / float(bh)
    return (int(40 + 30 * t), int(60 + 50 * t), int(110 + 40 * t))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    image = os.path.join(default, "image")
    os.makedirs(image, exist_ok=True)
    jpeg = qxart.jpeg_bytes(960, 640, background_block)
    for path in (os.path.join(image, "bg.jpg"), os.path.join(default, "bg.jpg")):
        with open(path, "wb") as f:
            f.write(jpeg)
    framed_picture(640, 400, (30, 26, 22, 230), (170, 130, 70, 255)).save(os.path.join(image, "viewBg.png"))
    framed_picture(420, 300, (52, 40, 30, 240), (190, 150, 80, 255)).save(os.path.join(image, "proview_card_bg.png"))
    with open(os.path.join(default, ".toolkit_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
