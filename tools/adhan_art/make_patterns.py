#!/usr/bin/env python3
"""Writes the three geometric patterns of the adhan screen's hadith card.

The drawings are our own: an eight-point star lattice, a hexagonal grid of
six-point stars and a field of four-petal rosettes. They use only the subset
of vector drawables that the program reads (M L H V C Z, #AARRGGBB colours).

Usage: tools/adhan_art/make_patterns.py [folder]   (default: assets/adhan)
"""
import math
import os
import sys

GOLD_LINE = "#66E4C88A"
GOLD_FAINT = "#26E4C88A"
TEAL_FILL = "#1F5FB3A3"


def num(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def polygon(points):
    first, *rest = points
    return "M" + num(first[0]) + "," + num(first[1]) + "".join(
        " L" + num(x) + "," + num(y) for x, y in rest) + " Z"


def star(cx, cy, outer, inner, tips, turn=0.0):
    points = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / tips
        points.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return polygon(points)


def path(data, fill=None, stroke=None, width=None):
    attributes = [f'android:pathData="{data}"']
    if fill:
        attributes.append(f'android:fillColor="{fill}"')
    if stroke:
        attributes.append(f'android:strokeColor="{stroke}"')
        attributes.append(f'android:strokeWidth="{width}"')
    return "    <path\n        " + "\n        ".join(attributes) + " />\n"


def vector(size, paths):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<vector xmlns:android="http://schemas.android.com/apk/res/android"\n'
            f'    android:width="{size}dp"\n    android:height="{size}dp"\n'
            f'    android:viewportWidth="{size}"\n    android:viewportHeight="{size}">\n'
            + "".join(paths) + "</vector>\n")


def eight_point_lattice():
    size, step = 240, 60
    stars, squares = [], []
    for row in range(5):
        for col in range(5):
            cx, cy = col * step, row * step
            stars.append(star(cx, cy, 24, 11, 8, math.pi / 8))
            squares.append(star(cx + step / 2, cy + step / 2, 9, 9 * math.cos(math.pi / 4), 4))
    return vector(size, [
        path(" ".join(stars), fill=GOLD_FAINT, stroke=GOLD_LINE, width=1.2),
        path(" ".join(squares), stroke=GOLD_LINE, width=0.8),
    ])


def hexagon_stars():
    size, r = 240, 20
    w = math.sqrt(3) * r
    hexes, stars = [], []
    for row in range(-1, 10):
        for col in range(-1, 9):
            cx = col * w + (w / 2 if row % 2 else 0)
            cy = row * 1.5 * r
            hexes.append(polygon([(cx + r * math.cos(math.pi / 6 + k * math.pi / 3),
                                   cy + r * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]))
            stars.append(star(cx, cy, r * 0.62, r * 0.36, 6))
    return vector(size, [
        path(" ".join(hexes), stroke=GOLD_FAINT, width=1),
        path(" ".join(stars), fill=TEAL_FILL, stroke=GOLD_LINE, width=0.9),
    ])


def rosettes():
    size, step = 240, 48
    k = 0.5523  # cubic handle length of a quarter circle
    petals, rings = [], []
    for row in range(6):
        for col in range(6):
            cx, cy = col * step + step / 2, row * step + step / 2
            p = step * 0.42
            # Four petals, each two cubic curves between the centre and a tip.
            for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
                tx, ty = cx + dx * p, cy + dy * p
                nx, ny = -dy * p * 0.45, dx * p * 0.45
                petals.append(
                    f"M{num(cx)},{num(cy)} C{num(cx + nx)},{num(cy + ny)} {num(tx + nx)},{num(ty + ny)} "
                    f"{num(tx)},{num(ty)} C{num(tx - nx)},{num(ty - ny)} {num(cx - nx)},{num(cy - ny)} "
                    f"{num(cx)},{num(cy)} Z")
            r = step * 0.5
            rings.append(
                f"M{num(cx + r)},{num(cy)} "
                f"C{num(cx + r)},{num(cy + k * r)} {num(cx + k * r)},{num(cy + r)} {num(cx)},{num(cy + r)} "
                f"C{num(cx - k * r)},{num(cy + r)} {num(cx - r)},{num(cy + k * r)} {num(cx - r)},{num(cy)} "
                f"C{num(cx - r)},{num(cy - k * r)} {num(cx - k * r)},{num(cy - r)} {num(cx)},{num(cy - r)} "
                f"C{num(cx + k * r)},{num(cy - r)} {num(cx + r)},{num(cy - k * r)} {num(cx + r)},{num(cy)} Z")
    return vector(size, [
        path(" ".join(rings), stroke=GOLD_FAINT, width=1),
        path(" ".join(petals), fill=TEAL_FILL, stroke=GOLD_LINE, width=0.8),
    ])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "adhan")
    for name, text in (("adhan_hadith_pattern.xml", eight_point_lattice()),
                       ("adhan_hadith_pattern_b.xml", hexagon_stars()),
                       ("adhan_hadith_pattern_e.xml", rosettes())):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
