#!/usr/bin/env python3
"""Writes data/sprites/story.json: the conversation portraits and the props of the story rooms.

Each portrait is a face seen from the front on a dark card, four frames: the mouth opens in frames 1 and 3,
which is the talking animation. Run from the repository root; the output is committed."""
import json
import random

W, H = 64, 80


def face(skin, hair, style, eyes="#101014", extra=(), mouth="#401818", card="#14101c"):
    look = [{"rect": [0, 0, W, H], "fill": card},
            {"rect": [2, 2, W - 4, H - 4], "stroke": "#ff40c0", "width": 1, "alpha": 0.6},
            {"poly": [10, 80, 16, 60, 48, 60, 54, 80], "fill": "#202030"},
            {"rect": [27, 50, 10, 12], "fill": skin},
            {"ellipse": [32, 36, 15, 19], "fill": skin, "stroke": "#000000"}]
    if style == "short":
        look.append({"poly": [16, 32, 18, 18, 32, 14, 46, 18, 48, 32, 44, 22, 20, 22], "fill": hair})
    elif style == "long":
        look += [{"poly": [15, 56, 15, 24, 32, 13, 49, 24, 49, 56, 44, 56, 44, 24, 20, 24, 20, 56], "fill": hair}]
    elif style == "bald":
        look.append({"ellipse": [32, 22, 10, 3], "fill": "#ffffff", "alpha": 0.15})
    elif style == "cap":
        look += [{"poly": [15, 28, 18, 16, 46, 16, 49, 28], "fill": hair},
                 {"rect": [14, 26, 36, 4], "fill": hair}]
    elif style == "helmet":
        look += [{"ellipse": [32, 34, 19, 23], "fill": hair, "stroke": "#000000"},
                 {"rect": [18, 30, 28, 10], "fill": "#301040", "stroke": "#ff40c0"}]
    elif style == "mask":
        look += [{"ellipse": [32, 34, 17, 21], "fill": hair, "stroke": "#000000"}]
    if style != "helmet":
        look += [{"ellipse": [25, 36, 3, 2], "fill": eyes}, {"ellipse": [39, 36, 3, 2], "fill": eyes}]
    look += [{"rect": [26, 46, 12, 2], "fill": mouth, "frames": [0, 0]},
             {"ellipse": [32, 47, 5, 3], "fill": mouth, "frames": [1, 1]},
             {"rect": [26, 46, 12, 2], "fill": mouth, "frames": [2, 2]},
             {"ellipse": [32, 47, 4, 2], "fill": mouth, "frames": [3, 3]}]
    look += list(extra)
    return {"frames": 4, "w": W, "h": H, "ox": W / 2, "oy": H / 2, "look": look}


def paper(lines, colour="#e8e0c8", accent=None, tilt=0, w=60, h=76, frames=4):
    look = [{"rect": [2, 2, w - 4, h - 4], "fill": colour, "stroke": "#303030", "rotate": tilt,
             "pivot": [w / 2, h / 2]}]
    y = 10
    for n in lines:
        look.append({"rect": [8, y, n, 2], "fill": "#404048", "rotate": tilt, "pivot": [w / 2, h / 2]})
        y += 6
    if accent:
        look.append(accent)
    return {"frames": frames, "w": w, "h": h, "ox": w / 2, "oy": h / 2, "look": look}


S = {}
scar = {"line": [38, 28, 44, 42], "stroke": "#a03030", "width": 2}
blood = {"ellipse": [28, 30, 8, 5], "fill": "#a01010", "alpha": 0.8}
bruise = {"ellipse": [40, 36, 6, 5], "fill": "#503060", "alpha": 0.7}
glasses = {"rect": [20, 33, 24, 6], "stroke": "#101010", "width": 2}
beard = {"poly": [18, 40, 22, 54, 32, 56, 42, 54, 46, 40, 40, 50, 24, 50], "fill": "#3a2a1a"}
moustache = {"rect": [25, 43, 14, 3], "fill": "#2a1a10"}
S["sprWexlorFace"] = face("#d0a080", "#202020", "short", extra=[glasses])
S["sprCobbetFace"] = face("#c09070", "#805020", "cap", extra=[moustache])
S["sprCrocodileFace"] = face("#507030", "#304818", "mask", eyes="#e0e020",
                              extra=[{"poly": [22, 44, 42, 44, 32, 58], "fill": "#304818"}])
