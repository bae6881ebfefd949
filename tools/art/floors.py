#!/usr/bin/env python3
"""Writes data/sprites/floors.json: the 32 x 32 floor tiles the rooms' tile areas repeat."""
import json
import random
import sys
from pathlib import Path

S = 32


def rect(x, y, w, h, fill, **kw):
    return {"rect": [x, y, w, h], "fill": fill, **kw}


def line(x1, y1, x2, y2, stroke, width=1, **kw):
    return {"line": [x1, y1, x2, y2], "stroke": stroke, "width": width, **kw}


def specks(rng, colours, n, size=1.0):
    return [rect(rng.uniform(0, S - size), rng.uniform(0, S - size), size, size, rng.choice(colours)) for _ in range(n)]


def grid(base, grout, cell, width=1, shade=None):
    out = [rect(0, 0, S, S, base)]
    if shade:  # a lighter top-left and darker bottom-right edge on each tile
        for y in range(0, S, cell):
            for x in range(0, S, cell):
                out.append(rect(x + 1, y + 1, cell - 2, 1, shade[0]))
                out.append(rect(x + 1, y + cell - 2, cell - 2, 1, shade[1]))
    for k in range(0, S, cell):
        out.append(rect(k, 0, width, S, grout))
        out.append(rect(0, k, S, width, grout))
    return out


def checker(a, b, grout):
    out = [rect(0, 0, S, S, a), rect(16, 0, 16, 16, b), rect(0, 16, 16, 16, b)]
    out += [rect(0, 0, S, 1, grout), rect(0, 16, S, 1, grout), rect(0, 0, 1, S, grout), rect(16, 0, 1, S, grout)]
    return out


def carpet(rng, base, pattern, fleck):
    out = [rect(0, 0, S, S, base)]
    for cx, cy in ((8, 8), (24, 24)):
        out.append({"poly": [cx, cy - 5, cx + 5, cy, cx, cy + 5, cx - 5, cy], "fill": pattern})
    for cx, cy in ((24, 8), (8, 24)):
        out.append({"circle": [cx, cy, 1.5], "fill": pattern})
    return out + specks(rng, [fleck], 24, 1)


def planks(rng, tones, gap):
    out = [rect(0, 0, S, S, gap)]
    for row in range(4):
        y = row * 8
        joint = (row * 13) % 32
        for x0, x1 in ((joint - 32, joint), (joint, joint + 32)):
            a, b = max(0, x0), min(S, x1)
            if b - a <= 0:
                continue
            tone = rng.choice(tones)
            out.append(rect(a + (0 if a == 0 else 1), y + 1, b - a - (0 if a == 0 else 1), 7, tone))
            for _ in range(2):  # grain
                gy = y + rng.uniform(2, 6)
                out.append(line(a, gy, b, gy + rng.uniform(-0.5, 0.5), "#00000022", 0.6))
    return out


def concrete(rng, base, dark, light):
    out = [rect(0, 0, S, S, base)]
    out += specks(rng, [dark, light], 40, 1)
    out.append(rect(0, 0, S, 1, "#00000018"))
    out.append(rect(0, 0, 1, S, "#00000018"))
    return out


def main():
    rng = random.Random(1989)
    looks = {
        "sprFloorCheckerBW": checker("#d6d0c2", "#2c2a30", "#8a8478"),
        "sprFloorTileWhite": grid("#dcdcd4", "#a8a8a0", 16, shade=("#eeeee8", "#c8c8c0")),
        "sprFloorTileBlue": grid("#5a86a8", "#3a5a74", 8),
        "sprFloorCarpetRed": carpet(rng, "#6a1e26", "#82303a", "#50141c"),
        "sprFloorCarpetGreen": carpet(rng, "#2e4a36", "#3e5e44", "#22382a"),
        "sprFloorCarpetPurple": carpet(rng, "#4a2a5a", "#5e3a70", "#361e44"),
        "sprFloorWoodLight": planks(rng, ["#a87a4a", "#b2844e", "#9c7044"], "#5a3e24"),
        "sprFloorWoodDark": planks(rng, ["#5a3a26", "#64422a", "#4e3222"], "#2a1a12"),
        "sprFloorConcrete": concrete(rng, "#7a7a76", "#62625e", "#8e8e88"),
        "sprFloorStation": grid("#c8b48a", "#6e6048", 16, shade=("#d8c49a", "#b4a07a")),
        "sprFloorAsphalt": concrete(rng, "#3a3a3e", "#2a2a2e", "#4c4c50"),
        "sprFloorLino": checker("#b8c4a0", "#6e8a5a", "#5a6e4a"),
    }
    sprites = {
        name: {"frames": 1, "w": S, "h": S, "ox": 0, "oy": 0, "mask": [0, 0, S, S], "look": look}
        for name, look in looks.items()
    }
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "data/sprites/floors.json"
    out.write_text(json.dumps(sprites, indent=1) + "\n")


if __name__ == "__main__":
    main()
