#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs and the assets they name.

Usage: gen_fuzz_seeds.py <staged content> <layout examples> <seeds out> <assets out>

<seeds out>/<target>/ gets the shipped files that target reads (property lists, JSON tables,
layouts, sprite sheets, particles, pictures), typical documents of the formats the content pack
does not ship yet (tiled maps, bitmap fonts, store files, HTTP replies), and "regress-*" files:
small hostile inputs that once broke a loader. <assets out> holds the tile-set, sheet and font
page pictures and the external tile set that the seeds name relative to themselves.
"""
import base64
import gzip
import io
import json
import os
import plistlib
import shutil
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qxart  # noqa: E402

# A seed larger than this only slows the fuzzer down (it mutates whole inputs).
MAX_SEED_BYTES = 64 * 1024


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def content_files(root, extensions):
    found = []
    for base, _, files in os.walk(root):
        for name in files:
            if name.lower().endswith(extensions):
                path = os.path.join(base, name)
                if os.path.getsize(path) <= MAX_SEED_BYTES:
                    found.append(path)
    return sorted(found)


def copy_seeds(paths, folder, prefix="content-"):
    os.makedirs(folder, exist_ok=True)
    for i, path in enumerate(paths):
        shutil.copyfile(path, os.path.join(folder, "%s%03d-%s" % (prefix, i, os.path.basename(path))))


def read_plist(path):
    try:
        with open(path, "rb") as f:
            return plistlib.load(f)
    except Exception:  # not a property list the seeds can use
        return None


# ---- assets -------------------------------------------------------------------------------------

TILE = 16


def write_assets(folder):
    os.makedirs(folder, exist_ok=True)
    tiles = qxart.Canvas(TILE * 4, TILE * 2)
    for i in range(8):
        tiles.blit(qxart.label_tile("t%d" % i, TILE, TILE, label=str(i), colour=qxart.hue(i, 8)),
                   (i % 4) * TILE, (i // 4) * TILE)
    tiles.save(os.path.join(folder, "tiles.png"))
    sheet = qxart.Canvas(128, 128)
    for i in range(4):
        sheet.blit(qxart.label_tile("f%d" % i, 60, 60, colour=qxart.hue(i, 4)), (i % 2) * 64, (i // 2) * 64)
    sheet.save(os.path.join(folder, "sheet.png"))
    page = qxart.Canvas(64, 16)
    for i, ch in enumerate("ABXY"):
        page.text(i * 8 + 1, 4, ch, (255, 255, 255, 255))
    page.save(os.path.join(folder, "font.png"))
    qxart.write_dot_texture(folder)
    write(folder, "tiles.tsx",
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          '<tileset name="outside" tilewidth="%d" tileheight="%d" tilecount="8" columns="4">\n'
          ' <properties><property name="kind" value="ground"/></properties>\n'
          ' <image source="tiles.png" width="%d" height="%d"/>\n'
          '</tileset>\n' % (TILE, TILE, TILE * 4, TILE * 2))


# ---- tiled maps ---------------------------------------------------------------------------------

def tmx_map(layers, extra="", tileset=None, width=4, height=3):
    tileset = tileset or (
        '<tileset firstgid="1" name="inside" tilewidth="%d" tileheight="%d" spacing="0" margin="0">'
        '<image source="tiles.png" width="%d" height="%d"/></tileset>' % (TILE, TILE, TILE * 4, TILE * 2))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="%d" tileheight="%d" infinite="0">\n'
            ' <properties><property name="wave" type="int" value="3"/>'
            '<property name="speed" type="float" value="1.5"/><property name="boss" type="bool" value="true"/>'
            '<property name="title" value="first"/></properties>\n'
            ' %s\n%s%s</map>\n' % (width, height, TILE, TILE, tileset, layers, extra))


def gid_bytes(gids):
    return b"".join(g.to_bytes(4, "little") for g in gids)


def tmx_seeds(folder):
    gids = [1, 2, 3, 4, 5, 6, 7, 8, 0x80000001, 0x40000002, 0x20000003, 0]
    csv = ",".join(str(g) for g in gids)
    raw = gid_bytes(gids)
    encodings = {
        "csv": '<data encoding="csv">%s</data>' % csv,
        "base64": '<data encoding="base64">%s</data>' % base64.b64encode(raw).decode(),
        "zlib": '<data encoding="base64" compression="zlib">%s</data>' % base64.b64encode(zlib.compress(raw)).decode(),
        "gzip": '<data encoding="base64" compression="gzip">%s</data>' % base64.b64encode(gzip.compress(raw)).decode(),
        "xml": "<data>%s</data>" % "".join('<tile gid="%d"/>' % g for g in gids),
    }
    objects = ('<objectgroup name="paths" offsetx="2" offsety="-2">'
               '<object id="1" name="start" type="spawn" x="8" y="8" width="16" height="16">'
               '<properties><property name="order" type="int" value="1"/></properties></object>'
               '<object id="2" name="end" class="goal" x="40" y="24"><point/></object>'
               '<object id="3" gid="2" x="16" y="48" width="16" height="16"/>'
               '<object id="4" x="0" y="0"><polygon points="0,0 8,0 8,8"/></object>'
               '<object id="5" x="4" y="4" width="8" height="8"><ellipse/></object>'
               '</objectgroup>\n')
    for name, data in encodings.items():
        write(folder, "map-%s.tmx" % name,
              tmx_map(' <layer id="1" name="ground" width="4" height="3" opacity="0.8">%s</layer>\n' % data, objects))
    write(folder, "map-groups.tmx", tmx_map(
        ' <group name="outer" offsetx="4" opacity="0.5"><layer name="a" width="4" height="3">%s</layer>'
        '<group name="inner" visible="0"><layer name="b" width="4" height="3">%s</layer></group></group>\n'
        % (encodings["csv"], encodings["base64"]),
        ' <objectgroup name="marks"><object name="m" x="1" y="1">'
        '<properties><property name="shape" type="class"><properties>'
        '<property name="size" type="int" value="2"/></properties></property></properties>'
        '</object></objectgroup>\n'))
    write(folder, "map-external-tileset.tmx", tmx_map(
        ' <layer name="ground" width="4" height="3">%s</layer>\n' % encodings["csv"],
        tileset='<tileset firstgid="1" source="tiles.tsx"/>'))
    # Hostile maps: 40 empty 4096 x 4096 layers; class properties nested past any real map;
    # a huge tile-set margin; object coordinates beyond int; a broken last layer.
    write(folder, "regress-many-huge-layers.tmx",
          '<map orientation="orthogonal" width="4096" height="4096" tilewidth="1" tileheight="1">'
          + '<layer/>' * 40 + '</map>')
    nested = "".join('<properties><property name="p" type="class">' for _ in range(200))
    nested += "".join("</property></properties>" for _ in range(200))
    write(folder, "regress-nested-class-properties.tmx",
          '<map orientation="orthogonal" width="1" height="1" tilewidth="1" tileheight="1">%s</map>' % nested)
    write(folder, "regress-tileset-margin.tmx", tmx_map(
        ' <layer name="ground" width="4" height="3">%s</layer>\n' % encodings["csv"],
        tileset='<tileset firstgid="1" name="m" tilewidth="16" tileheight="16" margin="2147483647">'
                '<image source="tiles.png" width="64" height="32"/></tileset>'))
    write(folder, "regress-object-beyond-int.tmx", tmx_map(
        ' <layer name="ground" width="4" height="3">%s</layer>\n' % encodings["csv"],
        '<objectgroup name="far"><object name="o" x="3000000000" y="1e300" width="-3e9"/></objectgroup>\n'))
    write(folder, "regress-broken-last-layer.tmx", tmx_map(
        ' <layer name="ok" width="4" height="3">%s</layer>\n <layer name="bad" width="4" height="3">'
        '<data encoding="csv">1,2</data></layer>\n' % encodings["csv"]))


# ---- bitmap fonts -------------------------------------------------------------------------------

def fnt_seeds(folder):
    chars = "".join(
        "char id=%d x=%d y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
        % (ord(ch), i * 8) for i, ch in enumerate("ABXY"))
    write(folder, "font.fnt",
          'info face="Pixel" size=16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
          'padding=0,0,0,0 spacing=1,1\n'
          "common lineHeight=18 base=14 scaleW=64 scaleH=16 pages=1 packed=0\n"
          'page id=0 file="font.png"\n'
          "chars count=4\n" + chars +
          "kernings count=2\nkerning first=65 second=66 amount=-1\nkerning first=88 second=89 amount=2\n")
    write(folder, "font-crlf.fnt",
          'common lineHeight=18 base=14\r\npage id=0 file="font.png"\r\n'
          "char id=65 x=0 y=0 width=8 height=16 xoffset=-2 yoffset=3 xadvance=7 page=0\r\n")
    write(folder, "regress-page-without-file.fnt", "page")


# ---- sprite sheets and particles ----------------------------------------------------------------

def sheet_seeds(sheets, folder):
    """The shipped sheets, their texture renamed to the asset picture."""
    for i, (path, doc) in enumerate(sheets):
        doc = dict(doc)
        meta = dict(doc.get("metadata", {}))
        meta["textureFileName"] = "sheet.png"
        doc["metadata"] = meta
        write(folder, "content-%03d-%s" % (i, os.path.basename(path)), plistlib.dumps(doc))
    for fmt, frame in ((0, {"x": 0, "y": 0, "width": 60, "height": 60, "offsetX": 0, "offsetY": 0,
                            "originalWidth": 60, "originalHeight": 60}),
                       (1, {"frame": "{{64,0},{60,60}}", "offset": "{0,0}", "sourceSize": "{60,60}"}),
                       (3, {"spriteSize": "{60,60}", "textureRect": "{{0,64},{60,60}}", "textureRotated": True,
                            "spriteOffset": "{1,-1}", "spriteSourceSize": "{62,62}"})):
        write(folder, "sheet-format%d.plist" % fmt, plistlib.dumps(
            {"frames": {"a.png": frame}, "metadata": {"format": fmt, "textureFileName": "sheet.png"}}))
    write(folder, "regress-every-frame-rejected.plist", plistlib.dumps(
        {"frames": {"a.png": {"frame": "{{0,0},{0,0}}"}, "b.png": {"frame": "bad"}},
         "metadata": {"format": 2, "textureFileName": "sheet.png"}}))
    write(folder, "regress-texture-is-a-folder.plist", plistlib.dumps(
        {"frames": {"a.png": {"frame": "{{0,0},{8,8}}"}}, "metadata": {"format": 2, "textureFileName": "."}}))


def particle_seeds(particles, folder):
    copy_seeds([p for p, _ in particles], folder)
    dot = qxart.Canvas(8, 8)
    dot.disc(4, 4, 4, (255, 255, 255, 255))
    embedded = base64.b64encode(gzip.compress(dot.png())).decode()
    base = {"maxParticles": 20, "duration": 0.5, "emitterType": 1, "particleLifespan": 0.4,
            "maxRadius": 30.0, "minRadius": 2.0, "rotatePerSecond": 90.0, "startParticleSize": 6.0,
            "finishParticleSize": 1.0, "startColorAlpha": 1.0, "blendFuncSource": 1,
            "blendFuncDestination": 771, "textureFileName": "", "textureImageData": embedded}
    write(folder, "radius-embedded.plist", plistlib.dumps(base))
    for name, value in (("negative", -1), ("huge", 1e10)):
        doc = dict(base, blendFuncSource=value, blendFuncDestination=value, emitterType=value,
                   maxParticles=value, textureFileName="particle_dot.png")
        write(folder, "regress-blend-%s.plist" % name, plistlib.dumps(doc))
    write(folder, "regress-texture-is-a-folder.plist", plistlib.dumps(dict(base, textureFileName=".")))


# ---- documents without shipped examples ---------------------------------------------------------

def store_seeds(folder):
    write(folder, "store.xml",
          '<?xml version="1.0" encoding="UTF-8"?>\n<store>\n'
          '\t<entry key="music">true</entry>\n\t<entry key="level">12</entry>\n'
          '\t<entry key="volume">0.75</entry>\n\t<entry key="name">R&amp;D &lt;team&gt;</entry>\n'
          '\t<entry key="a key with spaces">x</entry>\n</store>\n')
    write(folder, "regress-carriage-return.xml",
          '<store><entry key="key">one&#13;two&#13;\nthree</entry><entry key="a">\r\n</entry></store>')
    write(folder, "regress-value-with-nul.xml", b'key\n<store><entry key="a">x\x00y</entry></store>')


def reply_seeds(folder):
    replies = [
        (0, '{"success":"1","result":{"timestamp":"1700000000","datetime_1":"2023-11-14"}}'),
        (0, '{"code":1,"data":{"id":7}}'),
        (2, '[1,2,3]'),
        (8, '<html><body>not found</body></html>'),
        (9, ''),
        (11, ''),
    ]
    for i, (selector, body) in enumerate(replies):
        write(folder, "reply-%d" % i, bytes([selector]) + body.encode())


def config_seeds(folder):
    doc = '{"google":{"min_version":"1.0","video":0},"interstitial":{"loading":1}}'
    older = '{"google":{"min_version":"0.9"}}'
    for i, (selector, cached, reply) in enumerate([
            (0, "", doc), (0, older, doc), (9, older, doc), (11, older, ""), (0, older, "[1]")]):
        write(folder, "config-%d" % i, bytes([selector]) + cached.encode() + b"\0" + reply.encode())
    write(folder, "regress-json-then-banner",
          b"\0" + older.encode() + b"\0" + doc.encode() + b"\n<html><!-- served by proxy --></html>")


def layout_regressions(folder):
    def doc(root):
        return json.dumps({"version": 1, "root": root})
    write(folder, "regress-text-effects.csb", doc({"type": "node", "children": [
        {"type": "text", "text": "a", "outline": {"color": [0, 0, 0], "size": 2147483647}},
        {"type": "text", "text": "b", "shadow": {"color": [0, 0, 0], "offset": [1, 1], "blur": 2147483647}},
        {"type": "text", "text": "c", "areaSize": [2147483647, 2147483647]}]}))
    write(folder, "regress-huge-clipping-panel.csb", doc(
        {"type": "panel", "clipping": True, "size": [3e38, 3e38], "position": [-3e38, 0],
         "children": [{"type": "sprite", "file": "."}]}))
    write(folder, "regress-trailing-text.csb", doc({"type": "node"}) + "\n<html>")


def level_regressions(folder, levels):
    """A shipped level with numbers no battle has: non-finite scales, huge counts, negative
    indices (the loader refuses or bounds them)."""
    campaign = [p for p in levels if os.path.basename(p).startswith("levelData")]
    if not campaign:
        return
    doc = read_plist(campaign[0])
    base = doc.get("map", {}) if isinstance(doc.get("map"), dict) else {}
    for name, value in (("nan", "nan"), ("huge", "1e300"), ("negative", "-2147483649")):
        bad = dict(doc)
        bad["map"] = dict(base, enemy_scale=value, gold=value, hp=value)
        waves = doc.get("wave") if isinstance(doc.get("wave"), list) else []
        bad["wave"] = [dict(w, scale=value, goldscale=value, duration=value) if isinstance(w, dict) else w
                       for w in waves]
        write(folder, "regress-%s-numbers.plist" % name, plistlib.dumps(bad))


def main():
    content, examples, seeds, assets = sys.argv[1:5]
    if os.path.isdir(seeds):
        shutil.rmtree(seeds)
    write_assets(assets)

    plists = content_files(content, (".plist",))
    docs = [(p, read_plist(p)) for p in plists]
    sheets = [(p, d) for p, d in docs if isinstance(d, dict) and isinstance(d.get("frames"), dict)]
    particles = [(p, d) for p, d in docs if isinstance(d, dict) and "maxParticles" in d]

    copy_seeds(plists, os.path.join(seeds, "plist"))
    write(os.path.join(seeds, "plist"), "regress-root-not-plist.plist", "<html><dict><key>a</key><string>b</string></dict></html>")
    write(os.path.join(seeds, "plist"), "regress-misspelt-element.plist",
          '<plist version="1.0"><dict><key>a</key><strng>b</strng><key>n</key><integr>1</integr></dict></plist>')

    layouts = content_files(content, (".csb",)) + content_files(examples, (".csb",))
    copy_seeds(content_files(content, (".json",)) + layouts, os.path.join(seeds, "json"))
    write(os.path.join(seeds, "json"), "regress-trailing-text.json", '{"a":1}\n<html>')
    copy_seeds(layouts, os.path.join(seeds, "layout"))
    layout_regressions(os.path.join(seeds, "layout"))

    tmx_seeds(os.path.join(seeds, "tmx"))
    copy_seeds(content_files(content, (".tmx",))[:8], os.path.join(seeds, "tmx"))
    levels = [p for p, d in docs if isinstance(d, dict) and "wave" in d]
    copy_seeds(levels, os.path.join(seeds, "level"))
    level_regressions(os.path.join(seeds, "level"), levels)
    fnt_seeds(os.path.join(seeds, "bmfont"))
    sheet_seeds(sheets, os.path.join(seeds, "spritesheet"))
    particle_seeds(particles, os.path.join(seeds, "particle"))

    pictures = content_files(content, (".png", ".jpg", ".jpeg"))
    copy_seeds(pictures[:40], os.path.join(seeds, "image"))
    small = qxart.label_tile("seed", 12, 10)
    write(os.path.join(seeds, "image"), "small.png", small.png())
    write(os.path.join(seeds, "image"), "small.jpg", qxart.jpeg_bytes(16, 16, lambda bx, by: (200, 40 * bx, 90)))

    store_seeds(os.path.join(seeds, "userdefault"))
    reply_seeds(os.path.join(seeds, "http"))
    config_seeds(os.path.join(seeds, "onlineconfig"))


if __name__ == "__main__":
    main()
