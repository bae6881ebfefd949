#!/usr/bin/env python3
"""Writes data/sprites/cleaver_boss.json: the helmeted man of the house upstairs seen from above, facing right
(angle 0), at his computer, walking, with his cleaver drawn, cutting, dodging, throwing, prying a stuck
cleaver out, knocked down, crawling without his helmet, and dead; his boots, the thrown cleaver, and the mask
of the room he needs to pry one out; and the same man as the player of the second storyline: his boots on
stairs, the knife throw, shot dead with the helmet on, putting the helmet on, seated at a keyboard, and
shaking and pushing away the bartender of his bar.
Run from the repository root: python3 tools/art/cleaver_boss.py"""
import json

from shapes import C, E

INK = "#141418"
JACKET = "#2a2a30"
JACKET_EDGE = "#0a0a0c"
HELMET = "#c03030"
HELMET_EDGE = "#400808"
VISOR = "#101014"
SKIN = "#c89070"
HAIR = "#3a2616"
BOOT = "#141416"
STEEL = "#b8bcc4"
HANDLE = "#4a3020"
BLOOD = "#a01010"


def L(x1, y1, x2, y2, stroke, width=1, **k):
    s = {"line": [x1, y1, x2, y2], "stroke": stroke, "width": width}
    s.update(k)
    return s


def P(points, fill, stroke=INK, width=1, **k):
    s = {"poly": points, "fill": fill}
    if stroke:
        s["stroke"] = stroke
        s["width"] = width
    s.update(k)
    return s


def sprite(frames, size, look, mask=None):
    o = size / 2
    m = mask or [o - 5, o - 5, o + 5, o + 5]
    return {"frames": frames, "w": size, "h": size, "ox": o, "oy": o, "mask": m, "look": look}


def torso(cx, cy, **k):
    """The leather jacket, shoulders across the heading."""
    return E(cx, cy, 6.5, 9.5, JACKET, JACKET_EDGE, **k)


def helmet(cx, cy, **k):
    """The red helmet with its dark visor toward the heading."""
    return [C(cx, cy, 5, HELMET, HELMET_EDGE, 0.8, **k),
            P([cx + 2, cy - 3.5, cx + 5, cy - 2, cx + 5, cy + 2, cx + 2, cy + 3.5], VISOR, None, **k)]


def blade(px, py, rotate, turn=0, **k):
    """The cleaver held out from (px, py), pointing along the heading before its turn."""
    pivot = {"pivot": [px, py], "rotate": rotate, "turn": turn}
    pivot.update(k)
    return [L(px + 2, py, px + 7, py, HANDLE, 2, **pivot),
            P([px + 7, py - 3, px + 15, py - 3, px + 15, py + 2.5, px + 7, py + 2.5], STEEL, INK, 0.8, **pivot)]


def arm(x1, y1, x2, y2, **k):
    return L(x1, y1, x2, y2, JACKET, 3, **k)


def standing(extra_front=(), cx=16, cy=16, **k):
    return [torso(cx - 1, cy, **k), *helmet(cx, cy, **k), *extra_front]


sprites = {}

# His boots under the walking body, two frames of the body's to one of theirs.
sprites["sprBikerLegs"] = sprite(16, 32, [
    E(16, 11, 3.5, 2.2, BOOT, None, swing=[4.5, 0]),
    E(16, 21, 3.5, 2.2, BOOT, None, swing=[-4.5, 0])])

# Walking with the cleaver in its sheath at his hip.
sprites["sprBoss2Walk"] = sprite(8, 32, [
    E(18, 22.5, 2.2, 1.5, HANDLE, None, swing=[1, 0]),
    torso(15, 16, swing=[0.4, 0]),
    *helmet(16, 16),
    E(13, 24, 2, 1.6, SKIN, INK, 0.6, swing=[-1.5, 0]),
    E(13, 8, 2, 1.6, SKIN, INK, 0.6, swing=[1.5, 0])])

