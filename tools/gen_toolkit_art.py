#!/usr/bin/env python3
"""Writes the placeholder art of the shared interface toolkit into a staged `default` folder.

- image/bg.jpg (the screen base's background, 960 x 640) and its bare-name mirror bg.jpg: a
  baseline JPEG of flat 8 x 8 blocks (a vertical gradient with a lighter frame), written by the
  small encoder below so no imaging package is needed;
- image/viewBg.png (640 x 400), the alert label's background picture;
- image/proview_card_bg.png (300 x 420), the item card's background picture, read by the
  card layout csb/qx_proinfo_view_bg.csb as a file (the card's sheets stay with the sheet art).

Usage: gen_toolkit_art.py <staged default folder>
"""
import os
import struct
import sys
import zlib


# ---- PNG ----------------------------------------------------------------------------------

def png_bytes(width, height, pixel):
    """PNG of RGBA pixels given by pixel(x, y) -> (r, g, b, a), top row first."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def framed(w, h, fill, border, edge=4):
    def pixel(x, y):
        if x < edge or y < edge or x >= w - edge or y >= h - edge:
            return border
        return fill
    return pixel


# ---- JPEG (baseline, DC-only blocks) ----------------------------------------------------

class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.acc = 0
                self.n = 0

    def flush(self):
        while self.n:
            self.write(1, 1)


# The usual DC category table: code lengths per count, categories 0..11.
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_VALS = list(range(12))
# Every block is flat, so the only AC symbol needed is end-of-block, with a 1-bit code.
AC_BITS = [1] + [0] * 15
AC_VALS = [0]


def canonical_codes(bits, vals):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def jpeg_bytes(width, height, block_colour):
    """Baseline JPEG whose 8 x 8 blocks are flat; block_colour(bx, by) -> (r, g, b)."""
    dc = canonical_codes(DC_BITS, DC_VALS)
    ac = canonical_codes(AC_BITS, AC_VALS)

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    out = bytearray(b"\xFF\xD8")
    out += segment(0xDB, bytes([0]) + bytes([1] * 64))  # quantiser 1 everywhere
    sof = struct.pack(">BHHB", 8, height, width, 3)
    for cid in (1, 2, 3):
        sof += bytes([cid, 0x11, 0])
    out += segment(0xC0, sof)
    out += segment(0xC4, bytes([0x00]) + bytes(DC_BITS) + bytes(DC_VALS))
    out += segment(0xC4, bytes([0x10]) + bytes(AC_BITS) + bytes(AC_VALS))
    sos = bytes([3]) + bytes([1, 0x00, 2, 0x00, 3, 0x00]) + bytes([0, 63, 0])
    out += segment(0xDA, sos)

    bits = BitWriter()
    previous = [0, 0, 0]
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            r, g, b = block_colour(bx, by)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                # DC coefficient of a flat block: 8 x (sample - 128).
                value = int(round(8 * (ycc[c] - 128)))
                diff = value - previous[c]
                previous[c] = value
                magnitude = abs(diff)
                category = magnitude.bit_length()
                code, length = dc[category]
                bits.write(code, length)
                if category:
                    bits.write(diff if diff > 0 else diff + (1 << category) - 1, category)
                code, length = ac[0]
                bits.write(code, length)
    bits.flush()
    out += bits.out
    out += b"\xFF\xD9"
    return bytes(out)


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
    jpeg = jpeg_bytes(960, 640, background_block)
    for path in (os.path.join(image, "bg.jpg"), os.path.join(default, "bg.jpg")):
        with open(path, "wb") as f:
            f.write(jpeg)
    with open(os.path.join(image, "viewBg.png"), "wb") as f:
        f.write(png_bytes(640, 400, framed(640, 400, (30, 26, 22, 230), (170, 130, 70, 255), 6)))
    with open(os.path.join(image, "proview_card_bg.png"), "wb") as f:
        f.write(png_bytes(300, 420, framed(300, 420, (52, 40, 30, 240), (190, 150, 80, 255), 6)))
    with open(os.path.join(default, ".toolkit_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
