#!/usr/bin/env python3
"""Writes the battle levels and their tiled maps into a staged `default` folder.

From the small plans below it writes:
- data/levelData/levelData0..54.plist (chapter map x 5 + battle) and levelData0..4_tutorial.plist;
- data/challengeData/challengeData<tag + 5 x city>.plist for every challenge listed in the staged
  data/cityMapInfo.plist, each naming its map in "map"/"mapfile";
- map/map0..54.tmx and the challenge maps (cmap_<city>_<tag>.tmx), 30 x 20 tiles of 64 px
  (1920 x 1280), in Tiled's own top-left coordinates, with their tile-set pictures: one per
  chapter (map_tiles_<chapter>.png) and one per challenge map (cmap_<city>_<tag>_tiles.png).

A map is drawn from a road layout in tile coordinates: enemy routes (polylines from an entrance
to a castle, with optional door and teleport jumps), hero-only paths, castles and mask bands.
From it the generator derives everything the battle reads: the "way<k>" route groups, the hero
points at every road junction, turn, jump end and along long stretches, one walkable rectangle
("waySeg") per stretch between two hero points, and tower places ("tower<n>", 80 x 60) on free
ground beside the roads. The ground layer shows grass, road, tower pads, doors and teleports;
"castle" the intact castles and "castle_old<k>" (hidden by the battle at the start) the ruin of
castle k; "mask<n>" bands carry the "pos_y" property. Every tile kind has its own colour and
label.

The generator checks what a battle relies on (routes of two or more points ending at a castle,
places off roads, segments and one another, every hero point reachable from point1, the
tutorial's places and waves) and stops with an error when a plan breaks it.

Usage: gen_levels.py <staged default folder>
"""
import math
import os
import plistlib
import sys

import qxart

COLS, ROWS, TILE = 30, 20, 64
MAP_W, MAP_H = COLS * TILE, ROWS * TILE
PLACE_W, PLACE_H = 80, 60
# A place's centre lies at most this far from the centre of a road tile, so towers reach roads.
PLACE_REACH = 150
# Places spread out until they stand this far apart, then fill in beside the roads.
SPREAD_LIMIT = 260
ENEMY_KINDS = range(0, 17)
BOSS = 16

# ---- tiles ----------------------------------------------------------------------------------
# (name, label, colour); the tile's GID is its index + 1.
TILES = [
    ("grass", "", (92, 158, 70)),
    ("grass2", "GRASS", (92, 158, 70)),
    ("road", "ROAD", (196, 164, 112)),
    ("castle", "CASTLE", (164, 58, 52)),
    ("ruin", "RUIN", (86, 78, 78)),
    ("mask", "MASK", (26, 92, 44, 170)),
    ("pad_l", "", (118, 126, 204)),
    ("pad_r", "", (118, 126, 204)),
    ("door", "DOOR", (118, 60, 156)),
    ("portal", "TP", (40, 176, 206)),
]
GID = {name: i + 1 for i, (name, _, _) in enumerate(TILES)}


def tint(c, towards, f):
    return tuple(int(c[i] * (1 - f) + towards[i] * f) for i in range(3)) + ((c[3],) if len(c) > 3 else (255,))


def draw_tileset(path, variant):
    """One row of 64 px tiles; grass takes a slight tint of the variant's hue."""
    sheet = qxart.Canvas(TILE * len(TILES), TILE)
    shade = qxart.hue(variant, 11)
    for i, (name, label, colour) in enumerate(TILES):
        if name.startswith("grass"):
            colour = tint(colour, shade, 0.18)
        if name.startswith("pad"):
            continue
        tile = qxart.Canvas(TILE, TILE, colour)
        tile.frame(0, 0, TILE, TILE, qxart.darker(colour, 0.8), 1)
        if label:
            tile.text_centered(label, qxart.text_colour_on(colour), scale=2 if len(label) <= 4 else 1)
        sheet.blit(tile, i * TILE, 0)
    # The tower pad spans two tiles: one framed block labelled across both halves.
    colour = TILES[GID["pad_l"] - 1][2]
    pad = qxart.Canvas(2 * TILE, TILE, qxart.darker(colour, 0.6))
    pad.rect(3, 3, 2 * TILE - 6, TILE - 6, colour)
    pad.text_centered("PAD", qxart.text_colour_on(colour), scale=2)
    sheet.blit(pad, (GID["pad_l"] - 1) * TILE, 0)
    sheet.save(path)


