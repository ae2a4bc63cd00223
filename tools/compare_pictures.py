#!/usr/bin/env python3
"""Pixel by pixel, where two renders of the game differ, and whether only inside the soft edges.

    python3 tools/compare_pictures.py BEFORE.png AFTER.png [BEFORE2.png AFTER2.png ...]
    python3 tools/compare_pictures.py --dirs BEFORE_DIR AFTER_DIR     (every PNG of the same name)

For each pair: the pixels that differ (any channel by more than --tolerance, default 0), how many of them
lie on an edge of the first picture (a pixel whose 3 x 3 neighbourhood is not of one colour: the soft edges
of shapes and glyphs), the largest channel difference on and off the edges, and the bounding box of the
differences off the edges. Exits 1 when a pair differs off the edges, so it can guard a change that should
only move anti-aliasing. Reads 8-bit RGB and RGBA PNGs without any library.
"""

import argparse
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s: not a PNG" % path)
    pos, idat, width = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit("%s: only 8-bit RGB or RGBA without interlacing is read" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(chunk)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def compare(before_path, after_path, tolerance):
    w, h, a = read_png(before_path)
    w2, h2, b = read_png(after_path)
    if (w, h) != (w2, h2):
        return {"size": "%dx%d against %dx%d" % (w, h, w2, h2)}
    differing = on_edges = 0
    most_edge = most_off = 0
    box = None
    for y in range(h):
        for x in range(w):
            d = max(abs(p - q) for p, q in zip(a[y][x], b[y][x]))
            if d <= tolerance:
                continue
            differing += 1
            edge = any(a[j][i] != a[y][x] for j in range(max(0, y - 1), min(h, y + 2))
                       for i in range(max(0, x - 1), min(w, x + 2)))
            if edge:
                on_edges += 1
                most_edge = max(most_edge, d)
            else:
                most_off = max(most_off, d)
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x),
                                                        max(box[3], y))
    return {"pixels": w * h, "differing": differing, "on_edges": on_edges, "most_on_edges": most_edge,
            "most_off_edges": most_off, "off_box": box}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dirs", action="store_true", help="the two arguments are folders")
    parser.add_argument("--tolerance", type=int, default=0, help="channel difference still counted as equal")
    parser.add_argument("pictures", nargs="+")
    args = parser.parse_args()
    if args.dirs:
        if len(args.pictures) != 2:
            sys.exit("--dirs takes two folders")
        names = sorted(n for n in os.listdir(args.pictures[0]) if n.endswith(".png"))
        pairs = [(os.path.join(args.pictures[0], n), os.path.join(args.pictures[1], n)) for n in names]
    else:
        if len(args.pictures) % 2:
            sys.exit("pictures come in pairs: BEFORE AFTER ...")
        pairs = list(zip(args.pictures[::2], args.pictures[1::2]))
    off_edges = False
    for before, after in pairs:
        r = compare(before, after, args.tolerance)
        name = os.path.basename(after)
        if "size" in r:
            print("%s: sizes differ, %s" % (name, r["size"]))
            off_edges = True
            continue
        if r["differing"] == 0:
            print("%s: identical" % name)
            continue
        off = r["differing"] - r["on_edges"]
        line = "%s: %d of %d pixels differ (%.3f%%), %d on soft edges (most %d a channel)" % (
            name, r["differing"], r["pixels"], 100.0 * r["differing"] / r["pixels"], r["on_edges"],
            r["most_on_edges"])
        if off:
            off_edges = True
            line += ", %d off them (most %d a channel, within x %d-%d, y %d-%d)" % (
                off, r["most_off_edges"], r["off_box"][0], r["off_box"][2], r["off_box"][1], r["off_box"][3])
        print(line)
    sys.exit(1 if off_edges else 0)


if __name__ == "__main__":
    main()