# Standing with the cleaver drawn, held low at his right.
sprites["sprBoss2WalkCleaver"] = sprite(8, 32, [
    torso(15, 16),
    arm(16, 22, 21, 24),
    *blade(21, 24, -30),
    *helmet(16, 16),
    E(13, 8, 2, 1.6, SKIN, INK, 0.6)])

# The cut: from his right side, across his front, to his left.
sprites["sprBoss2AttackCleaver"] = sprite(8, 32, [
    torso(15, 16, rotate=-12, turn=4, pivot=[16, 16]),
    arm(16, 16, 22, 16, rotate=-80, turn=22, pivot=[16, 16]),
    *blade(16, 16, -80, 22),
    *helmet(16, 16),
    E(13, 8, 2, 1.6, SKIN, INK, 0.6, frames=[0, 3])])

# The side-step away from a weapon thrown at him, arms up.
sprites["sprBoss2Dodge"] = sprite(6, 32, [
    torso(15, 16, swing=[0, 4]),
    E(19, 9, 2, 1.6, SKIN, INK, 0.6, swing=[0, 4]),
    E(19, 23, 2, 1.6, SKIN, INK, 0.6, swing=[0, 4]),
    *helmet(16, 16, swing=[0, 4])])

# The throw: drawn back over his shoulder, whipped forward, and let go at frame 2.
sprites["sprBoss2Throw"] = sprite(6, 32, [
    torso(15, 16, rotate=14, turn=-6, pivot=[16, 16]),
    arm(16, 16, 22, 16, rotate=-150, turn=60, pivot=[16, 16]),
    *blade(16, 16, -150, 60, frames=[0, 1]),
    arm(16, 16, 22, 16, rotate=10, frames=[2, 5]),
    *helmet(16, 16)])

# At the computer: seated, shoulders hunched, his hands on the keys (the desk stands in the room).
sprites["sprBoss2Computer"] = sprite(4, 32, [
    C(10, 16, 7, "#3a3a44", INK, 1),
    torso(14, 16),
    E(22, 12, 2, 1.6, SKIN, INK, 0.6, swing=[0, 0.8]),
    E(22, 20, 2, 1.6, SKIN, INK, 0.6, swing=[0, -0.8]),
    arm(16, 11, 21, 12),
    arm(16, 21, 21, 20),
    *helmet(16, 16)])

# The thrown cleaver, blade ahead: a stuck one points into what it hit.
sprites["sprCleaver"] = sprite(1, 16, [
    L(1, 8, 6, 8, HANDLE, 2),
    P([6, 4, 15, 4, 15, 10, 6, 10], STEEL, INK, 0.8),
    L(7, 5, 14, 5, "#e8ecf0", 0.8)], mask=[3, 5, 13, 11])

# Where he stands to pry a cleaver out: beside and behind it, as the pry point lies. Never drawn.
sprites["sprBoss2PryMask"] = {"frames": 1, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [1, 1, 11, 11]}

# Prying: the cleaver at the origin pointing into the wall, he behind it and to its side, tugging.
pry = [
    E(14, 14, 6.5, 9.5, JACKET, JACKET_EDGE, rotate=-45, pivot=[14, 14], swing=[-0.8, -0.8]),
    arm(15, 12, 21, 23, swing=[-0.8, -0.8]),
    arm(12, 16, 21, 25, swing=[-0.8, -0.8]),
    L(16, 24, 22, 24, HANDLE, 2, swing=[-0.5, 0]),
    P([22, 20.5, 30, 20.5, 30, 27, 22, 27], STEEL, INK, 0.8),
    C(14, 14, 5, HELMET, HELMET_EDGE, 0.8, swing=[-0.8, -0.8]),
    C(16, 16, 1.8, VISOR, swing=[-0.8, -0.8])]
sprites["sprBoss2Pry"] = sprite(12, 48, pry)

