#!/usr/bin/env python3
"""Writes data/sprites/second_storyline.json: the pig-masked bartender of the second character's bar pushed
across his floor (masked, the mask gone, getting up), and the tape noise of the date card's rewind.
Run from the repository root: python3 tools/art/second_storyline.py"""
import json

INK = "#141418"
APRON = "#e8e4d8"
SHIRT = "#5a3a48"
SKIN = "#d8a488"
HAIR = "#2a1a10"
PIG = "#f4b4c0"

sprites = {}

# On his back after the push, head toward the right (frame 0 still masked), then up on his feet by frame 3.
sprites["sprBartenderPushed"] = {"frames": 4, "w": 48, "h": 48, "ox": 24, "oy": 24, "mask": [16, 16, 32, 32], "look": [
    {"ellipse": [22, 24, 9, 6.5], "fill": APRON, "stroke": INK, "width": 1, "frames": [0, 1]},
    {"line": [13, 21, 6, 18], "stroke": SHIRT, "width": 3, "frames": [0, 1]},
    {"line": [13, 27, 6, 30], "stroke": SHIRT, "width": 3, "frames": [0, 1]},
    {"circle": [34, 24, 5], "fill": PIG, "stroke": INK, "width": 0.8, "frames": [0, 0]},
    {"ellipse": [38, 24, 2, 2.6], "fill": "#e88898", "stroke": INK, "width": 0.6, "frames": [0, 0]},
    {"circle": [34, 24, 4.5], "fill": SKIN, "stroke": INK, "width": 0.6, "frames": [1, 1]},
    {"circle": [33, 24, 3.2], "fill": HAIR, "frames": [1, 1]},
    {"ellipse": [24, 24, 7.5, 8], "fill": APRON, "stroke": INK, "width": 1, "frames": [2, 2]},
    {"circle": [29, 24, 4.5], "fill": SKIN, "stroke": INK, "width": 0.6, "frames": [2, 2]},
    {"ellipse": [24, 24, 6, 9], "fill": APRON, "stroke": INK, "width": 1, "frames": [3, 3]},
    {"circle": [25, 24, 4.5], "fill": SKIN, "stroke": INK, "width": 0.6, "frames": [3, 3]},
    {"circle": [24, 24, 3.2], "fill": HAIR, "frames": [3, 3]}]}

# A streak of tape noise: a broken white line with specks, different in each of its frames.
noise = []
for f in range(8):
    x = (f * 7) % 20
    noise += [{"rect": [x, 1, 6 + f % 3 * 3, 1.2], "fill": "#ffffff", "frames": [f, f]},
              {"rect": [(x + 13) % 30, 0, 3, 1], "fill": "#d0d0d0", "frames": [f, f]},
              {"rect": [(x + 21) % 30, 2, 2, 1], "fill": "#ffffff", "frames": [f, f]}]
sprites["sprMagnetic"] = {"frames": 8, "w": 32, "h": 4, "ox": 16, "oy": 2, "look": noise}

with open("data/sprites/second_storyline.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites.items()))
    f.write("\n}\n")
