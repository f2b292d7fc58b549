"""Shared drawing kit of the placeholder-art generators (Python standard library only).

- `Canvas`: an RGBA picture with filled rectangles, frames, discs, rings, polygons, lines and
  text in a small built-in pixel font, written out as PNG.
- `label_tile`: the standard legible placeholder: a shape in the name's colour, a darker
  border and a short label, so a screenshot shows what is where; `ring_tile`: a round ring.
- `write_sheet`: packs named canvases into one sprite sheet (PNG + format-2 plist).
- `write_particle`: a particle definition plist on the shared dot texture.
- `jpeg_bytes`: a baseline JPEG of flat 8 x 8 blocks, for pictures the game reads as JPEG.

Every generator in tools/ draws with this module, so no generator carries its own PNG writer
or font.
"""
import os
import plistlib
import struct
import zlib

# ---- pixel font -----------------------------------------------------------------------------
# 5 x 7 glyphs, one string of five bits per row (top row first). Lower case draws as upper case.
_GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    " ": ["00000"] * 7,
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "_": ["00000", "00000", "00000", "00000", "00000", "00000", "11111"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    "%": ["11001", "11010", "00010", "00100", "01000", "01011", "10011"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "#": ["01010", "01010", "11111", "01010", "11111", "01010", "01010"],
    "<": ["00010", "00100", "01000", "10000", "01000", "00100", "00010"],
    ">": ["01000", "00100", "00010", "00001", "00010", "00100", "01000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "*": ["00000", "00100", "10101", "01110", "10101", "00100", "00000"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
}
GLYPH_W, GLYPH_H = 5, 7


def text_size(text, scale=1):
    """Width and height in pixels of `text` drawn at `scale` (one pixel column between glyphs)."""
    if not text:
        return 0, 0
    return (len(text) * (GLYPH_W + 1) - 1) * scale, GLYPH_H * scale


def fit_scale(text, w, h, margin=4, most=4):
    """Largest whole scale (at least 1) at which `text` fits a w x h box inside `margin`."""
    tw, th = text_size(text, 1)
    if tw == 0:
        return 1
    s = min((w - 2 * margin) // tw, (h - 2 * margin) // th, most)
    return max(1, s)


# ---- colours ----------------------------------------------------------------------------------

def colour_of(name):
    """A stable mid-tone colour for a name (same name, same colour, in every generator)."""
    h = zlib.crc32(name.encode("utf-8"))
    return (80 + (h & 0x7F), 80 + ((h >> 8) & 0x7F), 80 + ((h >> 16) & 0x7F), 255)


def hue(i, n, sat=0.75, val=0.9, alpha=255):
    """Colour i of n hues spread round the wheel, so n kinds get n distinct colours."""
    import colorsys
    r, g, b = colorsys.hsv_to_rgb((i % n) / float(n), sat, val)
    return (int(r * 255), int(g * 255), int(b * 255), alpha)


def darker(c, f=0.5):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3] if len(c) > 3 else 255)


def text_colour_on(c):
    """Black or white, whichever reads better on colour c."""
    return (0, 0, 0, 255) if (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) > 140 else (255, 255, 255, 255)


# ---- canvas -----------------------------------------------------------------------------------

class Canvas:
    """An RGBA picture, top row first. Drawing clips to the picture; colours are 4-tuples."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = int(w), int(h)
        self.px = bytearray(bytes(_c4(fill)) * (self.w * self.h))

    # -- primitives
    def hline(self, x0, x1, y, c):
        if y < 0 or y >= self.h:
            return
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        if x1 <= x0:
            return
        i = (y * self.w + x0) * 4
        self.px[i:i + (x1 - x0) * 4] = bytes(_c4(c)) * (x1 - x0)

    def pixel(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(_c4(c))

    def rect(self, x, y, w, h, c):
        for yy in range(max(0, int(y)), min(self.h, int(y + h))):
            self.hline(x, x + w, yy, c)
        return self

    def frame(self, x, y, w, h, c, t=2):
        self.rect(x, y, w, t, c)
        self.rect(x, y + h - t, w, t, c)
        self.rect(x, y, t, h, c)
        self.rect(x + w - t, y, t, h, c)
        return self

    def disc(self, cx, cy, r, c):
        for yy in range(int(cy - r), int(cy + r) + 1):
            d = r * r - (yy + 0.5 - cy) ** 2
            if d >= 0:
                half = d ** 0.5
                self.hline(int(round(cx - half)), int(round(cx + half)), yy, c)
        return self

    def ellipse(self, cx, cy, rx, ry, c):
        for yy in range(int(cy - ry), int(cy + ry) + 1):
            t = 1.0 - ((yy + 0.5 - cy) / float(ry)) ** 2 if ry else -1
            if t >= 0:
                half = rx * t ** 0.5
                self.hline(int(round(cx - half)), int(round(cx + half)), yy, c)
        return self

    def ring(self, cx, cy, r, c, t=3):
        for yy in range(int(cy - r), int(cy + r) + 1):
            dy = (yy + 0.5 - cy) ** 2
            outer = r * r - dy
            if outer < 0:
                continue
            o = outer ** 0.5
            inner = (r - t) ** 2 - dy
            if inner <= 0:
                self.hline(int(round(cx - o)), int(round(cx + o)), yy, c)
            else:
                i = inner ** 0.5
                self.hline(int(round(cx - o)), int(round(cx - i)), yy, c)
                self.hline(int(round(cx + i)), int(round(cx + o)), yy, c)
        return self

    def polygon(self, pts, c):
        """Filled polygon (even-odd scanline) through the points [(x, y), ...]."""
        if len(pts) < 3:
            return self
        ys = [p[1] for p in pts]
        for yy in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = yy + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / float(y1 - y0))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                self.hline(int(round(xs[k])), int(round(xs[k + 1])), yy, c)
        return self

    def line(self, x0, y0, x1, y1, c, t=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(n + 1):
            f = k / float(n)
            x, y = x0 + (x1 - x0) * f, y0 + (y1 - y0) * f
            self.rect(int(x - t / 2.0), int(y - t / 2.0), t, t, c)
        return self

    def text(self, x, y, s, c, scale=1):
        """Draws `s` with its top-left corner at (x, y)."""
        cx = int(x)
        for ch in s:
            g = _GLYPHS.get(ch.upper(), _GLYPHS["?"])
            for row, bits in enumerate(g):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(cx + col * scale, int(y) + row * scale, scale, scale, c)
            cx += (GLYPH_W + 1) * scale
        return self

    def text_centered(self, s, c, scale=None, cx=None, cy=None, box=None):
        """Draws `s` centred on (cx, cy) (the canvas centre by default), at the largest scale
        that fits `box` (w, h; the canvas by default) unless a scale is given."""
        bw, bh = box if box else (self.w, self.h)
        if scale is None:
            scale = fit_scale(s, bw, bh)
        tw, th = text_size(s, scale)
        cx = self.w / 2.0 if cx is None else cx
        cy = self.h / 2.0 if cy is None else cy
        return self.text(int(round(cx - tw / 2.0)), int(round(cy - th / 2.0)), s, c, scale)

    def blit(self, other, x, y):
        """Copies `other` onto this canvas at (x, y), replacing pixels (no blending)."""
        for row in range(other.h):
            yy = y + row
            if yy < 0 or yy >= self.h:
                continue
            x0, x1 = max(0, x), min(self.w, x + other.w)
            if x1 <= x0:
                continue
            src = (row * other.w + (x0 - x)) * 4
            dst = (yy * self.w + x0) * 4
            self.px[dst:dst + (x1 - x0) * 4] = other.px[src:src + (x1 - x0) * 4]
        return self

    def rows(self):
        stride = self.w * 4
        return [self.px[i * stride:(i + 1) * stride] for i in range(self.h)]

    def png(self):
        return png_bytes(self.w, self.h, self.rows())

    def save(self, path):
        d = os.path.dirname(path)
        if d:
            os.makedirs(d, exist_ok=True)
        with open(path, "wb") as f:
            f.write(self.png())
        return path


def _c4(c):
    return (c[0], c[1], c[2], c[3] if len(c) > 3 else 255)


# ---- standard placeholders ----------------------------------------------------------------------

SHAPES = ("rect", "disc", "diamond", "triangle", "hexagon", "round")


def label_tile(name, w, h, label=None, colour=None, shape="rect", border=2, text=None):
    """A w x h placeholder: `shape` filled with `colour` (the name's colour by default), a darker
    border and `label` (default: a short form of the name) in the pixel font, centred."""
    col = _c4(colour or colour_of(name))
    edge = darker(col)
    cv = Canvas(w, h)
    if shape == "disc":
        cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0, edge)
        cv.disc(w / 2.0, h / 2.0, min(w, h) / 2.0 - border, col)
    elif shape == "diamond":
        cv.polygon([(w / 2.0, 0), (w, h / 2.0), (w / 2.0, h), (0, h / 2.0)], edge)
        cv.polygon([(w / 2.0, border * 1.5), (w - border * 1.5, h / 2.0), (w / 2.0, h - border * 1.5),
                    (border * 1.5, h / 2.0)], col)
    elif shape == "triangle":
        cv.polygon([(w / 2.0, 0), (w, h), (0, h)], edge)
        cv.polygon([(w / 2.0, border * 2), (w - border * 2, h - border), (border * 2, h - border)], col)
    elif shape == "hexagon":
        q = w / 4.0
        pts = [(q, 0), (w - q, 0), (w, h / 2.0), (w - q, h), (q, h), (0, h / 2.0)]
        cv.polygon(pts, edge)
        cv.polygon([(q + border, border), (w - q - border, border), (w - border, h / 2.0),
                    (w - q - border, h - border), (q + border, h - border), (border, h / 2.0)], col)
    elif shape == "round":
        r = min(w, h) / 4.0
        cv.rect(r, 0, w - 2 * r, h, edge).rect(0, r, w, h - 2 * r, edge)
        for cx, cy in ((r, r), (w - r, r), (r, h - r), (w - r, h - r)):
            cv.disc(cx, cy, r, edge)
        cv.rect(r, border, w - 2 * r, h - 2 * border, col).rect(border, r, w - 2 * border, h - 2 * r, col)
        for cx, cy in ((r, r), (w - r, r), (r, h - r), (w - r, h - r)):
            cv.disc(cx, cy, r - border, col)
    else:
        cv.rect(0, 0, w, h, edge).rect(border, border, w - 2 * border, h - 2 * border, col)
    s = short_label(name) if label is None else label
    if s and w >= 8 and h >= 9:
        cv.text_centered(s, text or text_colour_on(col), box=(w, h))
    return cv


def ring_tile(size, colour, thickness=4, inner_alpha=0):
    """A size x size ring of `colour` touching the edges, optionally over a faint disc of the same
    colour at `inner_alpha` (range rings, bursts)."""
    cv = Canvas(size, size)
    c = size / 2.0
    if inner_alpha:
        cv.disc(c, c, c - 1, _c4(colour)[:3] + (inner_alpha,))
    cv.ring(c, c, c - 1, colour, thickness)
    return cv


def short_label(name, most=8):
    """A short upper-case label for a frame or file name: the part after the last '_' or '/'
    when the whole name is too long (e.g. "hud_btn_pause" -> "PAUSE")."""
    base = os.path.basename(name)
    if base.lower().endswith((".png", ".jpg")):
        base = base[:-4]
    if len(base) <= most:
        return base.upper()
    parts = [p for p in base.replace("-", "_").split("_") if p]
    tail = parts[-1] if parts else base
    if len(parts) >= 2 and len(parts[-1]) <= 2:
        tail = parts[-2] + parts[-1]
    if len(tail) > most:
        # Keep a trailing number whole ("towerplace10" -> "TOWERP10").
        digits = len(tail) - len(tail.rstrip("0123456789"))
        tail = tail[:most - digits] + tail[len(tail) - digits:] if digits else tail[:most]
    return tail.upper()


# ---- PNG ----------------------------------------------------------------------------------------

def png_bytes(width, height, rows):
    """A PNG (8-bit RGBA) from `rows`, a list of `height` byte strings of width * 4 bytes."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")


# ---- sprite sheets ------------------------------------------------------------------------------

def pack(sizes, sheet_width=1024, gap=2):
    """Shelf packing of [(w, h), ...]: the (x, y) of each and the sheet size."""
    placed, x, y, shelf = [], 0, 0, 0
    width = max([sheet_width] + [w for w, _ in sizes])
    for w, h in sizes:
        if x + w > width:
            x, y, shelf = 0, y + shelf + gap, 0
        placed.append((x, y))
        x += w + gap
        shelf = max(shelf, h)
    return placed, (width if sizes else 2, (y + shelf) if sizes else 2)


def write_sheet(folder, sheet, frames, sheet_width=1024):
    """Writes <folder>/<sheet>.png and <sheet>.plist (format 2) holding the named canvases
    `frames` = [(frame name with extension, Canvas), ...] in order."""
    os.makedirs(folder, exist_ok=True)
    placed, (width, height) = pack([(c.w, c.h) for _, c in frames], sheet_width)
    sheet_cv = Canvas(width, height)
    doc_frames = {}
    for (name, cv), (x, y) in zip(frames, placed):
        sheet_cv.blit(cv, x, y)
        doc_frames[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, cv.w, cv.h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (cv.w, cv.h),
            "sourceSize": "{%d,%d}" % (cv.w, cv.h),
        }
    sheet_cv.save(os.path.join(folder, sheet + ".png"))
    doc = {"frames": doc_frames,
           "metadata": {"format": 2, "textureFileName": sheet + ".png", "size": "{%d,%d}" % (width, height)}}
    with open(os.path.join(folder, sheet + ".plist"), "wb") as f:
        plistlib.dump(doc, f)


def write_group(folder, sheets, names, canvas_for, sheet_width=1024):
    """Writes a sheet group: the frame `names` (without ".png") split in order over its `sheets`,
    each frame drawn by canvas_for(name)."""
    per_sheet = (len(names) + len(sheets) - 1) // len(sheets) if names else 0
    for i, sheet in enumerate(sheets):
        part = names[i * per_sheet:(i + 1) * per_sheet]
        write_sheet(folder, sheet, [(n + ".png", canvas_for(n)) for n in part], sheet_width)


def redraw_groups(folder, groups, ids, special, sizes, labels, sheet_width=1024):
    """Writes the sheet groups `ids` of the table `groups` (id -> (sheets, frame names)) again:
    a frame that `special(name)` draws is used as drawn, any other is the labelled tile of its
    size in `sizes` (64 x 64 when absent) and its label in `labels`."""
    def canvas(name):
        w, h = sizes.get(name, (64, 64))
        return special(name) or label_tile(name, w, h, labels.get(name))
    for gid in ids:
        sheets, names = groups[gid]
        write_group(folder, sheets, names, canvas, sheet_width)


# ---- particles ----------------------------------------------------------------------------------

DOT_TEXTURE = "particle_dot.png"


def write_dot_texture(folder, size=16):
    cv = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = ((x - (size - 1) / 2.0) ** 2 + (y - (size - 1) / 2.0) ** 2) ** 0.5
            cv.pixel(x, y, (255, 255, 255, max(0, min(255, int(255 * (1.0 - d / (size / 2.0)))))))
    return cv.save(os.path.join(folder, DOT_TEXTURE))


def write_particle(folder, name, loops, texture=DOT_TEXTURE, **overrides):
    """<folder>/<name>.plist: a small burst (duration 0.6 s, auto-removed) or, when `loops`, an
    endless emitter (duration -1), coloured by the name; `overrides` replace any key."""
    h = zlib.crc32(name.encode("utf-8"))
    doc = {
        "maxParticles": 30, "duration": -1.0 if loops else 0.6, "emitterType": 0,
        "particleLifespan": 0.5, "particleLifespanVariance": 0.2, "angle": 90.0, "angleVariance": 180.0,
        "speed": 60.0, "speedVariance": 20.0, "gravityx": 0.0, "gravityy": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 6.0,
        "sourcePositionVariancey": 6.0, "startParticleSize": 12.0, "startParticleSizeVariance": 4.0,
        "finishParticleSize": 2.0, "finishParticleSizeVariance": 0.0,
        "startColorRed": (h & 0xFF) / 255.0, "startColorGreen": ((h >> 8) & 0xFF) / 255.0,
        "startColorBlue": ((h >> 16) & 0xFF) / 255.0, "startColorAlpha": 1.0,
        "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 1, "textureFileName": texture,
    }
    doc.update(overrides)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".plist"), "wb") as f:
        plistlib.dump(doc, f)