# ---- road layouts -----------------------------------------------------------------------------
# Tile coordinates (column, row), row 0 at the top. A route vertex may carry "door" or "portal":
# the walk from it to the next vertex is a jump (no road between). Routes end on a castle tile.
LAYOUTS = {
    # One long road winding down the map.
    "snake": dict(
        routes=[[(0, 2), (25, 2), (25, 7), (4, 7), (4, 12), (22, 12), (22, 16), (26, 16)]],
        castles=[(26, 16)], masks=[(9, 3, 6)], split=5),
    # Two roads meeting half-way.
    "fork": dict(
        routes=[[(0, 4), (12, 4), (12, 10), (26, 10)],
                [(6, 19), (6, 15), (12, 15), (12, 10), (26, 10)]],
        castles=[(26, 10)], split=5),
    # Roads from the top, the left and the bottom.
    "cross": dict(
        routes=[[(14, 0), (14, 6), (20, 6), (20, 10), (26, 10)],
                [(0, 10), (8, 10), (8, 6), (14, 6), (20, 6), (20, 10), (26, 10)],
                [(14, 19), (14, 14), (20, 14), (20, 10), (26, 10)]],
        castles=[(26, 10)], masks=[(6, 16, 18)], split=5),
    # Zig-zag with a second road from the top joining it.
    "zigzag": dict(
        routes=[[(0, 16), (6, 16), (6, 3), (13, 3), (13, 16), (20, 16), (20, 9), (26, 9)],
                [(20, 0), (20, 9), (26, 9)]],
        castles=[(26, 9)], split=5),
    # A tunnel door takes the first road under the hill to the lower half.
    "door": dict(
        routes=[[(0, 3), (9, 3), (9, 8, "door"), (17, 16), (26, 16)],
                [(22, 0), (22, 16), (26, 16)]],
        castles=[(26, 16)], masks=[(12, 21, 23)], split=5),
    # A teleport and two castles; a path joins the castles' roads for the heroes.
    "portal": dict(
        routes=[[(0, 15), (8, 15), (8, 10, "portal"), (18, 4), (26, 4)],
                [(14, 19), (14, 12), (26, 12)]],
        paths=[[(22, 4), (22, 12)]],
        castles=[(26, 4), (26, 12)], split=5),
    # A town grid: four roads through a lattice of streets.
    "maze": dict(
        routes=[[(0, 2), (3, 2), (3, 7), (10, 7), (10, 12), (24, 12), (27, 12)],
                [(17, 0), (17, 7), (24, 7), (24, 12), (27, 12)],
                [(0, 17), (3, 17), (3, 12), (10, 12), (10, 17), (24, 17), (24, 12), (27, 12)],
                [(10, 19), (10, 17), (17, 17), (17, 12), (24, 12), (27, 12)]],
        paths=[[(3, 2), (24, 2), (24, 17)], [(3, 7), (3, 17)], [(3, 7), (24, 7)], [(3, 12), (24, 12)],
               [(3, 17), (24, 17)], [(10, 2), (10, 17)], [(17, 2), (17, 17)]],
        castles=[(27, 12)], masks=[(15, 9, 11)], split=3),
}


def flipped(layout, flip):
    """The layout mirrored: "h" left-right, "v" top-bottom, "hv" both."""
    def f(v):
        c, r = v[0], v[1]
        if "h" in flip:
            c = COLS - 1 - c
        if "v" in flip:
            r = ROWS - 1 - r
        return (c, r) + tuple(v[2:])

    out = dict(layout)
    out["routes"] = [[f(v) for v in route] for route in layout["routes"]]
    out["paths"] = [[f(v) for v in path] for path in layout.get("paths", [])]
    out["castles"] = [f(c) for c in layout["castles"]]
    masks = []
    for row, c0, c1 in layout.get("masks", []):
        if "v" in flip:
            row = ROWS - 1 - row
        if "h" in flip:
            c0, c1 = COLS - 1 - c1, COLS - 1 - c0
        masks.append((row, c0, c1))
    out["masks"] = masks
    return out