S["sprGolvikFace"] = face("#e0b090", "#c0c0c0", "bald", extra=[beard])
S["sprBiker"] = face("#d0a080", "#c02040", "helmet")
S["sprBikerHurt"] = face("#d0a080", "#c02040", "helmet", extra=[blood])
# The Biker with the helmet off, the morning after: tired, bruised, alive.
S["sprBikerSurvived"] = face("#d0a080", "#6a3a20", "short", extra=[bruise, {"rect": [40, 22, 8, 4], "fill": "#e8e8e0"},
                                                                 {"line": [22, 40, 26, 40], "stroke": "#805050"}])
S["sprBikerDestroyedFace"] = face("#b08060", "#601020", "helmet",
                                  extra=[blood, {"line": [20, 28, 44, 40], "stroke": "#000000", "width": 2}])
S["sprCEOFace"] = face("#e0b898", "#505058", "short", extra=[{"rect": [28, 58, 8, 14], "fill": "#a01030"}])
S["sprBartenderFace"] = face("#c89878", "#101010", "long", extra=[moustache])
S["sprSushiGuyFace"] = face("#e0c090", "#181818", "short", extra=[{"rect": [16, 18, 32, 4], "fill": "#ffffff"}])
S["sprTavrinFace"] = face("#d8a888", "#e0d060", "short", extra=[glasses])
S["sprFatCorpseFace"] = face("#a0a080", "#303030", "bald", eyes="#606060", mouth="#200000", extra=[blood])
S["sprAssassinRatFace"] = face("#908880", "#606060", "mask", eyes="#ff2020",
                               extra=[{"poly": [20, 22, 16, 8, 26, 18], "fill": "#808080"},
                                      {"poly": [44, 22, 48, 8, 38, 18], "fill": "#808080"}])
S["sprGirlfriendDeadFace"] = face("#c0a8a0", "#802040", "long", eyes="#505050", extra=[blood])
S["sprGirlfriendFace"] = face("#f0c0a0", "#802040", "long")
S["sprBoss3Face"] = face("#d0a080", "#202020", "short", extra=[{"rect": [18, 32, 28, 7], "fill": "#101010"}])
S["sprClubOwnerFace"] = face("#e0b090", "#d0d0d0", "short",
                             extra=[{"rect": [18, 32, 28, 7], "fill": "#ff40c0", "alpha": 0.8}])
S["sprClubOwnerScaredFace"] = face("#f0d0c0", "#d0d0d0", "short", mouth="#000000",
                                   extra=[{"circle": [25, 36, 4], "stroke": "#000000"},
                                          {"circle": [39, 36, 4], "stroke": "#000000"}])
for n, apron in (("Store", "#2060c0"), ("Pizza", "#c02020"), ("Video", "#8040c0"), ("Bar", "#208060")):
    S["sprUlvar%sFace" % n] = face("#e0b898", "#4a2a18", "short",
                                   extra=[beard, {"poly": [16, 80, 20, 64, 44, 64, 48, 80], "fill": apron}])
S["sprHoboFace"] = face("#b89070", "#6a6a5a", "long", extra=[beard, {"rect": [14, 16, 36, 6], "fill": "#504030"}])
S["sprChiefFace"] = face("#c09070", "#303048", "cap", extra=[moustache, {"circle": [32, 20, 3], "fill": "#e0c040"}])
S["sprAssassinFace"] = face("#d0a080", "#181818", "mask", eyes="#ffffff")
S["sprAssassinBruisedFace"] = face("#d0a080", "#181818", "mask", eyes="#ffffff", extra=[bruise, scar])
S["sprAssassinBloodyFace"] = face("#d0a080", "#181818", "mask", eyes="#ffffff", extra=[blood, scar])
S["sprDoctorFace"] = face("#f0d0b8", "#a0a0a0", "short", extra=[glasses, {"poly": [14, 80, 18, 62, 46, 62, 50, 80], "fill": "#f0f0f0"}])
S["sprPoliceFace"] = face("#c89878", "#202850", "cap", extra=[moustache])
dog = [{"poly": [14, 20, 22, 6, 26, 22], "fill": "#5a3a20"}, {"poly": [50, 20, 42, 6, 38, 22], "fill": "#5a3a20"},
       {"ellipse": [32, 48, 8, 6], "fill": "#3a2410"}, {"circle": [32, 45, 3], "fill": "#000000"}]
