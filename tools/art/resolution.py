#!/usr/bin/env python3
"""Writes data/sprites/resolution.json: the two janitors of the biker's last job (walking, running, mopping,
the finger, the one cut down), his kill of the second, their computer, his ride out on the bike seen from
the side, and the janitors' straight faces for the talk in the hideout.
Run from the repository root: python3 tools/art/resolution.py"""
import json

INK = "#141418"
OVERALL = "#4a5a68"
OVERALL_DARK = "#3a4854"
CAP = "#303038"
SKIN = "#d8a880"
HELMET = "#c03030"
JACKET = "#2a2a30"
BLOOD = "#8a1010"

sprites = {}


def janitor_body(extra=None, **kw):
    """A janitor from above, facing right (0 degrees): shoulders, arms, cap."""
    look = [
        {"ellipse": [21, 24, 6, 10], "fill": OVERALL, "stroke": INK, "width": 1, **kw},
        {"line": [18, 17, 18, 31], "stroke": OVERALL_DARK, "width": 1, **kw},
        {"circle": [22, 24, 4.5], "fill": "#8a8a86", **kw},
        {"ellipse": [23, 24, 4.5, 4], "fill": CAP, "stroke": INK, "width": 1, **kw},
        {"ellipse": [27, 24, 2, 3], "fill": "#26262c", **kw},
    ]
    return (extra or []) + look


# Walking and standing: the hands swing at his sides.
sprites["sprJanitorWalk"] = {"frames": 8, "w": 48, "h": 48, "ox": 24, "oy": 24, "mask": [18, 18, 30, 30], "look": [
    {"circle": [24, 15, 2], "fill": SKIN, "stroke": INK, "width": 1, "swing": [2.5, 0]},
    {"circle": [24, 33, 2], "fill": SKIN, "stroke": INK, "width": 1, "swing": [-2.5, 0]}] + janitor_body()}
sprites["sprJanitorLegs"] = {"frames": 16, "w": 48, "h": 48, "ox": 24, "oy": 24, "look": [
    {"ellipse": [22, 20, 3, 2], "fill": "#22262c", "swing": [5, 0]},
    {"ellipse": [22, 28, 3, 2], "fill": "#22262c", "swing": [-5, 0]}]}
# Leaning on the mop after his line, the mop head pushed out ahead.
sprites["sprJanitorMop"] = {"frames": 8, "w": 48, "h": 48, "ox": 24, "oy": 24, "mask": [18, 18, 30, 30], "look": [
    {"ellipse": [40, 24, 4, 7], "fill": "#b8b4a0", "stroke": INK, "width": 1},
    {"line": [26, 24, 40, 24], "stroke": "#8a5a2a", "width": 2},
    {"circle": [29, 22, 2], "fill": SKIN, "stroke": INK, "width": 1},
    {"circle": [32, 26, 2], "fill": SKIN, "stroke": INK, "width": 1}] + janitor_body()}
# The finger: one arm comes up and out over 19 frames and stays there.
finger = []
for f in range(19):
    reach = min(1.0, f / 10)
    finger.append({"line": [24, 30, 24 + 10 * reach, 30 + 2 * reach], "stroke": OVERALL, "width": 3, "frames": [f, f]})
    finger.append({"circle": [24 + 11 * reach, 30 + 2 * reach, 2.2], "fill": SKIN, "stroke": INK, "width": 1,
                   "frames": [f, f]})
    if f >= 8:
        finger.append({"line": [26 + 11 * reach, 30 + 2 * reach, 28 + 11 * reach, 30 + 2 * reach], "stroke": SKIN,
                       "width": 1.5, "frames": [f, f]})
sprites["sprJanitorFinger"] = {"frames": 19, "w": 48, "h": 48, "ox": 24, "oy": 24, "mask": [18, 18, 30, 30],
                               "look": [{"circle": [24, 16, 2], "fill": SKIN, "stroke": INK, "width": 1}] +
                               janitor_body() + finger}
# Cut down: he staggers back (frames 0-9), folds (10-19) and lies in his blood (20-28), head to the right.
die = []
for f in range(29):
    lean = min(1.0, f / 20)
    die.append({"ellipse": [21 - 4 * lean, 24, 6 + 4 * lean, 10 - 2 * lean], "fill": OVERALL, "stroke": INK,
                "width": 1, "frames": [f, f]})
    die.append({"ellipse": [24 + 6 * lean, 24, 4, 4], "fill": CAP if f < 20 else "#8a8a86", "stroke": INK,
                "width": 1, "frames": [f, f]})
    if f >= 20:
        die.append({"ellipse": [22, 25, 4 + (f - 20) * 1.2, 3 + (f - 20) * 0.9], "fill": BLOOD, "alpha": 0.8,
                    "frames": [f, f]})
sprites["sprJanitorGolvikDie"] = {"frames": 29, "w": 64, "h": 64, "ox": 32, "oy": 32, "mask": [26, 26, 38, 38],
                                  "look": [{"ellipse": [22, 24, 3, 3], "fill": SKIN, "frames": [0, 28],
                                            "move": [0.2, 0]}] + die}
