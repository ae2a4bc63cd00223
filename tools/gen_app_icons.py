#!/usr/bin/env python3
"""Icons of the maker's other games, as the cross-promotion strip and the house ads show them.

Writes assets/images/apps/*.png (128x128 RGBA), one per game of assets/apps.tsv. Uses the shapes of
gen_art.py; standard library only; the same output on every run.

    python3 tools/gen_app_icons.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_art import Image, capsule, circle, hex_rgb, polygon, rbox, ring, star_points  # noqa: E402

S = 128


def tile(bg_top, bg_bottom):
    img = Image(S, S)
    top, bot = hex_rgb(bg_top), hex_rgb(bg_bottom)

    def shade(x, y):
        t = y / S
        return tuple(top[i] * (1 - t) + bot[i] * t for i in range(3)), 1.0

    img.fill(rbox(64, 64, 62, 62, 26), shade=shade)
    return img


def orbit_pair():
    img = tile("#3d7fd9", "#23468f")
    white = (1.0, 1.0, 1.0)
    img.fill(ring(64, 64, 38, 3.0), white, alpha=0.85)
    img.fill(circle(64, 64, 12), hex_rgb("#f5a623"))
    for deg, col in ((30, "#f0e442"), (210, "#e8642a")):
        a = math.radians(deg)
        img.fill(circle(64 + 38 * math.cos(a), 64 + 38 * math.sin(a), 10), hex_rgb(col))
    return img


def tile_drift():
    img = tile("#1db88e", "#0f6e55")
    cols = ["#f3f5fa", "#f0e442", "#f3f5fa", "#56b4e9"]
    for i, col in enumerate(cols):
        x = 36 + (i % 2) * 56
        y = 36 + (i // 2) * 56
        img.fill(rbox(x, y, 21, 21, 7, angle=0.2 * (i + 1)), hex_rgb(col))
    return img


def hex_bloom():
    img = tile("#d783b3", "#8a3f6d")
    for k in range(6):
        a = math.radians(60 * k)
        cx, cy = 64 + 30 * math.cos(a), 64 + 30 * math.sin(a)
        pts = [(cx + 14 * math.cos(math.radians(60 * j + 30)), cy + 14 * math.sin(math.radians(60 * j + 30)))
               for j in range(6)]
        img.fill(polygon(pts), (1.0, 1.0, 1.0), alpha=0.9)
    img.fill(polygon(star_points(64, 64, 18, 8, 6)), hex_rgb("#f0e442"))
    return img


def knot_run():
    img = tile("#e8642a", "#9c3412")
    white = (1.0, 1.0, 1.0)
    img.fill(capsule(30, 92, 64, 40, 8), white)
    img.fill(capsule(64, 40, 98, 92, 8), white, alpha=0.85)
    img.fill(capsule(30, 70, 98, 70, 6), hex_rgb("#21242b"), alpha=0.6)
    img.fill(circle(64, 40, 12), hex_rgb("#f0e442"))
    return img


ICONS = [
    ("orbit_pair.png", orbit_pair),
    ("tile_drift.png", tile_drift),
    ("hex_bloom.png", hex_bloom),
    ("knot_run.png", knot_run),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "images", "apps")
    os.makedirs(out, exist_ok=True)
    for name, fn in ICONS:
        fn().save(os.path.join(out, name))
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
