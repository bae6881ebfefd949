#!/usr/bin/env python3
"""Writes data/sprites/prankcall.json: the phone company's executive in his grey suit and his desk with its
terminal; the masked protagonist on his knees and stamped flat; the biker's kick and his stamp.
Run from the repository root: python3 tools/art/prankcall.py"""
import json

INK = "#141418"
JACKET = "#d07030"   # the protagonist's jacket
HAIR = "#3a2616"
BIKER = "#2a2a30"
HELMET = "#c03030"

sprites = {}

# The executive from above, facing right: a heavy man in a grey suit, his arms swinging as he walks.
sprites["sprCEO"] = {"frames": 8, "w": 40, "h": 40, "ox": 20, "oy": 20, "mask": [13, 13, 27, 27], "look": [
    {"line": [18, 12, 11, 12], "stroke": "#3a3a44", "width": 4, "swing": [3, 0]},
    {"line": [18, 28, 11, 28], "stroke": "#3a3a44", "width": 4, "swing": [-3, 0]},
    {"ellipse": [19, 20, 9, 13], "fill": "#70707c", "stroke": INK, "width": 1},
    {"poly": [24, 18, 28, 20, 24, 22], "fill": "#a02030"},
    {"circle": [21, 20, 5.5], "fill": "#c8c8c0"},
    {"circle": [22, 20, 3.5], "fill": "#e0b090"}]}

# His desk: the top along the bottom, the terminal facing the chair behind it (the chair at the origin's
# right and 26 px up, where the biker sits to hack).
sprites["sprCeoTable"] = {"frames": 4, "w": 32, "h": 48, "ox": 4, "oy": 40, "mask": [4, 32, 28, 48], "look": [
    {"circle": [16, 14, 6], "fill": "#282830", "stroke": INK, "width": 1},
    {"rect": [0, 30, 32, 18], "fill": "#5a3a22", "stroke": INK, "width": 1},
    {"rect": [9, 32, 14, 9], "fill": "#d8d4c8", "stroke": INK, "width": 1},
    {"rect": [11, 33, 10, 6], "fill": "#103018"},
    {"rect": [12, 34, 7, 1], "fill": "#60ff80", "frames": [0, 1]},
    {"rect": [12, 36, 5, 1], "fill": "#60ff80", "frames": [1, 2]},
    {"rect": [12, 38, 8, 1], "fill": "#60ff80", "frames": [2, 3]},
    {"rect": [10, 42, 12, 4], "fill": "#a0a098", "stroke": INK, "width": 0.5}]}

# The protagonist sinking to his knees (frames 0 to 4), facing right, his arms dropping.
kneel = []
for f in range(5):
    t = f / 4
    kneel += [
        {"ellipse": [15 - 2 * t, 16, 6, 9 - t], "fill": JACKET, "stroke": INK, "width": 1, "frames": [f, f]},
        {"line": [14, 12 + t, 9 + 2 * t, 11 + 3 * t], "stroke": INK, "width": 3, "frames": [f, f]},
        {"line": [14, 20 - t, 9 + 2 * t, 21 - 3 * t], "stroke": INK, "width": 3, "frames": [f, f]},
        {"circle": [16 + t, 16, 4.5], "fill": HAIR, "frames": [f, f]}]
sprites["sprPKneel"] = {"frames": 5, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [11, 11, 21, 21], "look": kneel}
# Flat on his back, head to the right; each stamp spreads the blood under his head.
flat = []
for f in range(4):
    flat += [
        {"ellipse": [26, 16, 3 + 2.5 * f, 2 + 2 * f], "fill": "#8a1010", "alpha": 0.8, "frames": [f, f]},
        {"ellipse": [16, 16, 9, 6], "fill": JACKET, "stroke": INK, "width": 1, "frames": [f, f]},
        {"line": [9, 12, 3, 9], "stroke": "#2a2a4a", "width": 3, "frames": [f, f]},
        {"line": [9, 20, 3, 23], "stroke": "#2a2a4a", "width": 3, "frames": [f, f]},
        {"circle": [26, 16, 4.5 - 0.4 * f], "fill": HAIR if f == 0 else "#6a2018", "frames": [f, f]}]
sprites["sprPStomped"] = {"frames": 4, "w": 40, "h": 32, "ox": 20, "oy": 16, "mask": [12, 10, 28, 22], "look": flat}


def biker(frames, foot):
    """The biker from above, facing right, one boot driven out by foot(f) px over the frames."""
    look = []
    for f in range(frames):
        k = foot(f)
        look += [
            {"line": [16, 19, 16 + k, 19], "stroke": "#4a3020", "width": 3, "frames": [f, f]},
            {"ellipse": [15 - k / 6, 16, 6.5, 9.5], "fill": BIKER, "stroke": "#0a0a0c", "width": 1, "frames": [f, f]},
            {"circle": [16 - k / 8, 16, 5], "fill": HELMET, "stroke": "#400808", "width": 0.8, "frames": [f, f]},
            {"poly": [18 - k / 8, 12.5, 21 - k / 8, 14, 21 - k / 8, 18, 18 - k / 8, 19.5], "fill": "#101014",
             "frames": [f, f]}]
    return look


# The kick: the boot out by frame 5, back by frame 9.
sprites["sprMCKick"] = {"frames": 10, "w": 40, "h": 32, "ox": 16, "oy": 16, "mask": [11, 11, 21, 21],
                        "look": biker(10, lambda f: 14 * min(f, 10 - f) / 5)}
# The stamp: the boot raised, driven down at frame 5, lifted again.
sprites["sprBikerKick"] = {"frames": 10, "w": 40, "h": 32, "ox": 16, "oy": 16, "mask": [11, 11, 21, 21],
                           "look": biker(10, lambda f: 8 if f < 5 else 12 - (f - 5))}

with open("data/sprites/prankcall.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites.items()))
    f.write("\n}\n")
