"""The shapes the sprite scripts paint with, as the look format of data/sprites/README.md writes them."""

INK = "#141418"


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
