#!/usr/bin/env python3
"""Writes data/sprites/finishers.json (the boss and story finishers), data/sprites/scripted_actions.json (the
player's short scripted actions: the grate, the windows and the ledge, the tape, the climbs) and
data/sprites/pimp_phone.json (the second character's wall phone).

The figures are seen from above as the other player sprites are: the player in his orange jacket with dark
hair, the victims lying on their backs to his right. Every animation has at least the frames its object
climbs to. Run from the repository root; the output is committed."""
import json

JACKET, HAIR, INK = "#d07030", "#3a2616", "#141418"
BLOOD = "#a01010"
# The victims: suit, head.
BODYGUARD = ("#24242c", "#1a1410")
HOBO = ("#6a5a3a", "#8a8478")
BOSS2 = ("#7a2a20", "#2a1a10")
OWNER = ("#5a3070", "#c8a070")
PIG = ("#604040", "#d88a9a")


def sprite(frames, w, look, ox=None, oy=None, mask=None):
    ox = w / 2 if ox is None else ox
    oy = w / 2 if oy is None else oy
    m = mask or [w // 2 - 8 + (2 if w == 32 else 0), w // 2 - 8 + (2 if w == 32 else 0),
                 w // 2 + 8 - (2 if w == 32 else 0), w // 2 + 8 - (2 if w == 32 else 0)]
    return {"frames": frames, "w": w, "h": w, "ox": ox, "oy": oy, "mask": m, "look": look}


def lying(colours, frames=None, blood_grow=0.1):
    """A man on his back, feet to the left, head to the right of the centre of a 48 px frame."""
    suit, head = colours
    look = [{"ellipse": [26, 24, 9, 7], "fill": BLOOD, "alpha": 0.55, "grow": blood_grow}]
    look += [{"line": [16, 20, 8, 17], "stroke": INK, "width": 3},
             {"line": [16, 28, 8, 31], "stroke": INK, "width": 3},
             {"ellipse": [24, 24, 9, 6], "fill": suit, "stroke": INK, "width": 1},
             {"circle": [35, 24, 4.5], "fill": head, "stroke": INK, "width": 0.8}]
    if frames:
        for s in look:
            s["frames"] = frames
    return look


def kneeling(frames=None, lean=(0, 0)):
    """The player kneeling over the victim's chest, facing right."""
    look = [{"ellipse": [18 + lean[0], 24 + lean[1], 6, 9], "fill": JACKET, "stroke": INK, "width": 1},
            {"circle": [19 + lean[0], 24 + lean[1], 4.5], "fill": HAIR}]
    if frames:
        for s in look:
            s["frames"] = frames
    return look


def fist(x0, y0, x1, y1, frames, width=3, colour=INK):
    return {"line": [x0, y0, x1, y1], "stroke": colour, "width": width, "frames": frames}


def blows(frame_list, total, arm=((20, 20), (32, 22)), rest=((20, 20), (26, 19))):
    """An arm that strikes on each listed frame and is drawn back between the blows."""
    looks = []
    strike = set()
    for n in frame_list:
        strike.update({n - 1, n})
    for f in range(total):
        if f in strike:
            looks.append(fist(*arm[0], *arm[1], [f, f]))
        else:
            looks.append(fist(*rest[0], *rest[1], [f, f]))
    return looks


def finishers():
    out = {}
    # The scripted beating of a bodyguard: four blows, then the player gets up and steps back (from frame 33
    # the player is an object of his own), the guard rolls over.
    look = lying(BODYGUARD, blood_grow=0.02)
    look += kneeling([0, 32])
    look += [s for s in blows([5, 8, 21, 25], 33)]
    out["sprPKillBodyguard"] = sprite(38, 48, look)
    # The bash finishers: frame 3 at rest, 0 the blow landing.
    for name, colours in (("sprPBodyguardBash", BODYGUARD), ("sprPHoboBash", HOBO)):
        look = lying(colours, blood_grow=0.05) + kneeling()
        look += [fist(20, 21, 33, 23, [0, 1]), fist(20, 21, 27, 18, [2, 3])]
        out[name] = sprite(4, 48, look)
    # The club brought down on the crawling cleaver boss (the boss is the victim layer under it).
    look = [{"ellipse": [15, 24, 6, 9], "fill": JACKET, "stroke": INK, "width": 1},
            {"circle": [16, 24, 4.5], "fill": HAIR},
            {"line": [18, 20, 22, 8], "stroke": "#7a5230", "width": 3, "frames": [0, 8]},
            {"line": [18, 20, 26, 12], "stroke": "#7a5230", "width": 3, "frames": [9, 10]},
            {"line": [18, 22, 34, 24], "stroke": "#7a5230", "width": 3, "frames": [11, 17]}]
    out["sprPClubBoss2"] = sprite(18, 48, look)
    # The club owner beaten to death: blows on 3, 8, ... 72, his glasses gone after 8.
    frames = [3, 8, 13, 18, 23, 28, 33, 38, 46, 53, 60, 72]
    look = lying(OWNER, blood_grow=0.012)
    look.append({"rect": [33, 21, 5, 2], "fill": "#202020", "frames": [0, 7]})
    look += kneeling()
    look += blows(frames, 83, arm=((21, 20), (34, 23)), rest=((21, 20), (27, 18)))
    out["sprPKillOwner"] = sprite(83, 48, look)
    # The player's own layer over the cleaver boss's ladder, and the boss's ladder itself.
    look = [{"ellipse": [15, 24, 6, 9], "fill": JACKET, "stroke": INK, "width": 1},
            {"circle": [16, 24, 4.5], "fill": HAIR},
            {"line": [19, 21, 30, 23], "stroke": INK, "width": 3, "frames": [0, 2]},
            {"line": [19, 21, 24, 17], "stroke": INK, "width": 3, "frames": [3, 7]}]
    out["sprPBashBoss2"] = sprite(8, 48, look)
    out["sprBoss2Bash"] = sprite(11, 48, lying(BOSS2, blood_grow=0.08))
    # The pig-butcher's blunt kill: his own layer over the blunt victim ladder.
    look = [{"ellipse": [18, 24, 6, 9], "fill": PIG[0], "stroke": INK, "width": 1},
            {"circle": [19, 24, 4.5], "fill": PIG[1], "stroke": INK, "width": 0.8},
            {"line": [20, 18, 34, 22], "stroke": "#5a5a60", "width": 3, "swing": [3, 3]}]
    out["sprPigButcherKill"] = sprite(8, 48, look)
    # The trophy brought down, for the bodyguard's blunt kill.
    look = [{"ellipse": [18, 24, 6, 9], "fill": JACKET, "stroke": INK, "width": 1},
            {"circle": [19, 24, 4.5], "fill": HAIR},
            {"line": [20, 18, 32, 22], "stroke": "#c8a030", "width": 2, "swing": [3, 3]},
            {"circle": [33, 22, 2.5], "fill": "#e0c040", "swing": [3, 3]}]
    out["sprPTrophyKill"] = sprite(8, 48, look)
    return out


def player_body(extra=(), jacket=JACKET, body=(15, 16, 6, 9), head=(16, 16, 4.5)):
    return list(extra) + [{"ellipse": list(body), "fill": jacket, "stroke": INK, "width": 1},
                          {"circle": list(head), "fill": HAIR}]


def scripted():
    out = {}
    # Prising the grate: the crowbar levers down over the frames.
    out["sprPOpenGrate"] = sprite(28, 32, player_body([
        {"line": [16, 18, 16, 29], "stroke": "#8a3030", "width": 2, "rotate": 0, "turn": -2, "pivot": [16, 18]},
        {"line": [14, 12, 8, 12], "stroke": INK, "width": 3},
        {"line": [14, 20, 8, 20], "stroke": INK, "width": 3}]))
    # Opening the hospital window from inside: the pane swings out.
    out["sprPOpenWindow"] = sprite(20, 32, player_body([
        {"rect": [24, 6, 3, 20], "fill": "#8ab0c8", "alpha": 0.8, "move": [0.3, 0]},
        {"line": [18, 12, 24, 10], "stroke": INK, "width": 3, "swing": [1, 0]},
        {"line": [18, 20, 24, 22], "stroke": INK, "width": 3, "swing": [1, 0]}], jacket="#c8c8c0"))
    # Hanging outside the hospital window and walking down along it: the arms reach up in turn.
    out["sprPWalkWindow"] = sprite(8, 32, player_body([
        {"line": [12, 12, 12, 4], "stroke": INK, "width": 3, "swing": [0, 2]},
        {"line": [20, 12, 20, 4], "stroke": INK, "width": 3, "swing": [0, -2]}]))
    # Side-stepping along the hotel ledge, back to the wall: the walker stands at the window's inner side,
    # and is drawn out on the ledge beyond the facade, where the climb leaves him.
    out["sprPWalkLedge"] = sprite(8, 32, player_body([
        {"rect": [4, 4, 3, 24], "fill": "#6a6a70"},
        {"line": [10, 10, 16, 10], "stroke": INK, "width": 3, "swing": [0, 2]},
        {"line": [10, 22, 16, 22], "stroke": INK, "width": 3, "swing": [0, -2]}], body=(14, 16, 5, 9)), ox=-3)
    # Climbing over the ledge back inside: the body rises and turns.
    out["sprPClimbLedge"] = sprite(11, 32, player_body([
        {"rect": [4, 4, 3, 24], "fill": "#6a6a70"},
        {"line": [12, 12, 18, 8], "stroke": INK, "width": 3, "move": [0.4, 0]},
        {"line": [12, 20, 18, 24], "stroke": INK, "width": 3, "move": [0.4, 0]}],
        body=(13, 16, 6, 9), head=(14, 16, 4.5)), ox=-3)
    # Ripping the police tape: the torn ends fly apart after frame 11.
    out["sprPRipTape"] = sprite(16, 32, player_body([
        {"rect": [2, 6, 28, 2], "fill": "#e0c020", "frames": [0, 11]},
        {"line": [6, 8, 2, 16], "stroke": "#e0c020", "width": 2, "frames": [12, 15]},
        {"line": [26, 8, 30, 16], "stroke": "#e0c020", "width": 2, "frames": [12, 15]},
        {"line": [14, 12, 12, 6], "stroke": INK, "width": 3, "swing": [-2, 0]},
        {"line": [18, 12, 20, 6], "stroke": INK, "width": 3, "swing": [2, 0]}], jacket="#c8c8c0"))
    # Up the sewer ladder: the rungs slide down as he climbs.
    out["sprPClimbUp"] = sprite(5, 32, player_body([
        {"rect": [9, 2, 2, 28], "fill": "#5a4a30"}, {"rect": [21, 2, 2, 28], "fill": "#5a4a30"},
        {"rect": [9, 6, 14, 2], "fill": "#5a4a30", "move": [0, 2]},
        {"rect": [9, 18, 14, 2], "fill": "#5a4a30", "move": [0, 2]}]))
    # In through the hospital window, head first, facing left.
    out["sprPEnterWindow"] = sprite(13, 32, player_body([
        {"rect": [2, 4, 3, 24], "fill": "#8ab0c8", "alpha": 0.8},
        {"line": [12, 10, 6, 10], "stroke": INK, "width": 3, "move": [-0.3, 0]},
        {"line": [12, 22, 6, 22], "stroke": INK, "width": 3, "move": [-0.3, 0]}], jacket="#c8c8c0"))
    return out


def pimp_phone():
    out = {}
    phone = [{"rect": [9, 4, 14, 22], "fill": "#303038", "stroke": INK},
             {"rect": [12, 14, 8, 8], "fill": "#50505a"}]
    out["sprPimpPhone"] = sprite(4, 32, phone + [
        {"rect": [11, 6, 10, 5], "fill": "#b02020", "stroke": INK, "swing": [1, 0]}])
    out["sprPimpPhoneOff"] = sprite(1, 32, phone + [
        {"line": [16, 4, 16, 0], "stroke": "#202020", "width": 1}])
    out["sprMCPickUpPhone"] = sprite(4, 32, [
        {"ellipse": [15, 16, 6, 9], "fill": "#2a2a30", "stroke": "#0a0a0c"},
        {"circle": [16, 16, 4.5], "fill": "#c03030", "stroke": "#400808", "width": 0.8},
        {"line": [18, 12, 21, 6], "stroke": INK, "width": 3, "frames": [1, 3]},
        {"rect": [19, 3, 5, 3], "fill": "#b02020", "frames": [1, 3]}])
    return out


def write(path, d):
    with open(path, "w") as f:
        f.write("{\n")
        items = list(d.items())
        for i, (k, v) in enumerate(items):
            f.write(f" {json.dumps(k)}: {json.dumps(v)}{',' if i + 1 < len(items) else ''}\n")
        f.write("}\n")


if __name__ == "__main__":
    write("data/sprites/finishers.json", finishers())
    write("data/sprites/scripted_actions.json", scripted())
    write("data/sprites/pimp_phone.json", pimp_phone())