# Knocked down by the club, on his back, then up on an elbow, then on his feet (frame 5).
sprites["sprBoss2GetUp2"] = sprite(6, 48, [
    E(21, 24, 10, 6.5, JACKET, JACKET_EDGE, frames=[0, 1]),
    L(11, 21, 4, 19, BOOT, 3, frames=[0, 1]),
    L(11, 27, 4, 29, BOOT, 3, frames=[0, 1]),
    C(33, 24, 5, HELMET, HELMET_EDGE, 0.8, frames=[0, 1]),
    E(22, 24, 8, 7.5, JACKET, JACKET_EDGE, frames=[2, 3]),
    L(15, 21, 8, 19, BOOT, 3, frames=[2, 3]),
    L(15, 27, 8, 29, BOOT, 3, frames=[2, 3]),
    C(28, 24, 5, HELMET, HELMET_EDGE, 0.8, frames=[2, 3]),
    E(23, 24, 6.5, 9.5, JACKET, JACKET_EDGE, frames=[4, 5]),
    C(24, 24, 5, HELMET, HELMET_EDGE, 0.8, frames=[4, 5])])

# The helmet gone: face down, blood spreading, his hands finding the floor ahead (the top of the frame).
down = [
    E(24, 27, 9, 10, BLOOD, None, alpha=0.55, grow=0.05),
    E(24, 28, 6.5, 9.5, JACKET, JACKET_EDGE),
    L(20, 36, 19, 44, BOOT, 3),
    L(28, 36, 29, 44, BOOT, 3),
    C(24, 17, 4.5, HAIR, INK, 0.6),
    C(24, 15, 1.5, BLOOD)]
sprites["sprBoss2CrawlStart"] = sprite(10, 48, [
    *down,
    arm(19, 22, 17, 14, frames=[5, 9]),
    arm(29, 22, 31, 14, frames=[7, 9])])

# Crawling on, toward the top of the frame: one arm and then the other pulls him.
sprites["sprBoss2Crawl"] = sprite(16, 48, [
    E(24, 30, 4, 6, BLOOD, None, alpha=0.5),
    E(24, 28, 6.5, 9.5, JACKET, JACKET_EDGE, swing=[0, -1.2]),
    L(20, 36, 18, 44, BOOT, 3, swing=[1.5, 0]),
    L(28, 36, 30, 44, BOOT, 3, swing=[-1.5, 0]),
    arm(19, 22, 16, 13, swing=[0, 3]),
    arm(29, 22, 32, 13, swing=[0, -3]),
    C(24, 17, 4.5, HAIR, INK, 0.6, swing=[0, -1.2])])

# His body where he was clubbed, as a later scene shows it: the pool still spreading.
sprites["sprBoss2Corpse"] = sprite(4, 48, [
    E(26, 24, 11, 9, BLOOD, None, alpha=0.6, grow=0.06),
    L(14, 20, 6, 17, BOOT, 3),
    L(14, 28, 6, 31, BOOT, 3),
    E(22, 24, 9, 6.5, JACKET, JACKET_EDGE),
    C(34, 24, 4.5, HAIR, INK, 0.6)], mask=[16, 16, 32, 32])

# The second character's own poses: the same man, the player in his chapters.

# His boots on stairs: shorter strides.
sprites["sprBikerLegsStairs"] = sprite(16, 32, [
    E(16, 11, 3.5, 2.2, BOOT, None, swing=[2.5, 0]),
    E(16, 21, 3.5, 2.2, BOOT, None, swing=[-2.5, 0])])

# A knife thrown from the left hand while the cleaver stays low at his right; it leaves the hand at frame 2.
sprites["sprBoss2ThrowKnife"] = sprite(6, 32, [
    torso(15, 16, rotate=10, turn=-5, pivot=[16, 16]),
    arm(16, 22, 21, 24),
    *blade(21, 24, -30),
    arm(16, 10, 22, 10, rotate=-120, turn=55, pivot=[16, 10]),
    L(22, 10, 28, 10, STEEL, 1.5, rotate=-120, turn=55, pivot=[16, 10], frames=[0, 1]),
    *helmet(16, 16)])

