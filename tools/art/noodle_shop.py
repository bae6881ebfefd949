#!/usr/bin/env python3
"""Writes data/sprites/noodle_shop.json: the noodle shop's cook seen from above, facing right (angle 0),
trembling with his hands over his cap, then turning to plead with them held out; and the rider holding him
by the collar.
Run from the repository root: python3 tools/art/noodle_shop.py"""
import json

from shapes import C, E

INK = "#141418"
WHITE = "#e8e8e0"
WHITE_EDGE = "#3a3a3a"
CAP = "#ffffff"
APRON = "#8a2a20"
SKIN = "#d9a880"
SKIN_EDGE = "#402a18"
JACKET = "#2a2a30"
JACKET_EDGE = "#0a0a0c"
HELMET = "#c03030"
HELMET_EDGE = "#400808"
VISOR = "#101014"
GLOVE = "#c89070"


def hand(cx, cy, **k):
    return E(cx, cy, 2, 1.6, SKIN, INK, 0.6, **k)


def cook(dx=0, **k):
    """His body: the white jacket, the apron's strings across it, his head under the cap."""
    return [E(15 + dx, 16, 6.5, 9.5, WHITE, WHITE_EDGE, **k),
            dict({"rect": [11 + dx, 14.5, 9, 3], "fill": APRON}, **k),
            C(16 + dx, 16, 4.6, SKIN, SKIN_EDGE, 0.8, **k),
            C(15 + dx, 16, 3.6, CAP, "#9a9a9a", 0.6, **k)]


def sprite(frames, w, h, look, mask):
    return {"frames": frames, "w": w, "h": h, "ox": w / 2, "oy": h / 2, "mask": mask, "look": look}


sprites = {}
shiver = {"swing": [0.6, 0.3]}
# Cowering in his corner: both hands over the cap, the whole of him shivering.
sprites["sprSushiGuyShake"] = sprite(4, 32, 32, cook(**shiver) + [hand(18, 12, **shiver), hand(18, 20, **shiver)],
                                     [10, 8, 22, 24])
# Turned to the rider: the hands come down off the cap and open out, pleading (frames 0 to 3).
sprites["sprSushiGuy"] = sprite(4, 32, 32, cook() + [hand(18, 12, move=[1.2, -1.3]), hand(18, 20, move=[1.2, 1.3])],
                                [10, 8, 22, 24])
# The rider on the left holds the cook on the right by his collar; the cook shakes in his grip.
shake = {"swing": [0.5, 0.4]}
sprites["sprBikerSushi"] = sprite(4, 48, 32, [
    E(12, 16, 6.5, 9.5, JACKET, JACKET_EDGE),
    C(13, 16, 5, HELMET, HELMET_EDGE, 0.8),
    {"poly": [15, 12.5, 18, 14, 18, 18, 15, 19.5], "fill": VISOR}] + cook(16, **shake) + [
    {"line": [14, 10, 27, 12], "stroke": JACKET, "width": 3},
    {"line": [14, 22, 27, 20], "stroke": JACKET, "width": 3},
    E(27, 12, 2.2, 1.8, GLOVE, INK, 0.6),
    E(27, 20, 2.2, 1.8, GLOVE, INK, 0.6),
    hand(35, 11, **shake),
    hand(35, 21, **shake)], [4, 6, 44, 26])

with open("data/sprites/noodle_shop.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites.items()))
    f.write("\n}\n")