# ---- JPEG (baseline, DC-only blocks) --------------------------------------------------------------

class _BitWriter:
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
_DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_VALS = list(range(12))
# Every block is flat, so the only AC symbol needed is end-of-block, with a 1-bit code.
_AC_BITS = [1] + [0] * 15
_AC_VALS = [0]


def _canonical_codes(bits, vals):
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
    dc = _canonical_codes(_DC_BITS, _DC_VALS)
    ac = _canonical_codes(_AC_BITS, _AC_VALS)

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    out = bytearray(b"\xFF\xD8")
    out += segment(0xDB, bytes([0]) + bytes([1] * 64))  # quantiser 1 everywhere
    sof = struct.pack(">BHHB", 8, height, width, 3)
    for cid in (1, 2, 3):
        sof += bytes([cid, 0x11, 0])
    out += segment(0xC0, sof)
    out += segment(0xC4, bytes([0x00]) + bytes(_DC_BITS) + bytes(_DC_VALS))
    out += segment(0xC4, bytes([0x10]) + bytes(_AC_BITS) + bytes(_AC_VALS))
    sos = bytes([3]) + bytes([1, 0x00, 2, 0x00, 3, 0x00]) + bytes([0, 63, 0])
    out += segment(0xDA, sos)

    bits = _BitWriter()
    previous = [0, 0, 0]
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            r, g, b = block_colour(bx, by)[:3]
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                # DC coefficient of a flat block: 8 x (sample - 128).
                value = int(round(8 * (ycc[c] - 128)))
                diff = value - previous[c]
                previous[c] = value
                category = abs(diff).bit_length()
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


def canvas_jpeg(cv):
    """A JPEG of a canvas, each 8 x 8 block the colour of its top-left pixel."""
    def block(bx, by):
        x, y = min(bx * 8, cv.w - 1), min(by * 8, cv.h - 1)
        i = (y * cv.w + x) * 4
        return tuple(cv.px[i:i + 3])
    return jpeg_bytes(cv.w, cv.h, block)