# ---- plans -----------------------------------------------------------------------------------
# One entry per chapter map: the layouts of its five battles (name or "name/flip"), its start
# gold, castle points, enemy strength, the enemy kinds it sends (later waves take later kinds)
# and its barriers' scales. The tower places each map gets stand in `places`.
CHAPTERS = [
    dict(maps=["snake", "fork", "cross", "zigzag", "fork/v"], gold=320, hp=20, strength=1.0,
         kinds=[0, 1, 2], places=[48, 24, 22, 26, 24]),
    dict(maps=["fork/h", "snake/v", "zigzag/h", "door", "cross/h"], gold=340, hp=20, strength=1.1,
         kinds=[0, 1, 2, 5]),
    dict(maps=["cross/v", "door/h", "fork/hv", "portal", "snake/h"], gold=360, hp=20, strength=1.2,
         kinds=[1, 2, 3, 5, 7]),
    dict(maps=["zigzag/v", "portal/v", "maze", "door/v", "fork"], gold=380, hp=20, strength=1.3,
         kinds=[2, 3, 4, 5, 7, 14], barrier_gold="0.5"),
    dict(maps=["snake/hv", "cross", "door/hv", "maze/h", "portal/h"], gold=400, hp=20, strength=1.4,
         kinds=[3, 4, 5, 6, 7, 14]),
    dict(maps=["fork/v", "zigzag/hv", "portal/hv", "cross/hv", "maze/v"], gold=420, hp=20, strength=1.5,
         kinds=[4, 5, 6, 8, 7, 14], barrier_hp="0.8"),
    dict(maps=["door", "maze/hv", "snake", "fork/h", "portal"], gold=440, hp=20, strength=1.6,
         kinds=[5, 6, 8, 9, 7, 14]),
    dict(maps=["cross/h", "snake/v", "maze", "zigzag", "door/h"], gold=460, hp=20, strength=1.7,
         kinds=[6, 8, 9, 10, 7, 14]),
    dict(maps=["portal/v", "fork/hv", "door/v", "snake/h", "maze/h"], gold=480, hp=20, strength=1.8,
         kinds=[8, 9, 10, 11, 12, 14], barrier_gold="0"),
    dict(maps=["zigzag/h", "cross/v", "portal/h", "door/hv", "maze/v"], gold=500, hp=20, strength=1.9,
         kinds=[9, 10, 11, 12, 13, 7]),
    dict(maps=["maze/hv", "door", "snake/hv", "portal/hv", "cross"], gold=520, hp=20, strength=2.0,
         kinds=[10, 11, 12, 13, 15, 14]),
]
DEFAULT_PLACES = 18
# City challenges: layouts by city, strength by city; each map has its own tile set.
CHALLENGE_LAYOUTS = [["maze", "portal/h", "door/v"], ["cross/hv", "snake/v", "maze/h"],
                     ["door/hv", "portal/v", "maze/hv"]]
CHALLENGE_KINDS = [[2, 3, 5, 7, 14], [6, 8, 9, 10, 7], [11, 12, 13, 15, 14]]

# The tutorial chapter's scripted battles (map 0, difficulty 0): the waves' enemy lists.
TUTORIAL_WAVES = [
    ["0,0", "0,0,1", "1", "0,1,0"],  # steps fire on spawned > 1 in waves 0, 1, 3
    ["0,0,0", "1,1"],                # a barrier (kind 6) to break beside place 21
    ["0,1,0", "1,1,2"],              # a hero house at 19 / 5, rallying on a near segment
    ["1,1,1", "2,2,1", "1,2,1"],     # an earth tower at 21 within reach of the road; wave 1 offers wave 2
    ["14,14", "7,7", "0,1,16"],      # flying, then stealthy enemies; the boss closes
]
TUTORIAL_PLACES = {0: [47], 1: [21], 2: [19, 5], 3: [21, 24, 19, 20], 4: [21, 11]}
BARRIER_KINDS = 67
TUTORIAL_BARRIER = 6
EARTH_TOWER_REACH = 100  # place 21 of the fourth tutorial stays this close to the road


# ---- map building ------------------------------------------------------------------------------

