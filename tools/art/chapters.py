#!/usr/bin/env python3
"""Writes data/sprites/chapters.json: the chapter select's preview of each chapter's building, as horizontal
slices from the ground up (frame 0 the floor plan, then the walls storey by storey, the roof last), which the
select stacks into a turning model. Run from the repository root: python3 tools/art/chapters.py"""
import json
import random

# name, frames (the model grows by 8 a push), wings as (x, y, w, h) in a 96 x 96 plan, storeys per wing
BUILDINGS = [
    ("sprTrainstation", 32, [(8, 30, 80, 36, 1.0), (30, 14, 36, 16, 0.6), (40, 66, 16, 20, 0.35)]),
    ("sprApartment1", 24, [(20, 18, 56, 60, 1.0), (10, 40, 10, 20, 0.4)]),
    ("sprApartment2", 24, [(16, 16, 40, 64, 1.0), (56, 30, 26, 40, 0.8)]),
    ("sprHouse1", 24, [(18, 22, 48, 44, 1.0), (66, 34, 16, 26, 0.5), (30, 66, 24, 12, 0.3)]),
    ("sprHouse5", 24, [(14, 28, 68, 40, 0.9), (30, 14, 30, 14, 0.6)]),
    ("sprHouse2", 24, [(16, 16, 34, 34, 1.0), (46, 40, 36, 40, 0.8), (22, 50, 24, 26, 0.5)]),
    ("sprHotel", 24, [(24, 10, 48, 76, 1.0), (12, 60, 12, 20, 0.4), (72, 60, 12, 20, 0.4)]),
    ("sprBuilding", 24, [(18, 14, 60, 68, 1.0), (34, 82, 28, 8, 0.3)]),
    ("sprHouse3", 32, [(12, 20, 44, 56, 1.0), (56, 30, 28, 36, 0.7), (20, 76, 24, 10, 0.3)]),
    ("sprSwatLevel", 24, [(10, 22, 76, 52, 0.9), (36, 10, 24, 12, 0.5)]),
    ("sprHouse4", 24, [(20, 12, 56, 24, 0.8), (20, 36, 56, 24, 1.0), (20, 60, 56, 24, 0.8)]),
    ("sprOffice", 24, [(22, 14, 52, 68, 1.0), (10, 34, 12, 28, 0.5), (74, 34, 12, 28, 0.5)]),
    ("sprHospital", 24, [(10, 34, 76, 28, 0.9), (34, 10, 28, 76, 1.0)]),
    ("sprPoliceHQ", 24, [(12, 12, 72, 20, 1.0), (12, 32, 20, 52, 1.0), (64, 32, 20, 52, 1.0), (32, 64, 32, 20, 0.6)]),
    ("sprBossClub", 24, [(16, 16, 64, 64, 1.0), (34, 34, 28, 28, 0.5)]),
    ("sprMansion", 24, [(8, 26, 80, 44, 0.9), (30, 10, 36, 16, 0.6), (36, 70, 24, 16, 0.4)]),
    ("sprNoodleShop", 24, [(24, 24, 48, 40, 1.0), (24, 64, 48, 10, 0.25)]),
    ("sprArcade", 24, [(12, 20, 72, 52, 0.9), (28, 72, 40, 12, 0.4)]),
    ("sprPhoneLevel", 24, [(28, 20, 40, 56, 1.0), (14, 50, 14, 20, 0.5)]),
    ("sprBossClub2", 24, [(14, 14, 68, 68, 1.0), (30, 30, 36, 36, 0.6), (42, 42, 12, 12, 0.3)]),
    ("sprVenusLevel", 24, [(20, 20, 56, 56, 0.8), (36, 8, 24, 80, 1.0)]),
    ("sprVexashowLogo", 24, [(10, 30, 76, 36, 0.7), (24, 18, 48, 60, 1.0)]),
]


def building(frames, wings, seed):
    rnd = random.Random(seed)
    look = []
    top = frames - 1
    for (x, y, w, h, tall) in wings:
        roof = max(2, int(round(top * tall)))
        # The floor plan: the wing filled faintly, its rooms marked.
        look.append({"rect": [x, y, w, h], "fill": "#ffffff", "alpha": 0.35, "frames": [0, 0]})
        for _ in range(2):
            if rnd.random() < 0.5:
                cx = x + rnd.uniform(0.3, 0.7) * w
                look.append({"line": [cx, y, cx, y + h], "stroke": "#ffffff", "width": 1, "frames": [0, roof - 1]})
            else:
                cy = y + rnd.uniform(0.3, 0.7) * h
                look.append({"line": [x, cy, x + w, cy], "stroke": "#ffffff", "width": 1, "frames": [0, roof - 1]})
        # The outer walls, storey by storey; every fourth slice a floor line.
        look.append({"rect": [x, y, w, h], "stroke": "#ffffff", "width": 2, "frames": [1, roof - 1]})
        for f in range(4, roof, 4):
            look.append({"rect": [x + 1, y + 1, w - 2, h - 2], "fill": "#ffffff", "alpha": 0.12, "frames": [f, f]})
        # The roof, with its ridge or vents.
        look.append({"rect": [x, y, w, h], "fill": "#ffffff", "alpha": 0.7, "stroke": "#ffffff", "width": 1,
                     "frames": [roof, roof]})
        if w > h:
            look.append({"line": [x + 4, y + h / 2, x + w - 4, y + h / 2], "stroke": "#202020", "width": 1.5,
                         "frames": [roof, roof]})
        else:
            look.append({"line": [x + w / 2, y + 4, x + w / 2, y + h - 4], "stroke": "#202020", "width": 1.5,
                         "frames": [roof, roof]})
    return look


out = {}
for n, (name, frames, wings) in enumerate(BUILDINGS):
    out[name] = {"frames": frames, "w": 96, "h": 96, "ox": 48, "oy": 48, "look": building(frames, wings, n)}

with open("data/sprites/chapters.json", "w") as f:
    f.write("{\n")
    items = list(out.items())
    for n, (k, v) in enumerate(items):
        f.write(f" {json.dumps(k)}: {json.dumps(v, separators=(',', ':'))}" + (",\n" if n + 1 < len(items) else "\n"))
    f.write("}\n")