for s in sprites.values():
    if s["w"] == 64:
        for shape in s["look"]:
            for key in ("ellipse", "circle", "line", "rect"):
                if key in shape:
                    shape[key] = [v + 8 if i < 2 or key == "line" else v for i, v in enumerate(shape[key])]
# The biker's kill of the second: the grab (0-2), the cleaver in (3-8), the janitor sinking away from him as
# he steps back and stands (9-15). Drawn facing right, the biker on the left.
kill = []
for f in range(16):
    sink = max(0.0, (f - 8) / 7)
    kill += [
        {"ellipse": [30 + 2 * sink, 24, 6, 10 - 3 * sink], "fill": OVERALL, "stroke": INK, "width": 1, "frames": [f, f]},
        {"ellipse": [32 + 3 * sink, 24, 4, 4], "fill": CAP, "stroke": INK, "width": 1, "frames": [f, f]},
        {"ellipse": [17 - 3 * sink, 24, 6.5, 9.5], "fill": JACKET, "stroke": "#0a0a0c", "width": 1, "frames": [f, f]},
        {"circle": [18 - 3 * sink, 24, 5], "fill": HELMET, "stroke": "#400808", "width": 0.8, "frames": [f, f]},
    ]
    if 3 <= f:
        kill.append({"ellipse": [30, 24, 2 + min(f - 3, 6), 1.5 + min(f - 3, 6) * 0.6], "fill": BLOOD, "alpha": 0.8,
                     "frames": [f, f]})
    if 3 <= f <= 9:
        kill.append({"poly": [22, 21, 29, 20, 29, 24, 22, 24], "fill": "#b8bcc4", "stroke": INK, "width": 0.8,
                     "frames": [f, f]})
sprites["sprBikerKillTavrin"] = {"frames": 16, "w": 48, "h": 48, "ox": 24, "oy": 24, "mask": [16, 16, 32, 32],
                                 "look": kill}
# Their computer on its trolley, the screen flickering green.
sprites["sprJanitorComputer"] = {"frames": 4, "w": 24, "h": 24, "ox": 12, "oy": 12, "mask": [2, 2, 22, 22], "look": [
    {"rect": [1, 1, 22, 22], "fill": "#5a5a60", "stroke": INK, "width": 1},
    {"rect": [4, 3, 16, 11], "fill": "#1a2a1a", "stroke": "#0a0a0a", "width": 1},
    {"rect": [6, 5, 12, 1.2], "fill": "#60ff80", "frames": [0, 1]},
    {"rect": [6, 8, 8, 1.2], "fill": "#60ff80", "frames": [1, 2]},
    {"rect": [6, 11, 10, 1.2], "fill": "#60ff80", "frames": [2, 3]},
    {"rect": [4, 16, 16, 5], "fill": "#303034", "stroke": "#0a0a0a", "width": 1}]}


def bike(wheel_turn, off=False):
    """The bike from the side, heading right, the biker on it: 64 x 40."""
    lean = -4 if off else 0
    look = [
        {"circle": [14, 30, 8], "fill": "#101010", "stroke": "#303038", "width": 2},
        {"circle": [50, 30, 8], "fill": "#101010", "stroke": "#303038", "width": 2},
        {"line": [14, 30, 14, 24], "stroke": "#808088", "width": 1.5, "rotate": 0, "turn": wheel_turn, "pivot": [14, 30]},
        {"line": [50, 30, 50, 24], "stroke": "#808088", "width": 1.5, "rotate": 0, "turn": wheel_turn, "pivot": [50, 30]},
        {"poly": [14, 30, 26, 20, 44, 20, 50, 30, 40, 26, 24, 26], "fill": "#b02020", "stroke": "#200000", "width": 1},
        {"rect": [22, 18, 14, 4], "fill": "#1a1a1e"},
        {"line": [44, 20, 48, 12], "stroke": "#c0c0c8", "width": 2},
        {"rect": [52, 19, 4, 3], "fill": "#fff4c0"},
        {"poly": [26 + lean, 18, 30 + lean, 6, 38 + lean, 6, 40, 18], "fill": JACKET, "stroke": "#0a0a0c", "width": 1},
        {"line": [36 + lean, 9, 47, 13], "stroke": JACKET, "width": 3},
        {"circle": [34 + lean, 3, 5], "fill": HELMET, "stroke": "#400808", "width": 1},
        {"poly": [36 + lean, 1, 39 + lean, 2, 39 + lean, 5, 36 + lean, 6], "fill": "#101014"},
        {"line": [30, 18, 34, 26], "stroke": "#202028", "width": 3},
    ]
    return look


sprites["sprMCDrive"] = {"frames": 4, "w": 64, "h": 40, "ox": 32, "oy": 38, "look": bike(22)}
sprites["sprMCDriveOff"] = {"frames": 4, "w": 64, "h": 40, "ox": 32, "oy": 38, "look": bike(40, off=True)}