S["sprDogFace"] = face("#a07040", "#a07040", "bald", extra=dog)
S["sprDogCorpseFace"] = face("#806040", "#806040", "bald", eyes="#404040", extra=dog + [blood])
S["sprDeadGuyFace"] = face("#b0a090", "#403020", "short", eyes="#505050", extra=[blood])
S["sprBoss4Face"] = face("#e0b898", "#e8e8e8", "short", extra=[{"rect": [22, 58, 20, 4], "fill": "#e0c040"}])
S["sprBoss4CrazyFace"] = face("#f0a090", "#e8e8e8", "short", mouth="#000000",
                              extra=[{"circle": [25, 36, 4], "fill": "#ff2020"}, {"circle": [39, 36, 4], "fill": "#ff2020"}])
S["sprBodyguardFace"] = face("#b08060", "#101010", "short", extra=[{"rect": [18, 32, 28, 7], "fill": "#101010"}])
S["sprOldmanFace"] = face("#e8c0a8", "#f0f0f0", "bald", extra=[beard, glasses])
S["sprBlackGuy"] = face("#6a4028", "#101010", "short")
S["sprBlackGuyHurt"] = face("#6a4028", "#101010", "short", extra=[blood, bruise])
# The three figures of the dream rooms and the fourth who waits after the second storyline: one sheet,
# a still frame each (yellow, cyan, red, white).
dream = {"frames": 4, "w": W, "h": H, "ox": W / 2, "oy": H / 2, "look": [{"rect": [0, 0, W, H], "fill": "#06060c"}]}
for f, (mask, glow) in enumerate((("#e0c020", "#ffff40"), ("#20c0e0", "#40ffff"), ("#c02020", "#ff4040"),
                                  ("#d0d0d0", "#ffffff"))):
    dream["look"] += [{"ellipse": [32, 40, 17, 22], "fill": mask, "stroke": glow, "width": 2, "frames": [f, f]},
                      {"ellipse": [25, 36, 3, 4], "fill": "#000000", "frames": [f, f]},
                      {"ellipse": [39, 36, 3, 4], "fill": "#000000", "frames": [f, f]},
                      {"poly": [10, 80, 16, 64, 48, 64, 54, 80], "fill": "#101018", "frames": [f, f]}]
S["sprDreamPeople"] = dream


# The same figures as faces of their own that talk: the glow breathes and the slit of the mask opens.
def dream_face(mask, glow):
    look = [{"rect": [0, 0, W, H], "fill": "#06060c"},
            {"poly": [10, 80, 16, 64, 48, 64, 54, 80], "fill": "#101018"}]
    for f, (width, alpha) in enumerate(((2, 0.5), (3, 0.8), (2, 0.5), (3, 0.65))):
        look += [{"ellipse": [32, 40, 20, 25], "fill": glow, "alpha": alpha * 0.3, "frames": [f, f]},
                 {"ellipse": [32, 40, 17, 22], "fill": mask, "stroke": glow, "width": width, "frames": [f, f]}]
    look += [{"ellipse": [25, 36, 3, 4], "fill": "#000000"}, {"ellipse": [39, 36, 3, 4], "fill": "#000000"},
             {"rect": [27, 49, 10, 1], "fill": "#000000", "frames": [0, 0]},
             {"ellipse": [32, 50, 4, 2], "fill": "#000000", "frames": [1, 1]},
             {"rect": [27, 49, 10, 1], "fill": "#000000", "frames": [2, 2]},
             {"ellipse": [32, 50, 3, 2], "fill": "#000000", "frames": [3, 3]}]
    return {"frames": 4, "w": W, "h": H, "ox": W / 2, "oy": H / 2, "look": look}


S["sprFaceDreamMallor"] = dream_face("#e0c020", "#ffff40")
S["sprFaceDreamOstroVan"] = dream_face("#20c0e0", "#40ffff")
S["sprFaceDreamTibbet"] = dream_face("#c02020", "#ff4040")
S["sprFaceMallor"] = dream_face("#d0d0d0", "#ffffff")
# Documents and the phone.
S["sprPhone"] = {"frames": 4, "w": W, "h": H, "ox": W / 2, "oy": H / 2, "look": [
    {"rect": [0, 0, W, H], "fill": "#100818"},
    {"rect": [12, 40, 40, 28], "fill": "#303038", "stroke": "#000000"},
    {"rect": [18, 46, 12, 4], "fill": "#ff3030", "frames": [0, 1]},
    {"rect": [18, 46, 12, 4], "fill": "#601010", "frames": [2, 3]},
    {"rect": [34, 46, 12, 16], "fill": "#181820"},
    {"poly": [10, 34, 14, 22, 50, 22, 54, 34, 46, 34, 44, 28, 20, 28, 18, 34], "fill": "#404048", "stroke": "#000000"},
    {"line": [20, 60, 44, 60], "stroke": "#40ffff", "width": 1, "alpha": 0.6}]}
