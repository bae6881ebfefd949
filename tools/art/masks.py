#!/usr/bin/env python3
"""Writes data/sprites/masks.json: the 26 animal masks seen from the front (menu, floor, chapter select) and
from above (worn), the putting-on animations, the collectibles and the letter puzzle's pieces.
Run from the repository root: python3 tools/art/masks.py"""
import json
import math

INK = "#141418"
NAMES = ["Rooster", "Owl", "Tiger", "Pig", "Horse", "Rabbit", "Wolf", "Giraffe", "Collie", "Elephant", "Camel",
         "Monkey", "Unicorn", "Frog", "Mole", "Fox", "Panther", "Octopus", "Chamelion", "Fish", "Bat", "Walrus",
         "Crocodile", "Locust", "Cobra", "Rat"]


def E(cx, cy, rx, ry, fill, stroke=INK, width=1.5, **k):
    s = {"ellipse": [cx, cy, rx, ry], "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def C(cx, cy, r, fill, stroke=None, width=1.5, **k):
    s = {"circle": [cx, cy, r], "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def P(pts, fill, stroke=INK, width=1.5, **k):
    s = {"poly": list(pts), "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def L(x1, y1, x2, y2, stroke=INK, width=1.5, **k):
    s = {"line": [x1, y1, x2, y2], "stroke": stroke, "width": width}
    s.update(k)
    return s


def eyes(y=22, dx=6, r=2.6, white="#f4f0e0", pupil=INK, x=24):
    return [C(x - dx, y, r, white, INK, 1), C(x + dx, y, r, white, INK, 1), C(x - dx + 0.4, y + 0.4, r * 0.45, pupil),
            C(x + dx + 0.4, y + 0.4, r * 0.45, pupil)]


def slits(y=22, dx=6, colour="#f0d020"):
    return [E(24 - dx, y, 2.8, 1.8, colour, INK, 1), E(24 + dx, y, 2.8, 1.8, colour, INK, 1),
            E(24 - dx, y, 0.7, 1.6, INK, None), E(24 + dx, y, 0.7, 1.6, INK, None)]


# ---- front faces, 48 x 48 (the viewer looks at the mask; up is the top of the head)

def front(i):
    if i == 0:  # rooster: white head, red comb, yellow beak, wattle
        return [P([16, 12, 19, 3, 22, 10, 25, 2, 28, 10, 32, 4, 32, 13], "#d02020"),
                E(24, 25, 12, 15, "#f4f2ea"), *eyes(21, 6, 2.4),
                P([19, 27, 29, 27, 24, 36], "#f0b020"), E(24, 39, 3, 4, "#d02020")]
    if i == 1:  # owl: tufts, disc face, big amber eyes, hooked beak
        return [P([10, 6, 17, 14, 12, 18], "#6a4424"), P([38, 6, 31, 14, 36, 18], "#6a4424"),
                E(24, 26, 16, 16, "#8a5a30"), E(17, 24, 7, 7, "#d8c090", INK, 1), E(31, 24, 7, 7, "#d8c090", INK, 1),
                C(17, 24, 4, "#f0a020", INK, 1), C(31, 24, 4, "#f0a020", INK, 1), C(17, 24, 2, INK), C(31, 24, 2, INK),
                P([21, 29, 27, 29, 24, 36], "#3a3020")]
    if i == 2:  # tiger
        return [C(12, 12, 5, "#e07820"), C(36, 12, 5, "#e07820"), C(12, 12, 2.5, "#f4e0c0", None),
                C(36, 12, 2.5, "#f4e0c0", None), E(24, 26, 15, 15, "#e88a24"),
                P([24, 14, 21, 11, 27, 11], INK, None), L(11, 22, 17, 24, INK, 2), L(37, 22, 31, 24, INK, 2),
                L(10, 29, 16, 30, INK, 2), L(38, 29, 32, 30, INK, 2), E(24, 33, 8, 6, "#f8f0e0", INK, 1),
                *slits(22, 6, "#f0e040"), P([21, 29, 27, 29, 24, 32], "#d05060", INK, 1)]
    if i == 3:  # pig: pink, flop ears, round snout with nostrils
        return [P([9, 10, 18, 12, 12, 20], "#f0a0b0"), P([39, 10, 30, 12, 36, 20], "#f0a0b0"),
                E(24, 26, 15, 15, "#f4b4c0"), *eyes(21, 6, 2.2), E(24, 31, 7, 5, "#e88898"),
                E(21.5, 31, 1.4, 2, "#8a3040", None), E(26.5, 31, 1.4, 2, "#8a3040", None)]
    if i == 4:  # horse: long brown face, mane, white blaze
        return [P([15, 9, 17, 2, 20, 9], "#7a4a24"), P([33, 9, 31, 2, 28, 9], "#7a4a24"),
                P([20, 4, 28, 4, 26, 12, 22, 12], "#2a1a10"), E(24, 26, 10, 18, "#9a6034"),
                P([22, 14, 26, 14, 25, 30, 23, 30], "#f4f0e0", None), *eyes(20, 7, 2),
                E(24, 39, 8, 5, "#6a4024", INK, 1), C(21, 39, 1.2, INK), C(27, 39, 1.2, INK)]
    if i == 5:  # rabbit: long ears, white, pink inside, buck teeth
        return [E(17, 9, 4, 10, "#f0f0f0"), E(31, 9, 4, 10, "#f0f0f0"), E(17, 9, 1.8, 7, "#f0a0b0", None),
                E(31, 9, 1.8, 7, "#f0a0b0", None), E(24, 29, 13, 13, "#f4f4f4"), *eyes(26, 5, 2.2, "#f4f4f4", "#c02040"),
                P([22, 31, 26, 31, 24, 33], "#e07090", INK, 1), R(22, 34, 4, 4, "#ffffff"), L(24, 34, 24, 38, INK, 1)]
    if i == 6:  # wolf: grey, tall pointed ears, long muzzle
        return [P([10, 4, 20, 14, 12, 20], "#6a6a72"), P([38, 4, 28, 14, 36, 20], "#6a6a72"),
                P([9, 20, 24, 12, 39, 20, 34, 34, 24, 44, 14, 34], "#8a8a94"),
                P([18, 28, 24, 26, 30, 28, 24, 44], "#d8d8dc", None), *slits(22, 7, "#e0c030"),
                E(24, 40, 3, 2, INK, None)]
    if i == 7:  # giraffe: yellow with brown patches, ossicones
        return [L(19, 10, 17, 2, "#8a5a20", 2.5), L(29, 10, 31, 2, "#8a5a20", 2.5), C(17, 2, 2, "#5a3010"),
                C(31, 2, 2, "#5a3010"), E(9, 17, 5, 2.5, "#e8c050"), E(39, 17, 5, 2.5, "#e8c050"),
                E(24, 26, 11, 17, "#f0c850"), E(19, 15, 3, 2.5, "#a06020", None), E(29, 16, 2.5, 3, "#a06020", None),
                E(24, 23, 2.5, 2, "#a06020", None), E(18, 31, 2, 2.5, "#a06020", None), *eyes(20, 6, 2),
                E(24, 38, 7, 4, "#d8b890", INK, 1), C(21, 38, 1, INK), C(27, 38, 1, INK)]
    if i == 8:  # collie: brown with white blaze and muzzle, folded ears
        return [P([10, 8, 18, 12, 11, 22], "#8a5020"), P([38, 8, 30, 12, 37, 22], "#8a5020"),
                E(24, 26, 14, 15, "#b06a2c"), P([22, 12, 26, 12, 30, 40, 18, 40], "#f8f4ec", None),
                *eyes(22, 7, 2.2), E(24, 34, 4, 3, INK, None), L(24, 36, 24, 39, INK, 1)]
    if i == 9:  # elephant: big ears, trunk
        return [E(9, 24, 8, 12, "#8a8a98"), E(39, 24, 8, 12, "#8a8a98"), E(24, 22, 12, 14, "#9c9cac"),
                *eyes(20, 6, 2), P([20, 28, 28, 28, 27, 44, 21, 44], "#9c9cac"), L(21, 35, 27, 35, INK, 1),
                L(21, 40, 27, 40, INK, 1), P([15, 31, 19, 32, 14, 38], "#f4f0e0", INK, 1),
                P([33, 31, 29, 32, 34, 38], "#f4f0e0", INK, 1)]
    if i == 10:  # camel: tan, hump of hair, drooping lids, long lips
        return [E(13, 12, 3, 2.5, "#c09060"), E(35, 12, 3, 2.5, "#c09060"), E(24, 25, 11, 17, "#d4a870"),
                E(24, 10, 7, 4, "#a07040", None), *eyes(20, 6, 2.2), L(16, 18, 21, 18, INK, 1.5),
                L(27, 18, 32, 18, INK, 1.5), E(24, 37, 9, 6, "#c09060", INK, 1), L(24, 35, 24, 42, INK, 1),
                C(20, 34, 1, INK), C(28, 34, 1, INK)]
    if i == 11:  # monkey: round ears, pale heart face
        return [C(9, 22, 6, "#7a4a28", INK), C(39, 22, 6, "#7a4a28", INK), C(9, 22, 3, "#e0b890"),
                C(39, 22, 3, "#e0b890"), C(24, 24, 15, "#7a4a28", INK), E(19, 22, 5, 6, "#e8c49a", None),
                E(29, 22, 5, 6, "#e8c49a", None), E(24, 31, 9, 6, "#e8c49a", None), *eyes(22, 5, 2),
                C(22, 29, 0.9, INK), C(26, 29, 0.9, INK), L(19, 33, 29, 33, INK, 1.2)]
    if i == 12:  # unicorn: white, golden horn, rainbow mane
        return [P([21, 12, 24, 0, 27, 12], "#f0d040"), L(22, 9, 26, 7, INK, 1), L(22.5, 5, 25.5, 3.5, INK, 1),
                P([14, 8, 18, 14, 12, 16], "#f4f4f8"), P([34, 8, 30, 14, 36, 16], "#f4f4f8"),
                E(12, 18, 3, 8, "#e060a0", None), E(36, 18, 3, 8, "#60a0e0", None),
                E(24, 26, 11, 16, "#f8f8ff"), *eyes(21, 6, 2.2, "#f8f8ff", "#6030a0"),
                E(24, 37, 7, 4, "#f0c8d8", INK, 1), C(21, 37, 1, INK), C(27, 37, 1, INK)]
    if i == 13:  # frog: wide green, bulging eyes on top
        return [C(14, 14, 6, "#50b040", INK), C(34, 14, 6, "#50b040", INK), E(24, 28, 17, 12, "#5cc048"),
                C(14, 14, 3.5, "#f0f060", INK, 1), C(34, 14, 3.5, "#f0f060", INK, 1), E(14, 14, 2.8, 1, INK, None),
                E(34, 14, 2.8, 1, INK, None), L(11, 31, 37, 31, INK, 1.5), C(21, 24, 0.9, INK), C(27, 24, 0.9, INK)]
    if i == 14:  # mole: dark velvet, pink star nose, tiny eyes, claws
        return [E(24, 24, 14, 15, "#3a3a44"), C(19, 20, 1.2, "#101010"), C(29, 20, 1.2, "#101010"),
                *[P([24, 30, 24 + 7 * math.cos(math.radians(a)), 30 + 7 * math.sin(math.radians(a)),
                     24 + 7 * math.cos(math.radians(a + 30)), 30 + 7 * math.sin(math.radians(a + 30))],
                    "#f090a8", None) for a in range(0, 360, 45)], C(24, 30, 3, "#f8a8b8", INK, 1),
                L(10, 38, 13, 42, "#e8e0d0", 2), L(14, 39, 16, 43, "#e8e0d0", 2), L(38, 38, 35, 42, "#e8e0d0", 2),
                L(34, 39, 32, 43, "#e8e0d0", 2)]
    if i == 15:  # fox: orange, pointed ears, white cheeks, black nose
        return [P([9, 4, 20, 14, 11, 20], "#e06818"), P([39, 4, 28, 14, 37, 20], "#e06818"),
                P([12, 8, 17, 14, 13, 17], INK, None), P([36, 8, 31, 14, 35, 17], INK, None),
                P([8, 20, 24, 14, 40, 20, 24, 42], "#e8741c"), P([8, 20, 18, 28, 24, 42], "#f8f0e4", None),
                P([40, 20, 30, 28, 24, 42], "#f8f0e4", None), *slits(24, 7, "#f0c020"), E(24, 40, 2.6, 2, INK, None)]
    if i == 16:  # panther: black, yellow eyes, small ears, pink nose
        return [C(13, 13, 4.5, "#202028", INK), C(35, 13, 4.5, "#202028", INK), E(24, 26, 15, 14, "#24242c"),
                *slits(23, 6, "#f0e020"), P([21, 29, 27, 29, 24, 32], "#e07080", INK, 1),
                L(24, 32, 24, 34, "#606070", 1), L(10, 31, 18, 32, "#606070", 1), L(38, 31, 30, 32, "#606070", 1)]
    if i == 17:  # octopus: purple dome, tentacles below
        return [*[P([14 + 4 * k, 30, 18 + 4 * k, 30, 17 + 4 * k + (k - 2.5) * 2.2, 46, 15 + 4 * k + (k - 2.5) * 2.2,
                     46], "#9a50b0", INK, 1) for k in range(6)],
                E(24, 20, 15, 16, "#b060c8"), C(16, 12, 2, "#d090e0", None), C(30, 9, 1.5, "#d090e0", None),
                *eyes(24, 6, 3, "#f4e8b0")]
    if i == 18:  # chameleon: green, curled crest, turret eyes
        return [P([16, 14, 24, 0, 32, 14], "#3c9c4c"), E(24, 26, 14, 15, "#58b860"), L(12, 27, 36, 27, "#f0d040", 2),
                C(12, 22, 5, "#48a850", INK), C(36, 22, 5, "#48a850", INK), C(12, 22, 1.5, INK), C(36, 22, 1.5, INK),
                L(16, 34, 32, 34, INK, 1.5), C(20, 14, 1.2, "#e06030", None), C(28, 14, 1.2, "#e06030", None)]
    if i == 19:  # fish: blue scales, fins, round eyes, pouting mouth
        return [P([24, 2, 30, 10, 18, 10], "#f08020"), P([8, 30, 3, 38, 12, 36], "#f08020"),
                P([40, 30, 45, 38, 36, 36], "#f08020"), E(24, 25, 14, 16, "#3a80d0"),
                E(24, 33, 9, 7, "#90c0f0", None), *eyes(21, 7, 3.2), E(24, 35, 3, 2.5, "#f07080", INK, 1),
                L(14, 28, 17, 31, "#205090", 1), L(34, 28, 31, 31, "#205090", 1)]
    if i == 20:  # bat: huge ears, dark, red eyes, fangs
        return [P([6, 2, 20, 16, 8, 22], "#3a2a3a"), P([42, 2, 28, 16, 40, 22], "#3a2a3a"),
                P([9, 8, 17, 16, 10, 19], "#a06070", None), P([39, 8, 31, 16, 38, 19], "#a06070", None),
                E(24, 27, 13, 13, "#4a3a4a"), *eyes(24, 5, 2.3, "#e02020", INK),
                E(24, 30, 3, 2, "#2a1a2a", None), P([20, 34, 22, 34, 21, 38], "#ffffff", None),
                P([26, 34, 28, 34, 27, 38], "#ffffff", None)]
    if i == 21:  # walrus: brown, whiskered muzzle, long tusks
        return [E(24, 22, 15, 15, "#8a6040"), *eyes(17, 7, 2), E(18, 29, 7, 5, "#b08060"),
                E(30, 29, 7, 5, "#b08060"), C(24, 26, 2, "#3a2010"),
                P([17, 32, 21, 32, 20, 46, 18, 46], "#f8f4e4", INK, 1), P([27, 32, 31, 32, 30, 46, 28, 46], "#f8f4e4", INK, 1),
                *[C(x, y, 0.6, INK) for x, y in ((15, 28), (17, 31), (20, 28), (28, 28), (31, 31), (33, 28))]]
    if i == 22:  # crocodile: long jaw with teeth, eyes on top
        return [C(16, 10, 5, "#3a7a38", INK), C(32, 10, 5, "#3a7a38", INK), C(16, 10, 2.5, "#e0d040", INK, 1),
                C(32, 10, 2.5, "#e0d040", INK, 1), E(16, 10, 0.6, 2, INK, None), E(32, 10, 0.6, 2, INK, None),
                P([12, 14, 36, 14, 32, 46, 16, 46], "#4a8a44"),
                *[P([16 + 3 * k, 32 + k * 0.1, 18 + 3 * k, 32, 17 + 3 * k, 35], "#ffffff", None) for k in range(5)],
                L(15, 32, 33, 32, INK, 1.2), C(21, 43, 1, INK), C(27, 43, 1, INK)]
    if i == 23:  # locust: green, antennae, compound eyes, mandibles
        return [L(20, 12, 12, 0, INK, 1.5), L(28, 12, 36, 0, INK, 1.5), E(24, 26, 12, 17, "#7ab040"),
                E(14, 20, 5, 7, "#a05020", INK), E(34, 20, 5, 7, "#a05020", INK), C(13, 18, 1.5, "#f0d0a0", None),
                C(33, 18, 1.5, "#f0d0a0", None), L(16, 14, 32, 14, "#4a7020", 2), L(16, 8 + 26, 32, 34, "#4a7020", 1),
                P([18, 40, 23, 40, 21, 45], "#5a4020"), P([30, 40, 25, 40, 27, 45], "#5a4020")]
    if i == 24:  # cobra: wide hood, pattern, forked tongue
        return [E(24, 26, 20, 18, "#b08830"), E(24, 26, 15, 14, "#d8b860", None), E(24, 22, 8, 12, "#c09840"),
                C(15, 26, 2.5, "#3a2a10", None), C(33, 26, 2.5, "#3a2a10", None), *slits(18, 4, "#f03020"),
                L(24, 34, 24, 40, "#d02030", 1.2), L(24, 40, 22, 43, "#d02030", 1), L(24, 40, 26, 43, "#d02030", 1)]
    # 25 rat: grey, big pink ears, long snout, whiskers
    return [C(11, 12, 7, "#8a8a90", INK), C(37, 12, 7, "#8a8a90", INK), C(11, 12, 4, "#f0a8b8", None),
            C(37, 12, 4, "#f0a8b8", None), P([10, 20, 24, 14, 38, 20, 26, 42, 22, 42], "#9a9aa2"),
            *eyes(23, 6, 1.8, "#1a1a1a", "#f0f0f0"), C(24, 41, 2, "#f07090", INK, 1),
            L(14, 36, 21, 38, "#303030", 0.8), L(34, 36, 27, 38, "#303030", 0.8), L(14, 40, 21, 39, "#303030", 0.8),
            L(34, 40, 27, 39, "#303030", 0.8)]


def R(x, y, w, h, fill, stroke=None, width=1.5, **k):
    s = {"rect": [x, y, w, h], "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def main_colour(i):
    # the face: the largest ellipse or circle
    best, area = None, 0
    for s in front(i):
        if "ellipse" in s and s["ellipse"][2] * s["ellipse"][3] > area:
            best, area = s, s["ellipse"][2] * s["ellipse"][3]
        if "circle" in s and s["circle"][2] ** 2 > area:
            best, area = s, s["circle"][2] ** 2
    return best["fill"]


def transform(shape, f, dx=0.0, dy=0.0):
    """The shape scaled by f about (0, 0), then moved."""
    s = dict(shape)
    for key, coords in (("ellipse", 4), ("circle", 3), ("rect", 4)):
        if key in s:
            v = s[key]
            if key == "rect":
                s[key] = [v[0] * f + dx, v[1] * f + dy, v[2] * f, v[3] * f]
            elif key == "circle":
                s[key] = [v[0] * f + dx, v[1] * f + dy, v[2] * f]
            else:
                s[key] = [v[0] * f + dx, v[1] * f + dy, v[2] * f, v[3] * f]
    for key in ("poly", "line"):
        if key in s:
            v = s[key]
            s[key] = [c * f + (dx if n % 2 == 0 else dy) for n, c in enumerate(v)]
    if "width" in s:
        s["width"] = max(0.6, s["width"] * f * 1.4)
    return {k: (round(v, 2) if isinstance(v, float) else [round(c, 2) for c in v] if isinstance(v, list) else v)
            for k, v in s.items()}


def rotated(shape, cx, cy):
    """Front-view shapes turned so that up becomes +x (the way a worn mask faces)."""
    s = dict(shape)

    def turn(x, y):
        # The top of the face points along +x; the mask's right (the viewer's left) lies toward +y.
        return cx + (cy - y), cy + (cx - x)

    for key in ("poly", "line"):
        if key in s:
            v = s[key]
            out = []
            for n in range(0, len(v), 2):
                out += list(turn(v[n], v[n + 1]))
            s[key] = out
    for key in ("ellipse", "circle"):
        if key in s:
            v = list(s[key])
            x, y = turn(v[0], v[1])
            v[0], v[1] = x, y
            if key == "ellipse":
                v[2], v[3] = v[3], v[2]
            s[key] = v
    if "rect" in s:
        x, y, w, h = s["rect"]
        nx, ny = turn(x + w, y + h)
        s["rect"] = [nx, ny, h, w]
    return s


def framed(shapes, frame):
    return [dict(s, frames=[frame, frame]) for s in shapes]


def sprite(frames, w, h, ox, oy, look, mask=None):
    d = {"frames": frames, "w": w, "h": h, "ox": ox, "oy": oy, "look": look}
    if mask:
        d["mask"] = mask
    return d


def worn(i):
    """The mask seen from above, 16 x 16 about (8, 8), facing +x: the front face squeezed to the head's size,
    turned so that its top points forward, over a rim in the face's colour."""
    return [C(8, 8, 6.2, main_colour(i), INK, 1)] + [transform(rotated(s, 24, 24), 0.27, 8 - 24 * 0.27, 8 - 24 * 0.27)
                                                     for s in front(i)]


out = {}
# The menu's column and the unlock screens: front faces, 48 x 48.
out["sprMaskMenu"] = sprite(26, 48, 48, 24, 24, [s for i in range(26) for s in framed(front(i), i)], [8, 8, 40, 40])
# Worn on the head and lying on the floor.
out["sprMasks"] = sprite(26, 16, 16, 8, 8, [s for i in range(26) for s in framed(worn(i), i)], [4, 4, 12, 12])
out["sprMaskDropFront"] = sprite(26, 16, 16, 8, 8, [s for i in range(26) for s in framed(
    [transform(s, 1 / 3) for s in front(i)], i)], [4, 4, 12, 12])
out["sprMaskDropBack"] = sprite(26, 16, 16, 8, 8, [s for i in range(26) for s in framed(
    [E(8, 8, 5.5, 6, main_colour(i), INK, 1), E(8, 8.5, 3.8, 4.2, "#2a2020", None, alpha=0.55),
     L(2.5, 8, 0.5, 8, "#202020", 1), L(13.5, 8, 15.5, 8, "#202020", 1)], i)], [4, 4, 12, 12])
# The putting-on animation over sprPMaskSlip's 4 frames: the mask comes up from the hands onto the face. It
# plays at 0.15 a frame, so it is over (27 frames) before the 30 frames in which the player can take nothing
# from the floor: a pick-up would cut it short and the mask would never go on.
for i, name in enumerate(NAMES):
    look = [dict(s, move=[-1.68, 0]) for s in
            [transform(rotated(t, 24, 24), 0.27, 8 - 24 * 0.27 + 6.3, 8 - 24 * 0.27) for t in front(i)]]
    look.insert(0, C(14.3, 8, 6.2, main_colour(i), INK, 1, move=[-1.68, 0]))
    out[f"spr{name}Mask"] = sprite(4, 16, 16, 8, 8, look)


# ---- the collectibles

def token_frames():
    look = []
    for f in range(8):
        c = abs(math.cos(math.radians(f * 22.5)))
        rx = max(0.8, 6 * c)
        look += [E(8, 8, rx, 7, "#e8c040", INK, 1, frames=[f, f]),
                 E(8, 8, max(0.4, rx - 2.2), 4.8, "#fff0a0", None, frames=[f, f])]
        if c > 0.4:
            look.append(L(8 - 1.6 * c, 5.5, 8 + 1.6 * c, 10.5, "#8a6010", 1.2, frames=[f, f]))
            look.append(L(8 + 1.6 * c, 5.5, 8 - 1.6 * c, 10.5, "#8a6010", 1.2, frames=[f, f]))
    return look


def corpse(i, suit):
    """A dead man on his back, arms flung, in a pool; frame 1 is only the mask on his head."""
    body = [E(20, 22, 15, 11, "#7a0c0c", None, alpha=0.85), E(27, 27, 6, 4, "#900e0e", None, alpha=0.8),
            L(14, 14, 6, 6, suit, 3.5), L(14, 28, 8, 36, suit, 3.5), C(6, 6, 2, "#d8a878"), C(8, 36, 2, "#d8a878"),
            L(26, 16, 36, 12, "#2a2a30", 4), L(26, 26, 37, 30, "#2a2a30", 4),
            E(20, 21, 8, 6.5, suit, INK, 1), C(11, 21, 5, "#d8a878", INK, 1)]
    mask = [transform(rotated(s, 24, 24), 0.3, 11 - 24 * 0.3, 21 - 24 * 0.3) for s in front(i)]
    return [dict(s, frames=[0, 0]) for s in body] + [dict(C(11, 21, 5.6, main_colour(i), INK, 1), frames=[1, 1])] + \
        [dict(s, frames=[1, 1]) for s in mask]


out["sprToken"] = sprite(8, 16, 16, 8, 8, token_frames(), [2, 1, 14, 15])
out["sprNoMask"] = sprite(1, 16, 16, 8, 8, [C(8, 8, 6, "#202024", "#f0f0f0", 1.5), L(4, 12, 12, 4, "#f0f0f0", 1.5)])
out["sprCobraDead"] = sprite(2, 40, 40, 20, 21, corpse(24, "#3a5a30"), [6, 10, 34, 32])
out["sprLocustDead"] = sprite(2, 40, 40, 20, 21, corpse(23, "#5a4a30"), [6, 10, 34, 32])
out["sprWalrusDead"] = sprite(2, 40, 40, 20, 21, corpse(21, "#2a3a5a"), [6, 10, 34, 32])

# ---- the letter puzzle: glyphs I W A S B O R N T H E U as strokes in a 20 x 24 box

GLYPHS = {
    "I": [[(10, 4), (10, 20)], [(6, 4), (14, 4)], [(6, 20), (14, 20)]],
    "W": [[(4, 4), (7, 20), (10, 10), (13, 20), (16, 4)]],
    "A": [[(4, 20), (10, 4), (16, 20)], [(6.5, 14), (13.5, 14)]],
    "S": [[(15, 5), (7, 4), (5, 7), (6, 10.5), (14, 13), (15.5, 16.5), (13, 20), (5, 19)]],
    "B": [[(5, 4), (5, 20)], [(5, 4), (12, 4), (14, 6), (14, 10), (12, 12), (5, 12)],
          [(12, 12), (15, 14), (15, 18), (13, 20), (5, 20)]],
    "O": [[(10, 4), (14, 5.5), (15.5, 9), (15.5, 15), (14, 18.5), (10, 20), (6, 18.5), (4.5, 15), (4.5, 9),
           (6, 5.5), (10, 4)]],
    "R": [[(5, 20), (5, 4), (12, 4), (14, 6), (14, 10), (12, 12), (5, 12)], [(9, 12), (15, 20)]],
    "N": [[(5, 20), (5, 4), (15, 20), (15, 4)]],
    "T": [[(4, 4), (16, 4)], [(10, 4), (10, 20)]],
    "H": [[(5, 4), (5, 20)], [(15, 4), (15, 20)], [(5, 12), (15, 12)]],
    "E": [[(15, 4), (5, 4), (5, 20), (15, 20)], [(5, 12), (13, 12)]],
    "U": [[(5, 4), (5, 16), (7, 20), (13, 20), (15, 16), (15, 4)]],
}
ORDER = "IWASBORNTHEU"


def strokes(ch, colour, width, dx=0, dy=0, **k):
    shapes = []
    for line in GLYPHS[ch]:
        for (x1, y1), (x2, y2) in zip(line, line[1:]):
            shapes.append(L(x1 + dx, y1 + dy, x2 + dx, y2 + dy, colour, width, **k))
    return shapes


# A loose letter: a pale card with the glyph; its frame is the glyph code.
loose = []
for n, ch in enumerate(ORDER):
    loose += framed([R(1, 1, 18, 22, "#e8e0c8", INK, 1), R(2.5, 2.5, 15, 19, "#f4eedc", None)] +
                    strokes(ch, "#2a2030", 2.6), n)
out["sprLetter"] = sprite(12, 20, 24, 10, 12, loose, [2, 2, 18, 22])
out["sprLetterSocket"] = sprite(2, 20, 24, 10, 12, [
    R(1, 1, 18, 22, "#101018", "#8080a0", 1.5, frames=[0, 0]),
    R(1, 1, 18, 22, "#303048", "#ffffff", 2, frames=[1, 1])], [4, 4, 16, 20])
# Locked in: the glyph lit, a light running along it over 13 frames; and its glow, for the additive streaks.
for ch in ORDER:
    look = [R(1, 1, 18, 22, "#1a1028", "#f0c0ff", 1)] + strokes(ch, "#ffffff", 2.8)
    look += [dict(s, alpha=0.55) for s in strokes(ch, "#ff80ff", 1.2, swing=[0, 1.2])]
    out[f"spr{ch}"] = sprite(13, 20, 24, 10, 12, look, [2, 2, 18, 22])
    out[f"spr{ch}Glow"] = sprite(13, 20, 24, 10, 12, [dict(s, alpha=0.35) for s in strokes(ch, "#ffffff", 5)] +
                                 [dict(s, fade=-0.02) for s in strokes(ch, "#ffffff", 2.4)])
out["sprPuzzlePoint"] = {"frames": 1, "w": 4, "h": 4, "ox": 2, "oy": 2}

with open("data/sprites/masks.json", "w") as f:
    f.write("{\n")
    items = list(out.items())
    for n, (k, v) in enumerate(items):
        f.write(f" {json.dumps(k)}: {json.dumps(v, separators=(',', ':'))}" + (",\n" if n + 1 < len(items) else "\n"))
    f.write("}\n")