# Shot in the back, the helmet still on: one hole for a single round, a spread for buckshot.
shot = [
    E(24, 24, 10, 8, BLOOD, None, alpha=0.6, grow=0.12),
    L(12, 20, 5, 17, BOOT, 3),
    L(12, 28, 5, 31, BOOT, 3),
    E(21, 24, 9, 6, JACKET, JACKET_EDGE),
    C(33, 24, 5, HELMET, HELMET_EDGE, 0.8),
    P([35, 20.5, 38, 22, 38, 26, 35, 27.5], VISOR, None)]
sprites["sprMCBackMachinegun"] = sprite(5, 48, [*shot, C(22, 24, 2, "#600808")], mask=[16, 16, 32, 32])
sprites["sprMCBackShotgun"] = sprite(5, 48, [*shot, C(22, 21, 2, "#600808"), C(19, 27, 2, "#600808"),
                                             C(25, 26, 1.6, "#600808")], mask=[16, 16, 32, 32])

# Putting the helmet on by the bike: held up in both hands (frame 0), lowered (1 and 2), on (3).
sprites["sprMCPutOnHelmet"] = sprite(4, 32, [
    torso(15, 16),
    C(16, 16, 4.5, HAIR, INK, 0.6, frames=[0, 1]),
    C(23, 16, 5, HELMET, HELMET_EDGE, 0.8, frames=[0, 0]),
    C(19, 16, 5, HELMET, HELMET_EDGE, 0.8, frames=[1, 2]),
    *helmet(16, 16, frames=[3, 3]),
    arm(15, 10, 21, 13, frames=[0, 2]),
    arm(15, 22, 21, 19, frames=[0, 2])])

# At a keyboard, seated, the helmet off and beside him, his hands at the keys.
sprites["sprMCHack"] = sprite(4, 32, [
    C(10, 16, 7, "#3a3a44", INK, 1),
    E(15, 16, 6, 9, "#705040", INK),
    E(22, 12, 2, 1.6, SKIN, INK, 0.6, swing=[0, 0.8]),
    E(22, 20, 2, 1.6, SKIN, INK, 0.6, swing=[0, -0.8]),
    arm(16, 11, 21, 12),
    arm(16, 21, 21, 20),
    C(16, 16, 4.5, HAIR, INK, 0.6),
    C(9, 27, 4.5, HELMET, HELMET_EDGE, 0.8)])

# In his bar, holding the pig-masked bartender by the collar and shaking him (the bartender's back toward
# the top of the frame, his mask ahead of the biker).
PIGSKIN = "#f4b4c0"
APRON = "#e8e4d8"


def bartender(cx, cy, **k):
    return [E(cx, cy, 6, 9, APRON, INK, **k), C(cx + 1, cy, 5, PIGSKIN, INK, 0.8, **k),
            E(cx + 4.5, cy, 2, 2.6, "#e88898", INK, 0.6, **k)]


sprites["sprMCShakePig"] = sprite(4, 48, [
    *bartender(34, 24, swing=[1.5, 0]),
    torso(21, 24),
    arm(22, 18, 30, 20, swing=[1.5, 0]),
    arm(22, 30, 30, 28, swing=[1.5, 0]),
    *helmet(22, 24)])

# The push: arms thrust out (frames 0 to 4) and the bartender gone from his hands from frame 5.
sprites["sprMCPushPig"] = sprite(10, 48, [
    *bartender(34, 24, frames=[0, 4], move=[1.2, 0]),
    torso(21, 24, rotate=0, turn=-1.5, pivot=[21, 24]),
    arm(22, 18, 30, 20, move=[0.8, 0], frames=[0, 5]),
    arm(22, 30, 30, 28, move=[0.8, 0], frames=[0, 5]),
    arm(22, 18, 28, 19, frames=[6, 9]),
    arm(22, 30, 28, 29, frames=[6, 9]),
    *helmet(22, 24)])

with open("data/sprites/cleaver_boss.json", "w") as f:
    f.write("{\n")
    f.write(",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites.items()))
    f.write("\n}\n")