# The janitors' straight faces: as their faces in the talks, the mouth a flat line and the brows down.
def face(skin, hair):
    look = [
        {"rect": [0, 0, 64, 80], "fill": "#14101c"},
        {"rect": [2, 2, 60, 76], "stroke": "#40c0ff", "width": 1, "alpha": 0.6},
        {"poly": [10, 80, 16, 60, 48, 60, 54, 80], "fill": "#202030"},
        {"rect": [27, 50, 10, 12], "fill": skin},
        {"ellipse": [32, 36, 15, 19], "fill": skin, "stroke": "#000000"},
    ] + hair + [
        {"ellipse": [25, 36, 3, 1.5], "fill": "#101014"},
        {"ellipse": [39, 36, 3, 1.5], "fill": "#101014"},
        {"line": [21, 31, 29, 33], "stroke": "#101014", "width": 1.5},
        {"line": [43, 31, 35, 33], "stroke": "#101014", "width": 1.5},
        {"rect": [26, 47, 12, 1.2], "fill": "#401818", "frames": [0, 1]},
        {"rect": [27, 46.5, 10, 2], "fill": "#401818", "frames": [2, 3]},
    ]
    return {"frames": 4, "w": 64, "h": 80, "ox": 32.0, "oy": 40.0, "look": look}


sprites["sprTavrinStraightFace"] = face("#d8a888", [
    {"poly": [16, 32, 18, 18, 32, 14, 46, 18, 48, 32, 44, 22, 20, 22], "fill": "#e0d060"},
    {"rect": [20, 33, 24, 6], "stroke": "#101010", "width": 2}])
sprites["sprGolvikStraightFace"] = face("#e0b090", [
    {"ellipse": [32, 22, 10, 3], "fill": "#ffffff", "alpha": 0.15},
    {"poly": [18, 40, 22, 54, 32, 56, 42, 54, 46, 40, 40, 50, 24, 50], "fill": "#3a2a1a"}])

with open("data/sprites/resolution.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites.items()))
    f.write("\n}\n")

# The pumping station's machines: a pump housing with its flange, and a length of pipe.
more = {
    "sprPump": {"frames": 1, "w": 48, "h": 48, "ox": 24, "oy": 24, "mask": [6, 6, 42, 42], "look": [
        {"circle": [24, 24, 18], "fill": "#3c4a44", "stroke": "#101412", "width": 2},
        {"circle": [24, 24, 12], "fill": "#4e5e56", "stroke": "#1c2420", "width": 1},
        {"circle": [24, 24, 4], "fill": "#202624"},
        {"rect": [22, 2, 4, 8], "fill": "#6a5a30", "stroke": "#101010", "width": 1},
        {"rect": [38, 22, 8, 4], "fill": "#6a5a30", "stroke": "#101010", "width": 1}]},
    "sprPipe": {"frames": 1, "w": 64, "h": 12, "ox": 32, "oy": 6, "mask": [0, 2, 64, 10], "look": [
        {"rect": [0, 2, 64, 8], "fill": "#50584e", "stroke": "#101010", "width": 1},
        {"rect": [0, 3, 64, 2], "fill": "#7a8476"},
        {"rect": [14, 0, 4, 12], "fill": "#3a4038", "stroke": "#101010", "width": 1},
        {"rect": [46, 0, 4, 12], "fill": "#3a4038", "stroke": "#101010", "width": 1}]},
    "sprMopBucket": {"frames": 1, "w": 16, "h": 16, "ox": 8, "oy": 8, "mask": [2, 2, 14, 14], "look": [
        {"circle": [8, 8, 6], "fill": "#c0a020", "stroke": "#101010", "width": 1},
        {"circle": [8, 8, 4], "fill": "#506070"},
        {"line": [8, 8, 15, 2], "stroke": "#8a5a2a", "width": 1.5}]},
}
data = json.load(open("data/sprites/resolution.json"))
data.update(more)
with open("data/sprites/resolution.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in data.items()))
    f.write("\n}\n")

# The dawn over the road out of town, one piece the width of the ending's road: a pale sky fading down to
# the haze over the bay, the town's roofs and a water tower small against it.
sky = [{"rect": [0, 0, 480, 72], "fill": "#f4f0e8"}]
for i in range(12):
    sky.append({"rect": [0, 30 + 3 * i, 480, 3], "fill": "#ffffff", "alpha": 0.05 * i})
roofs = [(0, 58, 40), (36, 54, 30), (64, 60, 50), (110, 50, 26), (134, 56, 44), (176, 46, 20), (194, 58, 60),
         (250, 52, 34), (282, 57, 48), (328, 49, 22), (348, 55, 52), (398, 59, 40), (436, 53, 44)]
for x, top, w in roofs:
    sky.append({"rect": [x, top, w, 72 - top], "fill": "#8a8894"})
sky += [{"rect": [306, 34, 2, 23], "fill": "#8a8894"}, {"rect": [318, 34, 2, 23], "fill": "#8a8894"},
        {"ellipse": [313, 32, 10, 6], "fill": "#8a8894"}]
data = json.load(open("data/sprites/resolution.json"))
data["sprEndingSky"] = {"frames": 1, "w": 480, "h": 72, "ox": 0, "oy": 0, "look": sky}
with open("data/sprites/resolution.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in data.items()))
    f.write("\n}\n")
