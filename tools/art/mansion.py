#!/usr/bin/env python3
"""Writes data/sprites/mansion.json: the mansion's master seen from above, facing down the image (his guns
point along his angle - 90), seated, standing up with his guns, firing, reloading, hit and shooting himself;
his chair and pool; the panthers, facing down the image as well, seated, walking, running, rearing back to
strike and feeding; the bodyguards, facing right, with the sword, throwing, floored, rolling over and
crawling, their legs and knife; the knife in the player's back; the master's gun, his phone and a magazine.
Run from the repository root: python3 tools/art/mansion.py"""
import json

INK = "#141418"
SUIT = "#d8d0bc"
SUIT_EDGE = "#6a6252"
SHIRT = "#7a1420"
SKIN = "#c89070"
HAIR = "#1c1410"
GOLD = "#d8b040"
GUN = "#18181c"
FLASH = "#ffe070"
BLOOD = "#a01010"
CAT = "#16151a"
CAT_EDGE = "#000000"
EYE = "#d8c040"
GUARD = "#101014"
GUARD_EDGE = "#2c2c34"
SASH = "#8a1818"
STEEL = "#c8ccd4"
HILT = "#3a2a1a"


def E(cx, cy, rx, ry, fill, stroke=INK, width=1, **k):
    s = {"ellipse": [cx, cy, rx, ry], "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def C(cx, cy, r, fill, stroke=None, width=1, **k):
    s = {"circle": [cx, cy, r], "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def L(x1, y1, x2, y2, stroke, width=1, **k):
    s = {"line": [x1, y1, x2, y2], "stroke": stroke, "width": width}
    s.update(k)
    return s


def R(x, y, w, h, fill, **k):
    s = {"rect": [x, y, w, h], "fill": fill}
    s.update(k)
    return s


def P(points, fill, stroke=INK, width=1, **k):
    s = {"poly": points, "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def sprite(frames, w, h, look, mask=None, ox=None, oy=None):
    s = {"frames": frames, "w": w, "h": h, "ox": float(w / 2 if ox is None else ox),
         "oy": float(h / 2 if oy is None else oy)}
    if mask:
        s["mask"] = mask
    s["look"] = look
    return s


MASTER_MASK = [18, 18, 30, 30]


def master_body(**k):
    """Shoulders across, the head in the middle, the chain on his chest, facing down."""
    return [E(24, 24, 12, 7.5, SUIT, SUIT_EDGE, 1, **k),
            P([20, 26, 24, 31, 28, 26], SHIRT, None, **k),
            L(20, 27, 28, 27, GOLD, 0.8, **k),
            C(24, 23, 5.4, SKIN, "#4a2a18", 0.8, **k),
            E(24, 21, 5.2, 3.6, HAIR, None, **k)]


def master_guns(flash_left=None, flash_right=None, right=True):
    look = [L(18, 29, 18, 40, GUN, 2.6), R(15.5, 28, 4, 4, SKIN)]
    if right:
        look += [L(30, 29, 30, 40, GUN, 2.6), R(28.5, 28, 4, 4, SKIN)]
    for f in flash_left or []:
        look.append(C(18, 42, 2.6, FLASH, alpha=0.9, frames=[f, f]))
    for f in flash_right or []:
        look.append(C(30, 42, 2.6, FLASH, alpha=0.9, frames=[f, f]))
    return look


def master():
    s = {}
    idle = master_body()
    # A hand lifts a glass and sets it down again.
    idle += [E(16, 30, 2.4, 2, SKIN, INK, 0.6), C(31, 30, 2.4, "#a0d0e0", "#406070", 0.6, swing=[0, -2])]
    s["sprBoss4Idle"] = sprite(6, 48, 48, idle, MASTER_MASK)
    getguns = master_body() + [
        L(18, 24, 18, 34, GUN, 2.6, move=[0, 0.6], frames=[3, 9]),
        L(30, 24, 30, 34, GUN, 2.6, move=[0, 0.6], frames=[3, 9]),
        E(17, 28, 2.4, 2, SKIN, INK, 0.6, move=[0.1, 0.5]),
        E(31, 28, 2.4, 2, SKIN, INK, 0.6, move=[-0.1, 0.5])]
    s["sprBoss4GetGuns"] = sprite(10, 48, 48, getguns, MASTER_MASK)
    s["sprBoss4Shoot1"] = sprite(4, 48, 48, master_body() + master_guns([1], [3]), MASTER_MASK)
    one_gun = [L(30, 29, 30, 40, GUN, 2.6), R(28.5, 28, 4, 4, SKIN), E(17, 29, 2.4, 2, SKIN, INK, 0.6),
               C(30, 42, 2.6, FLASH, alpha=0.9, frames=[1, 1])]
    s["sprBoss4Shoot2"] = sprite(4, 48, 48, master_body() + one_gun, MASTER_MASK)
    reload1 = master_body() + [
        L(18, 29, 18, 40, GUN, 2.6, frames=[0, 4]), L(30, 29, 30, 40, GUN, 2.6, frames=[0, 4]),
        L(20, 29, 22, 38, GUN, 2.6, frames=[5, 11]), L(28, 29, 26, 38, GUN, 2.6, frames=[5, 11]),
        R(19, 36, 3, 5, "#30303a", frames=[7, 11], move=[0.3, -0.4]),
        L(18, 29, 18, 40, GUN, 2.6, frames=[12, 16]), L(30, 29, 30, 40, GUN, 2.6, frames=[12, 16]),
        E(18, 30, 2.4, 2, SKIN, INK, 0.6), E(30, 30, 2.4, 2, SKIN, INK, 0.6)]
    s["sprBoss4Reload1"] = sprite(17, 48, 48, reload1, MASTER_MASK)
    reload2 = master_body() + [
        L(30, 29, 30, 40, GUN, 2.6, frames=[0, 5]), L(27, 29, 25, 38, GUN, 2.6, frames=[6, 11]),
        R(19, 32, 3, 5, "#30303a", frames=[6, 11], move=[0.6, 0]),
        L(30, 29, 30, 40, GUN, 2.6, frames=[12, 16]),
        E(30, 30, 2.4, 2, SKIN, INK, 0.6), E(18, 30, 2.4, 2, SKIN, INK, 0.6, frames=[0, 5]),
        E(20, 32, 2.4, 2, SKIN, INK, 0.6, frames=[6, 16])]
    s["sprBoss4Reload2"] = sprite(17, 48, 48, reload2, MASTER_MASK)

    def hit(side):
        dx = -1 if side == "left" else 1
        gun_x = 18 if side == "left" else 30
        keep_x = 30 if side == "left" else 18
        look = [E(24 + 12 * dx, 24, 3, 2.4, BLOOD, None, alpha=0.8, grow=0.1)]
        look += master_body(move=[-0.25 * dx, -0.3])
        look += [L(gun_x, 29, gun_x + 8 * dx, 36, GUN, 2.6, move=[1.2 * dx, 0.4], frames=[0, 3])]
        if side == "left":
            look += [L(keep_x, 29, keep_x, 40, GUN, 2.6)]
        look += [L(24 + 10 * dx, 22, 24 + 16 * dx, 20, "#c0c4cc", 1.4, frames=[0, 2])]
        return look
    s["sprBoss4Hit1"] = sprite(9, 48, 48, hit("left"), MASTER_MASK)
    s["sprBoss4Hit2"] = sprite(9, 48, 48, hit("right"), MASTER_MASK)
    die = [E(24, 30, 4, 3, BLOOD, None, alpha=0.85, grow=0.12, frames=[12, 19]),
           *master_body(),
           L(30, 29, 28, 22, GUN, 2.6, move=[-0.25, -0.05], frames=[0, 12]),
           E(30, 28, 2.4, 2, SKIN, INK, 0.6, move=[-0.2, -0.3], frames=[0, 12]),
           C(22, 21, 3, FLASH, alpha=0.9, frames=[12, 12]),
           L(30, 28, 36, 34, GUN, 2.6, frames=[13, 19]),
           C(14, 22, 2.4, BLOOD, alpha=0.9, frames=[12, 19], move=[-0.5, 0])]
    s["sprBoss4Die"] = sprite(20, 48, 48, die, MASTER_MASK)
    s["sprBoss4Chair"] = sprite(1, 48, 48, [
        R(8, 8, 32, 12, "#4a1a1a", stroke=INK, width=1), R(6, 8, 6, 24, "#4a1a1a", stroke=INK, width=1),
        R(36, 8, 6, 24, "#4a1a1a", stroke=INK, width=1), R(12, 18, 24, 16, "#6a2424", stroke=INK, width=1),
        L(10, 10, 38, 10, GOLD, 1)], [6, 8, 42, 34])
    pool = [R(0, 0, 128, 64, "#d8d4c8"), R(4, 4, 120, 56, "#1a5a8a", stroke="#0c2a44", width=1),
            R(6, 6, 116, 52, "#2a7ab0", alpha=0.8)]
    lit = pool + [R(6, 6, 116, 52, "#60c0f0", alpha=0.35, frames=[1, 1]),
                  L(14, 16, 40, 14, "#c8f0ff", 1, alpha=0.6, frames=[1, 1]),
                  L(60, 40, 96, 38, "#c8f0ff", 1, alpha=0.6, frames=[1, 1]),
                  L(30, 48, 50, 47, "#c8f0ff", 1, alpha=0.5, frames=[1, 1])]
    s["sprBoss4Pool"] = sprite(2, 128, 64, lit, [0, 0, 128, 64], 64, 32)
    return s


CAT_MASK = [12, 10, 20, 22]


def cat(legs=0.0, stretch=0.0, **k):
    """A black cat from above, its head toward the bottom of the image."""
    look = []
    if legs:
        look += [E(11, 12, 1.6, 2.4, CAT, None, swing=[0, legs]), E(21, 12, 1.6, 2.4, CAT, None, swing=[0, -legs]),
                 E(11, 22, 1.6, 2.4, CAT, None, swing=[0, -legs]), E(21, 22, 1.6, 2.4, CAT, None, swing=[0, legs])]
    look += [L(16, 6 - stretch, 14, 0, CAT, 1.6, swing=[2, 0]),
             E(16, 15, 5, 8 + stretch, CAT, CAT_EDGE, 0.8, **k),
             C(16, 24 + stretch, 3.8, CAT, CAT_EDGE, 0.8, **k),
             P([13, 22 + stretch, 12.5, 19 + stretch, 14.5, 21 + stretch], CAT, None),
             P([19, 22 + stretch, 19.5, 19 + stretch, 17.5, 21 + stretch], CAT, None),
             C(14.6, 25.5 + stretch, 0.7, EYE), C(17.4, 25.5 + stretch, 0.7, EYE)]
    return look


def panthers():
    s = {}
    sit = [E(16, 14, 6.5, 6, CAT, CAT_EDGE, 0.8), L(10, 12, 8, 5, CAT, 1.6, swing=[1, 0]),
           C(16, 21, 3.8, CAT, CAT_EDGE, 0.8), P([13, 19, 12.5, 16, 14.5, 18], CAT, None),
           P([19, 19, 19.5, 16, 17.5, 18], CAT, None), C(14.6, 22.5, 0.7, EYE), C(17.4, 22.5, 0.7, EYE)]
    s["sprPantherSit"] = sprite(6, 32, 32, sit, CAT_MASK)
    s["sprPantherWalk"] = sprite(8, 32, 32, cat(2.5), CAT_MASK)
    s["sprPantherRun"] = sprite(8, 32, 32, cat(4.5, 1.5), CAT_MASK)
    rear = cat(0, 0, move=[0, -0.3], frames=[0, 7]) + [
        E(16, 15, 5.5, 9, CAT, CAT_EDGE, 0.8, frames=[8, 14]), C(16, 27, 4, CAT, CAT_EDGE, 0.8, frames=[8, 14]),
        L(12, 24, 11, 31, CAT, 2.2, frames=[9, 12]), L(20, 24, 21, 31, CAT, 2.2, frames=[9, 12]),
        L(10, 31, 22, 31, "#e8e0d0", 0.6, alpha=0.7, frames=[9, 10])]
    s["sprPantherHitback"] = sprite(15, 32, 32, rear, CAT_MASK)
    bite = cat(0, 0, swing=[1, 0]) + [C(16, 26, 2, BLOOD, alpha=0.8, grow=0.12)]
    s["sprPantherBite"] = sprite(12, 32, 32, bite, CAT_MASK)
    return s


GUARD_MASK = [18, 18, 30, 30]


def guard_body(**k):
    """A man in black, facing right: shoulders across the image, the red sash over one of them."""
    return [E(23, 24, 6.5, 10, GUARD, GUARD_EDGE, 1, **k),
            L(19, 16, 27, 32, SASH, 1.4, **k),
            C(24, 24, 4.6, "#2a1c14", "#0a0a0c", 0.8, **k),
            P([25, 21, 29, 24, 25, 27], GUARD, None, **k)]


def guards():
    s = {}
    # The sword from the right hand: raised over the shoulder in frames 0 to 2, then swept across the front.
    sword = [L(27, 32, 27, 46, STEEL, 1.6, rotate=100, turn=-12, pivot=[27, 32], frames=[3, 23]),
             L(27, 32, 20, 42, STEEL, 1.6, frames=[0, 2], rotate=0, turn=-20, pivot=[27, 32]),
             C(27, 32, 1.8, HILT)]
    s["sprBodyguardAttack"] = sprite(24, 48, 48, guard_body() + sword, GUARD_MASK)
    throw = guard_body() + [L(26, 30, 30, 30, GUARD, 3, move=[1.5, 0]), C(31, 30, 1.8, SKIN, move=[1.5, 0]),
                            L(33, 30, 37, 30, STEEL, 1, move=[1.5, 0], frames=[0, 2]),
                            L(26, 34, 36, 38, STEEL, 1.4)]
    s["sprBodyguardThrow"] = sprite(6, 48, 48, throw, GUARD_MASK)
    s["sprBodyguardKnockedOut"] = sprite(1, 48, 48, [
        E(24, 24, 10, 4, BLOOD, None, alpha=0.6), E(21, 24, 11, 6.5, GUARD, GUARD_EDGE, 1),
        L(14, 20, 28, 28, SASH, 1.4), C(33, 24, 4.6, "#2a1c14", "#0a0a0c", 0.8),
        L(10, 18, 4, 14, GUARD, 3), L(10, 30, 4, 34, GUARD, 3)], GUARD_MASK)
    s["sprBodyguardLegs"] = sprite(8, 48, 48, [
        E(24, 20, 4, 2.2, "#0a0a0c", None, swing=[5, 0]), E(24, 28, 4, 2.2, "#0a0a0c", None, swing=[-5, 0])])
    turn = [E(24, 24, 10, 6.5, GUARD, GUARD_EDGE, 1, grow=-0.05), L(17, 20, 31, 28, SASH, 1.4, turn=-36, pivot=[24, 24]),
            C(33, 24, 4.6, "#2a1c14", "#0a0a0c", 0.8, turn=-36, pivot=[24, 24])]
    s["sprBodyguardTurn"] = sprite(5, 48, 48, turn, GUARD_MASK)
    crawl = [E(20, 24, 5, 2.4, BLOOD, None, alpha=0.5), E(22, 24, 10, 6.5, GUARD, GUARD_EDGE, 1),
             L(15, 21, 29, 27, SASH, 1.4), C(33, 24, 4.4, "#2a1c14", "#0a0a0c", 0.8),
             L(32, 18, 38, 16, GUARD, 3, swing=[-3, 0]), L(32, 30, 38, 32, GUARD, 3, swing=[3, 0]),
             L(12, 21, 6, 20, GUARD, 2.6, swing=[2, 0]), L(12, 27, 6, 28, GUARD, 2.6, swing=[-2, 0])]
    s["sprBodyguardCrawl"] = sprite(13, 48, 48, crawl, GUARD_MASK)
    s["sprBodyguardKnife"] = sprite(1, 16, 8, [L(2, 4, 10, 4, STEEL, 1.6), L(10, 4, 14, 4, HILT, 2),
                                               L(10, 2, 10, 6, HILT, 1)], [2, 2, 14, 6])
    s["sprPBackNinjaKnife"] = sprite(1, 48, 48, [
        E(26, 24, 9, 6, BLOOD, None, alpha=0.7), E(24, 24, 10, 7, "#d07030", INK, 1),
        C(34, 24, 4.5, "#3a2616", INK, 0.8), L(20, 14, 10, 16, "#d07030", 3), L(20, 34, 12, 36, "#d07030", 3),
        L(20, 22, 28, 26, STEEL, 1.4), L(18, 21, 20, 22, HILT, 2)])
    return s


def props():
    s = {}
    s["sprBossgun"] = sprite(1, 24, 16, [
        R(3, 5, 15, 5, "#c8c8d0", stroke=INK, width=0.8), R(14, 9, 5, 6, "#5a3a20", stroke=INK, width=0.8),
        C(9, 7.5, 2.2, "#9a9aa4", INK, 0.6), R(3, 6, 4, 3, "#e8e8f0")], [3, 4, 21, 15])
    s["sprBossPhone"] = sprite(2, 24, 24, [
        R(5, 6, 14, 13, "#d8c8a0", stroke=INK, width=1), C(12, 14, 3.6, "#b8a880", INK, 0.6),
        R(4, 4, 16, 4, "#201c18", stroke=INK, width=0.8, frames=[0, 0]),
        R(16, 1, 6, 12, "#201c18", stroke=INK, width=0.8, frames=[1, 1]),
        L(12, 6, 19, 7, "#201c18", 0.6, frames=[1, 1])], [4, 4, 20, 20])
    s["sprClip"] = sprite(1, 8, 8, [R(2, 1, 4, 6, "#30303a", stroke="#0a0a0c", width=0.6)])
    return s


def main():
    out = {}
    for part in (master(), panthers(), guards(), props()):
        out.update(part)
    with open("data/sprites/mansion.json", "w") as f:
        f.write("{\n")
        names = list(out)
        for i, n in enumerate(names):
            f.write(f'  "{n}": ' + json.dumps(out[n], separators=(", ", ": ")) + (",\n" if i + 1 < len(names) else "\n"))
        f.write("}\n")


if __name__ == "__main__":
    main()