S["sprMaskLetter"] = paper([40, 36, 44, 30, 38, 20], colour="#f0ecd8",
                           accent={"ellipse": [44, 58, 8, 6], "fill": "#a02020", "alpha": 0.8})
S["sprForms"] = paper([30, 44, 44, 44, 20, 44, 44], colour="#d8e0f0",
                      accent={"rect": [8, 60, 20, 8], "stroke": "#2030a0", "width": 1})
S["sprFilesBig"] = paper([44, 44, 30, 44, 44, 36, 44], colour="#e0c890",
                         accent={"rect": [38, 6, 16, 16], "fill": "#303030"})
S["sprClueBig"] = paper([44, 44, 22, 44, 40, 44], colour="#d8d4c4",
                        accent={"rect": [8, 46, 22, 20], "fill": "#505058"}, tilt=4)
# The panel's edge and the static.
S["sprPhoneLine"] = {"frames": 1, "w": 4, "h": 160, "ox": 2, "oy": 0,
                     "look": [{"rect": [1, 0, 2, 160], "fill": "#ffffff"}]}
rnd = random.Random(1989)
noise = []
for f in range(4):
    for _ in range(70):
        x, y = rnd.randrange(64), rnd.randrange(64)
        g = rnd.choice(["#ffffff", "#b0b0b0", "#606060", "#303030"])
        noise.append({"rect": [x, y, rnd.randrange(2, 7), 1], "fill": g, "frames": [f, f]})
S["sprNoise"] = {"frames": 4, "w": 64, "h": 64, "ox": 0, "oy": 0,
                 "look": [{"rect": [0, 0, 64, 64], "fill": "#181818", "alpha": 0.9}] + noise}
# Props of the story rooms.
drawers = [{"rect": [0, 0, 24, 24], "fill": "#5a3a22", "stroke": "#1a1008"},
           {"line": [0, 12, 24, 12], "stroke": "#1a1008"},
           {"rect": [5, 4, 14, 8], "fill": "#202024", "stroke": "#000000"}]
S["sprDrawersH24Phone"] = {"frames": 2, "w": 24, "h": 24, "ox": 12, "oy": 12, "look": drawers + [
    {"circle": [8, 8, 1.5], "fill": "#ff2020", "frames": [0, 0]}, {"circle": [8, 8, 1.5], "fill": "#400808", "frames": [1, 1]}]}
S["sprDrawersH24PhoneOff"] = {"frames": 1, "w": 24, "h": 24, "ox": 12, "oy": 12,
                              "look": drawers + [{"circle": [8, 8, 1.5], "fill": "#20ff40"}]}
S["sprBox"] = {"frames": 2, "w": 20, "h": 20, "ox": 10, "oy": 10, "look": [
    {"rect": [1, 1, 18, 18], "fill": "#b08850", "stroke": "#402a10"},
    {"line": [10, 1, 10, 19], "stroke": "#e0d0a0", "width": 2}, {"line": [1, 10, 19, 10], "stroke": "#e0d0a0", "width": 2}]}
S["sprBoxOpen"] = {"frames": 2, "w": 20, "h": 20, "ox": 10, "oy": 10, "look": [
    {"rect": [1, 1, 18, 18], "fill": "#906830", "stroke": "#402a10"},
    {"rect": [4, 4, 12, 12], "fill": "#302010"},
    {"ellipse": [10, 10, 4, 5], "fill": "#f0e0c0", "frames": [1, 1]}]}
S["sprOpenedBox"] = {"frames": 1, "w": 20, "h": 20, "ox": 10, "oy": 10, "look": [
    {"rect": [1, 1, 18, 18], "fill": "#906830", "stroke": "#402a10"}, {"rect": [4, 4, 12, 12], "fill": "#302010"}]}
S["sprTelephone"] = {"frames": 2, "w": 16, "h": 16, "ox": 8, "oy": 8, "look": [
    {"rect": [2, 4, 12, 10], "fill": "#c02030", "stroke": "#300008"},
    {"rect": [1, 1, 14, 4], "fill": "#e03040", "stroke": "#300008", "frames": [0, 0]},
    {"circle": [8, 9, 2.5], "fill": "#200004"}]}
