#!/usr/bin/env python3
"""Writes data/sprites/ending.json: the balcony's last scene (the old man, the shot, the mask thrown away, the
cigarette and the photograph), the credits' blot, the boat bar's hostage and curtain, and the show hall's
pillar and lorry. Run from the repository root: python3 tools/art/ending.py"""
import json
import math

INK = "#141418"
JACKET = "#d07030"
HAIR = "#3a2616"
SKIN = "#e0b080"
GOLD = "#d8b040"


def player_body():
    return [{"ellipse": [15, 16, 6, 9], "fill": JACKET, "stroke": INK, "width": 1}]


def head():
    return [{"circle": [16, 16, 4.5], "fill": HAIR}]


def at(frame, shape):
    s = dict(shape)
    s["frames"] = [frame, frame]
    return s


def lerp(a, b, t):
    return a + (b - a) * t


sprites = {}

# The old man in his chair, facing the bay (to the left); his head nods as he talks.
sprites["sprOldman"] = {"frames": 4, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [8, 8, 24, 24], "look": [
    {"rect": [12, 7, 13, 18], "fill": "#5a3a22", "stroke": INK, "width": 1},
    {"rect": [21, 8, 4, 16], "fill": "#4a2c18"},
    {"ellipse": [15, 16, 5.5, 7.5], "fill": "#7c7c84", "stroke": INK, "width": 1},
    {"line": [13, 10, 8, 11], "stroke": "#7c7c84", "width": 2.5},
    {"line": [13, 22, 8, 21], "stroke": "#7c7c84", "width": 2.5},
    {"circle": [7.5, 11, 1.6], "fill": SKIN},
    {"circle": [7.5, 21, 1.6], "fill": SKIN},
    {"circle": [15, 16, 4], "fill": "#e8e4dc", "stroke": INK, "width": 0.8, "swing": [-1, 0]},
    {"ellipse": [13, 16, 1.2, 2.2], "fill": SKIN, "swing": [-1, 0]}]}

# His fall: he slumps out of the chair while the blood spreads (19 frames).
death = [{"rect": [12, 7, 13, 18], "fill": "#5a3a22", "stroke": INK, "width": 1},
         {"rect": [21, 8, 4, 16], "fill": "#4a2c18"},
         {"ellipse": [12, 16, 2, 2], "fill": "#8a1010", "alpha": 0.9, "grow": 0.35, "pivot": [12, 16]}]
for f in range(19):
    t = min(1.0, f / 12)
    cx = lerp(15, 8, t)
    death += [at(f, {"ellipse": [cx, 16, 5.5, 7.5], "fill": "#7c7c84", "stroke": INK, "width": 1}),
              at(f, {"line": [cx - 2, 10, cx - 7, lerp(11, 6, t)], "stroke": "#7c7c84", "width": 2.5}),
              at(f, {"line": [cx - 2, 22, cx - 7, lerp(21, 26, t)], "stroke": "#7c7c84", "width": 2.5}),
              at(f, {"circle": [cx - 1, 16, 4], "fill": "#e8e4dc", "stroke": INK, "width": 0.8}),
              at(f, {"circle": [cx - 1, 15, 1.2], "fill": "#7a0c0c"})]
sprites["sprOldmanDeath"] = {"frames": 19, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [8, 8, 24, 24],
                             "look": death}

# The boss's gun raised in both hands, fired at frame 9 and lowered (20 frames).
shot = list(player_body())
for f in range(20):
    recoil = 2.5 if 9 <= f <= 11 else (1.0 if f == 12 else 0)
    reach = lerp(4, 13, min(1.0, f / 6)) if f < 16 else lerp(13, 5, (f - 15) / 4)
    gx = 16 + reach - recoil
    shot += [at(f, {"line": [16, 12, gx, 15], "stroke": JACKET, "width": 2.5}),
             at(f, {"line": [16, 20, gx, 17], "stroke": JACKET, "width": 2.5}),
             at(f, {"rect": [gx - 1, 14.5, 7, 3], "fill": GOLD, "stroke": INK, "width": 0.8})]
    if 9 <= f <= 10:
        shot.append(at(f, {"poly": [gx + 6, 14, gx + 13, 16, gx + 6, 18], "fill": "#fff4a0"}))