def centre(t):
    """Tiled (top-left) pixel centre of a tile."""
    return (t[0] * TILE + TILE // 2, t[1] * TILE + TILE // 2)


def steps(a, b):
    """The tiles from a to b inclusive along a row or a column."""
    (c0, r0), (c1, r1) = a[:2], b[:2]
    if c0 != c1 and r0 != r1:
        raise ValueError("road %s -> %s is not straight" % (a, b))
    n = max(abs(c1 - c0), abs(r1 - r0))
    dc = (c1 > c0) - (c1 < c0)
    dr = (r1 > r0) - (r1 < r0)
    return [(c0 + dc * i, r0 + dr * i) for i in range(n + 1)]


class Map:
    def __init__(self, name, layout, places):
        self.name = name
        self.layout = layout
        self.edges = set()
        self.jumps = []  # (from tile, to tile, kind)
        self.road = set()
        for line in layout["routes"] + layout["paths"]:
            for a, b in zip(line, line[1:]):
                if len(a) > 2:
                    self.jumps.append((a[:2], b[:2], a[2]))
                    continue
                tiles = steps(a, b)
                self.road.update(tiles)
                for t, u in zip(tiles, tiles[1:]):
                    self.edges.add(frozenset((t, u)))
        for a, b, _ in self.jumps:
            self.road.update((a, b))
        self.castle_tiles = set()
        for c in layout["castles"]:
            for dc in (-1, 0, 1):
                for dr in (-1, 0, 1):
                    self.castle_tiles.add((c[0] + dc, c[1] + dr))
        self.build_graph(layout.get("split", 5))
        self.build_places(places)

    # -- hero graph
    def build_graph(self, split):
        adj = {}
        for e in self.edges:
            a, b = tuple(e)
            adj.setdefault(a, set()).add(b)
            adj.setdefault(b, set()).add(a)
        forced = {t for a, b, _ in self.jumps for t in (a, b)}
        for line in self.layout["routes"]:
            forced.add(line[0][:2])

        def is_node(t):
            n = adj.get(t, set())
            if t in forced or len(n) != 2:
                return True
            a, b = sorted(n)
            return not (a[0] == b[0] == t[0] or a[1] == b[1] == t[1])

        nodes = {t for t in set(adj) | forced if is_node(t)}
        chains, seen = [], set()
        for start in sorted(nodes):
            for nxt in sorted(adj.get(start, ())):
                if frozenset((start, nxt)) in seen:
                    continue
                chain = [start, nxt]
                seen.add(frozenset((start, nxt)))
                while chain[-1] not in nodes:
                    prev, cur = chain[-2], chain[-1]
                    (step,) = [t for t in adj[cur] if t != prev]
                    seen.add(frozenset((cur, step)))
                    chain.append(step)
                # Long stretches get hero points every `split` tiles.
                pieces = max(1, math.ceil((len(chain) - 1) / float(split)))
                cut = [round(i * (len(chain) - 1) / float(pieces)) for i in range(pieces + 1)]
                for i in cut[1:-1]:
                    nodes.add(chain[i])
                for i, j in zip(cut, cut[1:]):
                    chains.append(chain[i:j + 1])
        # Hero points from the castle outwards, so point0 and point1 stand by the first castle.
        home = self.layout["castles"][0]
        self.points = sorted(nodes, key=lambda t: (abs(t[0] - home[0]) + abs(t[1] - home[1]), t))
        index = {t: i for i, t in enumerate(self.points)}
        self.links = {}
        for a, b, kind in self.jumps:
            wptype = 0 if kind == "door" else 2
            self.links[index[a]] = (wptype, index[b])
            self.links[index[b]] = (wptype, index[a])
        self.segments = []
        for chain in chains:
            c0 = min(t[0] for t in chain)
            c1 = max(t[0] for t in chain)
            r0 = min(t[1] for t in chain)
            r1 = max(t[1] for t in chain)
            self.segments.append((c0 * TILE, r0 * TILE, (c1 - c0 + 1) * TILE, (r1 - r0 + 1) * TILE))
        self.check_graph()

    def check_graph(self):
        def inside(p, s):
            return s[0] <= p[0] <= s[0] + s[2] and s[1] <= p[1] <= s[1] + s[3]

        pts = [centre(t) for t in self.points]
        holders = [[j for j, s in enumerate(self.segments) if inside(p, s)] for p in pts]
        for i, h in enumerate(holders):
            if not h:
                raise ValueError("%s: point%d lies in no segment" % (self.name, i))
        reached, todo = {1}, [1]
        while todo:
            i = todo.pop()
            nxt = {k for k in range(len(pts)) if set(holders[k]) & set(holders[i])}
            if i in self.links:
                nxt.add(self.links[i][1])
            for k in nxt - reached:
                reached.add(k)
                todo.append(k)
        if len(reached) != len(pts):
            raise ValueError("%s: hero points %s cannot be reached from point1"
                             % (self.name, sorted(set(range(len(pts))) - reached)))

    # -- tower places
    def build_places(self, count):
        masked = {(c, row) for row, c0, c1 in self.layout["masks"] for c in range(c0, c1 + 1)}
        blocked = self.road | self.castle_tiles | masked
        road_centres = [centre(t) for t in self.road]
        candidates = []
        for r in range(ROWS):
            for c in range(COLS - 1):
                if (c, r) in blocked or (c + 1, r) in blocked:
                    continue
                cx, cy = (c + 1) * TILE, r * TILE + TILE // 2
                reach = min(math.hypot(cx - x, cy - y) for x, y in road_centres)
                if reach <= PLACE_REACH:
                    candidates.append((reach, r, c))
        candidates.sort()
        # Spread the places over all the roads: each next place is the free spot farthest from
        # the places chosen so far (up to a limit), nearer roads winning among equals.
        chosen = []
        spread = {}
        while len(chosen) < count and candidates:
            best, best_score = None, None
            for k, (reach, r, c) in enumerate(candidates):
                score = min(spread.get(k, SPREAD_LIMIT), SPREAD_LIMIT) - reach
                if best_score is None or score > best_score:
                    best, best_score = k, score
            reach, r, c = candidates.pop(best)
            x, y = (c + 1) * TILE - PLACE_W // 2, r * TILE + (TILE - PLACE_H) // 2
            rect = (x, y, PLACE_W, PLACE_H)
            chosen.append((rect, (c, r)))
            # Drop the spots the new place overlaps; update the distances of the others.
            kept, new_spread = [], {}
            for k, (reach2, r2, c2) in enumerate(candidates):
                other = ((c2 + 1) * TILE - PLACE_W // 2, r2 * TILE + (TILE - PLACE_H) // 2, PLACE_W, PLACE_H)
                if overlaps(rect, other, 8):
                    continue
                d = math.hypot(other[0] - x, other[1] - y)
                new_spread[len(kept)] = min(spread.get(k, SPREAD_LIMIT), d)
                kept.append((reach2, r2, c2))
            candidates, spread = kept, new_spread
        if len(chosen) < count:
            raise ValueError("%s: room for %d of %d tower places" % (self.name, len(chosen), count))
        # Numbered in reading order.
        chosen.sort(key=lambda e: (e[0][1], e[0][0]))
        self.places = [rect for rect, _ in chosen]
        self.pads = [tile for _, tile in chosen]

    def swap_places(self, i, j):
        self.places[i], self.places[j] = self.places[j], self.places[i]
        self.pads[i], self.pads[j] = self.pads[j], self.pads[i]

    # -- output
    def route_count(self):
        return len(self.layout["routes"])

    def tmx(self, tileset):
        ground = []
        for r in range(ROWS):
            row = []
            for c in range(COLS):
                g = GID["grass2"] if (c * 7 + r * 3) % 11 == 0 else GID["grass"]
                if (c, r) in self.road:
                    g = GID["road"]
                row.append(g)
            ground.append(row)
        for c, r in self.pads:
            ground[r][c], ground[r][c + 1] = GID["pad_l"], GID["pad_r"]
        for a, b, kind in self.jumps:
            for c, r in (a, b):
                ground[r][c] = GID["door"] if kind == "door" else GID["portal"]
        layers = [("ground", ground, {})]
        intact = [[0] * COLS for _ in range(ROWS)]
        for c, r in self.castle_tiles:
            intact[r][c] = GID["castle"]
        layers.append(("castle", intact, {}))
        for k, (cc, cr) in enumerate(self.layout["castles"]):
            ruin = [[0] * COLS for _ in range(ROWS)]
            for dc in (-1, 0, 1):
                for dr in (-1, 0, 1):
                    ruin[cr + dr][cc + dc] = GID["ruin"]
            layers.append(("castle_old%d" % k, ruin, {}))
        for k, (row, c0, c1) in enumerate(self.layout["masks"]):
            band = [[0] * COLS for _ in range(ROWS)]
            for c in range(c0, c1 + 1):
                band[row][c] = GID["mask"]
            # Units above the band's lower edge (in the battle's lower-left coordinates) draw under it.
            layers.append(("mask%d" % k, band, {"pos_y": ("int", MAP_H - (row + 1) * TILE)}))

        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0">' % (COLS, ROWS, TILE, TILE),
               ' <tileset firstgid="1" name="%s" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">'
               % (tileset[:-4], TILE, TILE, len(TILES), len(TILES)),
               '  <image source="%s" width="%d" height="%d"/>' % (tileset, TILE * len(TILES), TILE),
               ' </tileset>']
        ids = iter(range(1, 100000))
        for name, grid, props in layers:
            out.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (next(ids), name, COLS, ROWS))
            out.extend(properties_xml(props, "  "))
            out.append('  <data encoding="csv">')
            out.append(",\n".join(",".join(str(g) for g in row) for row in grid))
            out.append('  </data>')
            out.append(' </layer>')
        for k, route in enumerate(self.layout["routes"]):
            out.append(' <objectgroup id="%d" name="way%d">' % (next(ids), k))
            castle_hp = 10
            for j, v in enumerate(route):
                props = {}
                if len(v) > 2:
                    props["wptype"] = ("int", 0 if v[2] == "door" else 2)
                if j == len(route) - 1:
                    props["castle"] = ("int", self.layout["castles"].index(v[:2]))
                    props["hp"] = ("int", castle_hp)
                out.extend(point_xml(next(ids), "way%d_%d" % (k, j), centre(v), props))
            out.append(' </objectgroup>')
        out.append(' <objectgroup id="%d" name="Objects">' % next(ids))
        for i, t in enumerate(self.points):
            props = {}
            if i in self.links:
                props = {"wptype": ("int", self.links[i][0]), "teleport": ("int", self.links[i][1])}
            out.extend(point_xml(next(ids), "point%d" % i, centre(t), props))
        for i, (x, y, w, h) in enumerate(self.places):
            out.append('  <object id="%d" name="tower%d" x="%d" y="%d" width="%d" height="%d"/>'
                       % (next(ids), i, x, y, w, h))
        for i, (x, y, w, h) in enumerate(self.segments):
            out.append('  <object id="%d" name="waySeg%d" x="%d" y="%d" width="%d" height="%d"/>'
                       % (next(ids), i, x, y, w, h))
        out.append(' </objectgroup>')
        out.append('</map>')
        return "\n".join(out) + "\n"

    # -- geometry the level plans use, in the battle's lower-left coordinates
    def place_centre(self, i):
        x, y, w, h = self.places[i]
        return (x + w // 2, MAP_H - y - h + h // 2)

    def place_segment_distance(self, i, s):
        px, py = self.places[i][0] + PLACE_W / 2.0, self.places[i][1] + PLACE_H / 2.0
        x, y, w, h = self.segments[s]
        dx = max(x - px, 0, px - (x + w))
        dy = max(y - py, 0, py - (y + h))
        return math.hypot(dx, dy)

    def place_road_distance(self, i):
        px, py = self.places[i][0] + PLACE_W / 2.0, self.places[i][1] + PLACE_H / 2.0
        best = float("inf")
        for route in self.layout["routes"]:
            for a, b in zip(route, route[1:]):
                if len(a) > 2:
                    continue
                best = min(best, point_segment_distance((px, py), centre(a), centre(b)))
        return best


def overlaps(a, b, margin=0):
    return not (a[0] + a[2] + margin <= b[0] or b[0] + b[2] + margin <= a[0] or
                a[1] + a[3] + margin <= b[1] or b[1] + b[3] + margin <= a[1])


def point_segment_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(p[0] - (ax + t * dx), p[1] - (ay + t * dy))


def properties_xml(props, indent):
    if not props:
        return []
    lines = [indent + "<properties>"]
    for name, (kind, value) in props.items():
        lines.append(indent + ' <property name="%s" type="%s" value="%s"/>' % (name, kind, value))
    lines.append(indent + "</properties>")
    return lines


def point_xml(oid, name, pos, props):
    lines = ['  <object id="%d" name="%s" x="%d" y="%d">' % (oid, name, pos[0], pos[1])]
    lines.extend(properties_xml(props, "   "))
    lines.append("   <point/>")
    lines.append("  </object>")
    return lines


def make_map(name, spec, places):
    layout_name, _, flip = spec.partition("/")
    return Map(name, flipped(LAYOUTS[layout_name], flip), places)


# ---- levels ----------------------------------------------------------------------------------

def wave(enemys, wayindex, scale, duration):
    return {"enemys": ",".join(str(k) for k in enemys), "duration": "%g" % duration, "scale": "%g" % scale,
            "goldscale": "1", "wayindex": wayindex}


def campaign_waves(chapter, battle, kinds, routes):
    """Waves grow in number and size with the battle; later waves reach later kinds."""
    count = 6 + battle + chapter // 3
    waves = []
    for w in range(count):
        reach = 1 + (w * len(kinds)) // count
        pool = kinds[:max(1, reach)]
        size = 4 + w + battle
        enemys = [pool[(i * 3 + w) % len(pool)] for i in range(size)]
        if w % 3 == 2 and routes > 1:
            ways = ",".join(str(r) for r in range(routes))
        else:
            ways = str((w + battle) % routes)
        waves.append(wave(enemys, ways, 1.0 + 0.1 * w, max(0.8, 1.6 - 0.05 * w)))
    if battle == 4:
        last = waves[-1]
        last["enemys"] += ",%d" % BOSS
    return waves


def barriers_for(level_index, m, count, avoid=()):
    """Barriers over the first free places, kinds spread over the barrier table."""
    out = []
    for i in range(len(m.places)):
        if len(out) == count:
            break
        if i in avoid:
            continue
        x, y = m.place_centre(i)
        kind = (level_index * 7 + len(out) * 13) % BARRIER_KINDS
        out.append({"id": str(kind), "pos_x": str(x), "pos_y": str(y), "place_id": str(i)})
    return out


def level_plist(hp, gold, strength, waves, barriers=(), towers=(), extra=None):
    base = {"hp": str(hp), "gold": str(gold), "enemy_scale": "%g" % strength,
            "barrier_gold_scale": "1", "barrier_hp_scale": "1"}
    base.update(extra or {})
    doc = {"map": base, "wave": list(waves), "barrier": list(barriers), "tower": list(towers)}
    return plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=False)


