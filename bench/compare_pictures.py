#!/usr/bin/env python3
# Compares the pictures two runs of bench_frames --shots saved (frame-N.ppm), pixel by pixel:
#   bench/compare_pictures.py BEFORE_DIR AFTER_DIR
# For each frame: the pixels that differ and the largest difference of a channel. Exits 1 when any differ
# or a picture is missing from one side.
import pathlib
import sys


def read_ppm(path):
    data = path.read_bytes()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not an 8-bit P6 picture")
    w, h = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    if len(pixels) != w * h * 3:
        raise ValueError(f"{path}: {len(pixels)} bytes for {w}x{h}")
    return w, h, pixels


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__ or "usage: compare_pictures.py BEFORE_DIR AFTER_DIR")
    before, after = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    names = sorted({p.name for p in before.glob("*.ppm")} | {p.name for p in after.glob("*.ppm")},
                   key=lambda n: int(n.split("-")[1].split(".")[0]))
    if not names:
        sys.exit("no pictures to compare")
    bad = False
    for name in names:
        a, b = before / name, after / name
        if not a.exists() or not b.exists():
            print(f"{name}: only in {'after' if not a.exists() else 'before'}")
            bad = True
            continue
        wa, ha, pa = read_ppm(a)
        wb, hb, pb = read_ppm(b)
        if (wa, ha) != (wb, hb):
            print(f"{name}: {wa}x{ha} before, {wb}x{hb} after")
            bad = True
            continue
        if pa == pb:
            print(f"{name}: the same")
            continue
        differ, worst = 0, 0
        for i in range(0, len(pa), 3):
            d = max(abs(pa[i] - pb[i]), abs(pa[i + 1] - pb[i + 1]), abs(pa[i + 2] - pb[i + 2]))
            if d:
                differ += 1
                worst = max(worst, d)
        print(f"{name}: {differ} of {wa * ha} pixels differ, by at most {worst}")
        bad = True
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