sprites["sprPAttackBossgun"] = {"frames": 20, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [11, 11, 21, 21],
                                "look": shot + head()}

# The mask taken off and thrown to the left (21 frames): the hand goes to the face, lifts it away, swings
# it back and lets go at frame 16.
throw = list(player_body()) + head()
for f in range(21):
    if f < 6:
        hx, hy = lerp(22, 18, f / 5), lerp(20, 16, f / 5)
    elif f < 12:
        hx, hy = lerp(18, 13, (f - 6) / 5), lerp(16, 22, (f - 6) / 5)
    else:
        hx, hy = lerp(13, 4, (f - 12) / 8), lerp(22, 18, (f - 12) / 8)
    throw.append(at(f, {"line": [16, 20, hx, hy], "stroke": JACKET, "width": 2.5}))
    if f < 16:
        throw.append(at(f, {"ellipse": [hx, hy, 3.5, 4], "fill": "#f4f2ea", "stroke": INK, "width": 0.8}))
sprites["sprPThrowMask"] = {"frames": 21, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [11, 11, 21, 21],
                            "look": throw}

# The cigarette (161 frames): the lighter at the mouth at 13, then the hand goes to the mouth and back
# three times, the ember glowing each time it is drawn on.
ending = list(player_body()) + head()
for f in range(161):
    if f < 24:
        hx, hy = lerp(20, 19, f / 23), lerp(21, 17, f / 23)
    else:
        phase = ((f - 24) % 40) / 40
        near = 0.5 - 0.5 * math.cos(2 * math.pi * phase)
        hx, hy = lerp(19, 24, near), lerp(17, 22, near)
    ending.append(at(f, {"line": [16, 20, hx, hy], "stroke": JACKET, "width": 2.5}))
    if f >= 10:
        glow = 1.0 if f < 24 else 0.55 + 0.45 * math.cos(2 * math.pi * ((f - 24) % 40) / 40)
        ending.append(at(f, {"line": [hx, hy, hx + 3, hy - 1], "stroke": "#f0f0e8", "width": 1}))
        ending.append(at(f, {"circle": [hx + 3, hy - 1, 0.9], "fill": "#ff6020", "alpha": round(glow, 2)}))
    if 10 <= f <= 18:
        ending.append(at(f, {"poly": [hx + 4, hy, hx + 6, hy - 3, hx + 7, hy + 1], "fill": "#ffd040"}))
sprites["sprPEnding"] = {"frames": 161, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [11, 11, 21, 21],
                         "look": ending}

# The photograph tumbling: three ways of turning over in the air, eight frames each.
for n, (axis, tilt) in enumerate([("x", 0), ("y", 0), ("x", 30)], start=1):
    look = []
    for f in range(8):
        c = math.cos(2 * math.pi * f / 8)
        sx, sy = (abs(c), 1.0) if axis == "x" else (1.0, abs(c))
        front = c >= 0
        pts = []
        for (px, py) in [(-5, -4), (5, -4), (5, 4), (-5, 4)]:
            x, y = px * sx, py * sy
            a = math.radians(tilt)
            pts += [round(8 + x * math.cos(a) - y * math.sin(a), 2), round(8 + x * math.sin(a) + y * math.cos(a), 2)]
        look.append(at(f, {"poly": pts, "fill": "#f2eee0" if front else "#d8d2bc", "stroke": "#3a3228", "width": 0.6}))
        if front and sx > 0.4 and sy > 0.4:
            inner = [round(8 + (v - 8) * 0.7, 2) for v in pts]
            look.append(at(f, {"poly": inner, "fill": "#6a7890"}))
    sprites[f"sprPhotoFlip{n}"] = {"frames": 8, "w": 16, "h": 16, "ox": 8, "oy": 8, "look": look}