def check_waves(name, waves, routes):
    for i, w in enumerate(waves):
        kinds = [int(k) for k in w["enemys"].split(",") if k]
        ways = [int(k) for k in w["wayindex"].split(",") if k]
        if not kinds or any(k not in ENEMY_KINDS for k in kinds):
            raise ValueError("%s: wave %d names kinds %s" % (name, i, kinds))
        if any(not 0 <= r < routes for r in ways) or float(w["duration"]) <= 0 or float(w["scale"]) <= 0:
            raise ValueError("%s: wave %d is not playable" % (name, i))


def pin_tutorial_places(maps):
    """Moves the places the tutorial script names to spots that suit its steps."""
    # Battle 2: a hero house at 19 and 5 rallies on a segment within 350 px of both.
    m = maps[2]
    best = None
    for s in range(len(m.segments)):
        near = sorted(range(len(m.places)), key=lambda i: m.place_segment_distance(i, s))[:2]
        if all(m.place_segment_distance(i, s) < 300 for i in near):
            best = near
            break
    if best is None:
        raise ValueError("map2: no segment with two places beside it")
    a, b = best
    m.swap_places(19, a)
    if b == 19:
        b = a
    m.swap_places(5, b)
    # Battle 3: the earth tower at 21 must reach the road.
    m = maps[3]
    if m.place_road_distance(21) > EARTH_TOWER_REACH:
        ok = [i for i in range(len(m.places))
              if i not in (19, 20, 24) and m.place_road_distance(i) <= EARTH_TOWER_REACH]
        m.swap_places(21, ok[0])