clip = [{"rect": [1, 2, 14, 12], "fill": "#d8d4c4", "stroke": "#404040"},
        {"rect": [3, 4, 10, 2], "fill": "#303030"}, {"rect": [3, 8, 5, 4], "fill": "#606060"},
        {"rect": [9, 8, 4, 1], "fill": "#606060"}, {"rect": [9, 10, 4, 1], "fill": "#606060"}]
S["sprBedClip"] = {"frames": 1, "w": 16, "h": 16, "ox": 8, "oy": 8, "look": clip}
S["sprLivingRoomClip"] = {"frames": 1, "w": 16, "h": 16, "ox": 8, "oy": 8, "look": clip}
S["sprInvestigationFiles"] = {"frames": 1, "w": 32, "h": 24, "ox": 16, "oy": 12, "look": [
    {"rect": [2, 2, 14, 18], "fill": "#e0c890", "stroke": "#403010", "rotate": -10, "pivot": [9, 11]},
    {"rect": [14, 4, 14, 18], "fill": "#d8c080", "stroke": "#403010", "rotate": 12, "pivot": [21, 13]},
    {"rect": [9, 6, 14, 16], "fill": "#f0e0b0", "stroke": "#403010"}]}
S["sprLaundryBasket"] = {"frames": 1, "w": 24, "h": 20, "ox": 12, "oy": 10, "look": [
    {"ellipse": [12, 10, 11, 9], "fill": "#c0c0b0", "stroke": "#505048"},
    {"ellipse": [12, 10, 7, 5], "fill": "#405080"}]}
S["sprPlayerPants"] = {"frames": 1, "w": 20, "h": 20, "ox": 10, "oy": 10, "look": [
    {"poly": [4, 2, 16, 2, 18, 18, 12, 18, 10, 8, 8, 18, 2, 18], "fill": "#304060", "stroke": "#101828"}]}
S["sprPlayerJacket"] = {"frames": 1, "w": 24, "h": 20, "ox": 12, "oy": 10, "look": [
    {"poly": [6, 2, 18, 2, 23, 16, 18, 18, 6, 18, 1, 16], "fill": "#f0f0e8", "stroke": "#505048"},
    {"line": [12, 2, 12, 18], "stroke": "#a0a098"}]}
body = lambda c: [{"ellipse": [16, 16, 8, 11], "fill": c, "stroke": "#101010"}, {"circle": [17, 16, 5], "fill": "#181818"}]
for n, c in (("sprAssassinBar", "#303038"), ("sprAssassinPizza", "#303038"), ("sprAssassinVHS", "#303038"),
             ("sprAssassinWait", "#282830")):
    S[n] = {"frames": 4, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [8, 8, 24, 24],
            "look": body(c) + [{"rect": [14, 4, 4, 4], "fill": "#a0a0a0", "swing": [0, 1]}]}

# The walk-off exit's arrows (the exit strip is stretched over its doorway by the room file).
arrow = [{"poly": [4, 8, 10, 8, 10, 4, 15, 10, 10, 16, 10, 12, 4, 12], "fill": "#40ff80", "stroke": "#002010"}]
S["sprGoArrow"] = {"frames": 1, "w": 20, "h": 20, "ox": 10, "oy": 10, "mask": [0, 0, 20, 20], "look": arrow}
S["sprArrowGray"] = {"frames": 1, "w": 20, "h": 20, "ox": 10, "oy": 10, "mask": [0, 0, 20, 20],
                     "look": [dict(arrow[0], fill="#808080")]}

# The player doubled over after a gruesome finish, and what he leaves on the floor.
S["sprPVomit"] = {"frames": 51, "w": 32, "h": 32, "ox": 16, "oy": 16, "mask": [8, 8, 24, 24], "look": [
    {"ellipse": [16, 16, 7, 10], "fill": "#f0f0e8", "stroke": "#101010"},
    {"circle": [19, 16, 5], "fill": "#3a2616", "swing": [2, 0]},
    {"ellipse": [26, 16, 3, 2], "fill": "#a0b040", "frames": [26, 50], "grow": 0.02, "pivot": [24, 16]}]}
S["sprVomit"] = {"frames": 1, "w": 24, "h": 24, "ox": 12, "oy": 12, "look": [
    {"ellipse": [12, 12, 9, 6], "fill": "#8a9a30", "alpha": 0.8}, {"ellipse": [9, 11, 3, 2], "fill": "#c0c060"}]}

with open("data/sprites/story.json", "w") as f:
    f.write("{\n" + ",\n".join("  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in sorted(S.items())) + "\n}\n")
print(len(S), "sprites")