# The credits' ink blot: it opens from a drop to a ragged stain and fades (28 frames).
blot = []
for k, (dx, dy, r) in enumerate([(0, 0, 5), (6, 3, 3), (-5, 4, 3.5), (3, -6, 2.5), (-4, -5, 2.8), (8, -2, 2)]):
    blot.append({"circle": [32 + dx, 32 + dy, r], "fill": "#ffffff", "alpha": 0.9, "grow": 0.12,
                 "pivot": [32, 32], "fade": -0.03})
sprites["sprSpread"] = {"frames": 28, "w": 64, "h": 64, "ox": 32, "oy": 32, "look": blot}

# The boat bar's hostage: a man tied to a chair, who struggles.
sprites["sprSacrifice"] = {"frames": 4, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [8, 8, 24, 24], "look": [
    {"rect": [10, 8, 14, 16], "fill": "#6a4a2a", "stroke": INK, "width": 1},
    {"ellipse": [16, 16, 5.5, 7.5], "fill": "#3a6a8a", "stroke": INK, "width": 1, "swing": [0.6, 0]},
    {"line": [10, 13, 22, 13], "stroke": "#c8b070", "width": 1.5},
    {"line": [10, 19, 22, 19], "stroke": "#c8b070", "width": 1.5},
    {"circle": [15, 16, 4.2], "fill": "#2a1a10", "stroke": INK, "width": 0.8, "swing": [-1.2, 0]},
    {"rect": [10, 14.5, 3, 3], "fill": "#e8e0d0", "swing": [-1.2, 0]}]}

# A heavy red curtain, in folds, lying across a doorway (turned for an upright one).
curtain = [{"rect": [0, 0, 48, 10], "fill": "#6a0c18", "stroke": INK, "width": 1}]
for i in range(8):
    curtain.append({"rect": [1 + 6 * i, 1, 3, 8], "fill": "#9a1a28", "alpha": 0.8})
curtain.append({"line": [0, 1, 48, 1], "stroke": "#c8a040", "width": 1.5})
sprites["sprCorvaneCurtain"] = {"frames": 1, "w": 48, "h": 10, "ox": 0, "oy": 0, "mask": [0, 0, 48, 10],
                                "look": curtain}

# A column of the show hall, ringed with a neon band.
sprites["sprVexaPillar"] = {"frames": 1, "w": 24, "h": 24, "ox": 12, "oy": 12, "mask": [2, 2, 22, 22],
                            "shape": "ellipse", "look": [
    {"circle": [12, 12, 10], "fill": "#3a3440", "stroke": INK, "width": 1},
    {"circle": [12, 12, 8], "stroke": "#e040c0", "width": 1.5, "alpha": 0.9},
    {"circle": [12, 12, 5], "fill": "#4c4656"}]}

# A lorry seen from above: the cab to the right, the box behind it.
sprites["sprTruck"] = {"frames": 1, "w": 96, "h": 40, "ox": 48, "oy": 20, "mask": [0, 2, 96, 38], "look": [
    {"rect": [0, 2, 70, 36], "fill": "#c8c8c0", "stroke": INK, "width": 1},
    {"line": [4, 8, 66, 8], "stroke": "#a0a098", "width": 1},
    {"line": [4, 32, 66, 32], "stroke": "#a0a098", "width": 1},
    {"rect": [6, 12, 58, 16], "fill": "#b03030", "alpha": 0.8},
    {"rect": [72, 5, 22, 30], "fill": "#3050a0", "stroke": INK, "width": 1},
    {"rect": [86, 8, 6, 24], "fill": "#a0c8e0", "alpha": 0.8},
    {"rect": [70, 0, 6, 4], "fill": "#202020"},
    {"rect": [70, 36, 6, 4], "fill": "#202020"},
    {"rect": [10, 0, 8, 2], "fill": "#202020"},
    {"rect": [10, 38, 8, 2], "fill": "#202020"}]}

with open("data/sprites/ending.json", "w") as out:
    out.write("{\n")
    names = list(sprites)
    for i, name in enumerate(names):
        out.write(f'  "{name}": {json.dumps(sprites[name], separators=(", ", ": "))}')
        out.write(",\n" if i + 1 < len(names) else "\n")
    out.write("}\n")