def tutorial_barrier(m):
    """The tutorial's barrier stands on the place nearest to place 21."""
    c21 = m.place_centre(21)
    j = min((i for i in range(len(m.places)) if i != 21),
            key=lambda i: math.hypot(m.place_centre(i)[0] - c21[0], m.place_centre(i)[1] - c21[1]))
    x, y = m.place_centre(j)
    if math.hypot(x - c21[0], y - c21[1]) > 150:
        raise ValueError("map1: no place within reach of place 21 for the barrier")
    return {"id": str(TUTORIAL_BARRIER), "pos_x": str(x), "pos_y": str(y), "place_id": str(j)}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def challenges(default):
    """(city, tag, mapfile) of every challenge in the staged city table."""
    path = os.path.join(default, "data", "cityMapInfo.plist")
    with open(path, "rb") as f:
        cities = plistlib.load(f)
    out = []
    for city in cities:
        for battle in city.get("battles", []):
            out.append((int(city["city"]), int(battle["tag"]), battle["mapfile"]))
    return out


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    map_dir = os.path.join(default, "map")
    level_dir = os.path.join(default, "data", "levelData")
    challenge_dir = os.path.join(default, "data", "challengeData")

    for chapter, plan in enumerate(CHAPTERS):
        tileset = "map_tiles_%d.png" % chapter
        draw_tileset(os.path.join(map_dir, tileset), chapter)
        places = plan.get("places", [DEFAULT_PLACES] * 5)
        maps = [make_map("map%d" % (chapter * 5 + b), spec, places[b]) for b, spec in enumerate(plan["maps"])]
        if chapter == 0:
            pin_tutorial_places(maps)
        extra = {}
        if "barrier_gold" in plan:
            extra["barrier_gold_scale"] = plan["barrier_gold"]
        if "barrier_hp" in plan:
            extra["barrier_hp_scale"] = plan["barrier_hp"]
        for battle, m in enumerate(maps):
            index = chapter * 5 + battle
            write(os.path.join(map_dir, "map%d.tmx" % index), m.tmx(tileset))
            waves = campaign_waves(chapter, battle, plan["kinds"], m.route_count())
            check_waves(m.name, waves, m.route_count())
            barriers = barriers_for(index, m, 1 + battle % 2) if chapter > 0 and battle in (1, 3) else []
            covered = {int(b["place_id"]) for b in barriers}
            towers = []
            if chapter > 1 and battle == 0:
                free = next(i for i in range(len(m.places)) if i not in covered)
                towers = [{"id": str(chapter % 8), "lv": "0", "placename": "tower%d" % free}]
            write(os.path.join(level_dir, "levelData%d.plist" % index),
                  level_plist(plan["hp"], plan["gold"] + 40 * battle, plan["strength"], waves, barriers, towers,
                              extra))
            if chapter == 0:
                for need in TUTORIAL_PLACES[battle]:
                    if need >= len(m.places):
                        raise ValueError("%s: the tutorial needs place %d" % (m.name, need))
                tw = [wave([int(k) for k in e.split(",")], "0", 1.0, 1.5) for e in TUTORIAL_WAVES[battle]]
                check_waves(m.name, tw, m.route_count())
                tb = [tutorial_barrier(m)] if battle == 1 else []
                write(os.path.join(level_dir, "levelData%d_tutorial.plist" % battle),
                      level_plist(plan["hp"], 280, 1.0, tw, tb))

    for city, tag, mapfile in challenges(default):
        index = tag + city * 5
        stem = mapfile[:-4] if mapfile.endswith(".tmx") else mapfile
        tileset = "%s_tiles.png" % stem
        draw_tileset(os.path.join(map_dir, tileset), 3 + city * 3 + tag)
        spec = CHALLENGE_LAYOUTS[city % len(CHALLENGE_LAYOUTS)][tag % 3]
        m = make_map(stem, spec, DEFAULT_PLACES)
        write(os.path.join(map_dir, mapfile), m.tmx(tileset))
        waves = campaign_waves(3 + 3 * city, 2 + tag, CHALLENGE_KINDS[city % 3], m.route_count())
        check_waves(stem, waves, m.route_count())
        write(os.path.join(challenge_dir, "challengeData%d.plist" % index),
              level_plist(20, 500 + 50 * city, 1.4 + 0.2 * city, waves, barriers_for(index, m, 1),
                          extra={"mapfile": mapfile}))

    write(os.path.join(default, ".levels"), "ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
