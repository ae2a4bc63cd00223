#!/usr/bin/env python3
"""Duovex picture generator.

Makes every picture of the game from scratch and writes it as an RGBA PNG
under assets/images/, plus the colour table assets/palette.json.

Run from the repository root:

    python3 tools/gen_art.py            # writes assets/images/*.png and assets/palette.json
    python3 tools/gen_art.py --out DIR  # writes the pictures into DIR instead

Python 3 standard library only (zlib + struct for PNG). The output is the same
on every run: there is no randomness and no time stamp in the files.

How the pictures are drawn
--------------------------
Every shape is a signed distance function (negative inside, in pixels). A pixel
whose centre is far from an edge is fully in or out; a pixel near an edge is
supersampled on an 8x8 grid, which gives clean anti-aliased edges.

The game tints sprites at run time, so almost everything is white (or a grey
level) on transparency. All non-dot board sprites share one tint,
BackgroundColor, so the pictures carry their own brightness to stay apart:

    backdrop.png      grey 0.19, opaque   -> dark background
    circle.png        grey 0.36, opaque   -> a disc a step lighter than the backdrop
    rim.png           white,     opaque   -> the bright turning ring
    dot/line/centre   white               -> take the dot palette colour

With BackgroundColor #b0c0e4 this gives backdrop #21242b, circle #3f4552 and
rim #b0c0e4. During a flash all three take the flash colour at the same
relative brightness, so the board stays readable.

Geometry of the board pictures (512 px circle/rim): the rim ring's centre line
is at radius 248 px (outer edge 254, inner edge 242), so a dot centred on the
ring sits on the circle's edge (248/256 = 0.969 of the disc's radius).
line.png (16x256) is a bar 8 px wide with round caps running from y = 4 to
y = 252; it is meant to be stretched to the distance from a dot to its
circle's centre.

9-slice borders (left, top, right, bottom), in pixels of the picture:
    button.png  256x128, corner radius 40, depth lip 10 px at the bottom:
                borders 48, 48, 48, 56
    panel.png   256x256, corner radius 48: borders 64, 64, 64, 64
The centre cell of each is uniform, so it stretches without artefacts.
"""

import json
import math
import os
import struct
import sys
import zlib

SS = 8  # supersampling grid per axis for edge pixels
EDGE = 1.5  # pixels: distance band in which a pixel is supersampled

# ----------------------------------------------------------------------------
# Palette
# ----------------------------------------------------------------------------

PALETTE = {
    "DotsColors": [
        "#f5a623",  # orange
        "#56b4e9",  # sky blue
        "#1db88e",  # bluish green
        "#f0e442",  # yellow
        "#e8642a",  # vermilion
        "#d783b3",  # reddish purple
        "#3d7fd9",  # blue
        "#eef1f7",  # near white (spare, see notes)
    ],
    "BackgroundColor": "#b0c0e4",
    "FailColor": "#e5484d",
    "SuccessColor": "#30c97a",
    "ClearColor": "#21242b",
    "TextColor": "#f3f5fa",
    "TextShadowColor": "#0e1016a0",
    "ButtonColor": "#f5a623",
    "ButtonTextColor": "#1e2230",
    "IconColor": "#f3f5fa",
    "PanelColor": "#2e3546",
    "PanelTextColor": "#f3f5fa",
    "OverlayColor": "#0b0e14b3",
    "notes": (
        "Dark board, bright dots. DotsColors follow a colour-blind friendly "
        "set (orange, sky blue, bluish green, yellow, vermilion, reddish "
        "purple, blue) lifted in brightness for the dark background; the "
        "game never draws the last entry, so it holds a spare near-white. "
        "BackgroundColor is the shared tint of circle, rim and backdrop: the "
        "pictures carry their own grey (backdrop 0.19, circle 0.36, rim 1.0), "
        "giving backdrop #21242b, circle #3f4552, rim #b0c0e4. ClearColor "
        "matches the tinted backdrop. FailColor and SuccessColor are the "
        "flash tints. Button, panel and icon pictures are white and take "
        "ButtonColor, PanelColor and IconColor; OverlayColor dims the board "
        "behind pop-ups."
    ),
}

BACKDROP_GREY = 0.19
CIRCLE_GREY = 0.36


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ----------------------------------------------------------------------------
# Image buffer (premultiplied floats) and PNG writer
# ----------------------------------------------------------------------------


class Image:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        # premultiplied r, g, b, a per pixel
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def _coverage(self, sdf, bbox):
        """Yields (x, y, cx, cy, coverage) for every pixel of `bbox` that shape `sdf` covers at all.

        Pixels well inside or outside the edge are decided by the distance at their centre; pixels on the
        edge are supersampled on an SS x SS grid.
        """
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        inv = 1.0 / SS
        offs = [(i + 0.5) * inv - 0.5 for i in range(SS)]
        for y in range(y0, y1):
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                d = sdf(cx, cy)
                if d >= EDGE:
                    continue
                if d <= -EDGE:
                    yield x, y, cx, cy, 1.0
                    continue
                n = 0
                for oy in offs:
                    sy = cy + oy
                    for ox in offs:
                        if sdf(cx + ox, sy) < 0.0:
                            n += 1
                if n:
                    yield x, y, cx, cy, n / (SS * SS)

    def fill(self, sdf, color=(1.0, 1.0, 1.0), alpha=1.0, bbox=None, shade=None):
        """Composite shape `sdf` over the image.

        color: rgb tuple; shade: optional f(x, y) -> (rgb, alpha multiplier)
        evaluated at pixel centres (for gradients and soft effects).
        bbox: (x0, y0, x1, y1) pixel range to visit (defaults to all).
        """
        for x, y, cx, cy, cov in self._coverage(sdf, bbox):
            if shade is not None:
                rgb, am = shade(cx, cy)
            else:
                rgb, am = color, 1.0
            a = cov * alpha * am
            if a <= 0.0:
                continue
            p = self.px[y * self.w + x]
            k = 1.0 - a
            p[0] = rgb[0] * a + p[0] * k
            p[1] = rgb[1] * a + p[1] * k
            p[2] = rgb[2] * a + p[2] * k
            p[3] = a + p[3] * k

    def cut(self, sdf, bbox=None):
        """Erase shape `sdf` from the image (destination-out)."""
        for x, y, _, _, cov in self._coverage(sdf, bbox):
            k = 1.0 - cov
            p = self.px[y * self.w + x]
            p[0] *= k
            p[1] *= k
            p[2] *= k
            p[3] *= k

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 1e-6:
                    r, g, b = r / a, g / a, b / a
                else:
                    r = g = b = 0.0
                    a = 0.0
                raw.extend(
                    (
                        q8(r),
                        q8(g),
                        q8(b),
                        q8(a),
                    )
                )
        write_png(path, self.w, self.h, bytes(raw))


def q8(v):
    v = int(round(v * 255.0))
    return 0 if v < 0 else 255 if v > 255 else v


def write_png(path, w, h, raw):
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ----------------------------------------------------------------------------
# Signed distance functions (pixel units, y down, negative inside)
# ----------------------------------------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def ellipse(cx, cy, rx, ry, angle=0.0):
    """Approximate (1-Lipschitz-ish) ellipse distance."""
    ca, sa = math.cos(angle), math.sin(angle)
    m = min(rx, ry)

    def f(x, y):
        dx, dy = x - cx, y - cy
        u = dx * ca + dy * sa
        v = -dx * sa + dy * ca
        k = math.hypot(u / rx, v / ry)
        return (k - 1.0) * m

    return f


def rbox(cx, cy, hw, hh, r, angle=0.0):
    """Rounded box centred at (cx, cy), half sizes hw, hh, corner radius r."""
    ca, sa = math.cos(angle), math.sin(angle)

    def f(x, y):
        dx, dy = x - cx, y - cy
        u = abs(dx * ca + dy * sa) - hw + r
        v = abs(-dx * sa + dy * ca) - hh + r
        return math.hypot(max(u, 0.0), max(v, 0.0)) + min(max(u, v), 0.0) - r

    return f


def capsule(ax, ay, bx, by, r):
    def f(x, y):
        px, py = x - ax, y - ay
        ex, ey = bx - ax, by - ay
        ll = ex * ex + ey * ey
        t = 0.0 if ll == 0 else max(0.0, min(1.0, (px * ex + py * ey) / ll))
        return math.hypot(px - ex * t, py - ey * t) - r

    return f


def polygon(pts):
    """Exact distance to a simple polygon (list of (x, y))."""
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)

    return f


def arc(cx, cy, r, half_width, a0, a1):
    """Ring segment from angle a0 to a1 (radians, y down) with round caps."""
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    mid = 0.5 * (a0 + a1)
    span = 0.5 * (a1 - a0)

    def f(x, y):
        a = math.atan2(y - cy, x - cx)
        da = (a - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(da) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - half_width
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - half_width

    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def inter(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def sub(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(f, r):
    return lambda x, y: f(x, y) - r


def offset_polygon(pts, r):
    """Inset a convex polygon by r (edges moved inward by r)."""
    n = len(pts)
    # orientation
    area = 0.0
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        area += x0 * y1 - x1 * y0
    sgn = 1.0 if area > 0 else -1.0
    lines = []
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        ex, ey = x1 - x0, y1 - y0
        ll = math.hypot(ex, ey)
        nx, ny = -ey / ll * sgn, ex / ll * sgn  # inward normal
        lines.append((x0 + nx * r, y0 + ny * r, ex, ey))
    out = []
    for i in range(n):
        ax, ay, adx, ady = lines[i - 1]
        bx, by, bdx, bdy = lines[i]
        den = adx * bdy - ady * bdx
        t = ((bx - ax) * bdy - (by - ay) * bdx) / den
        out.append((ax + adx * t, ay + ady * t))
    return out


def soft_polygon(pts, r):
    """Convex polygon of outline `pts` with corners rounded by radius r."""
    return grow(polygon(offset_polygon(pts, r)), r)


def star_points(cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        a = rot + i * math.pi / n
        rr = ro if i % 2 == 0 else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def smooth_min(a, b, k):
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k * 0.25


# ----------------------------------------------------------------------------
# Pictures
# ----------------------------------------------------------------------------

WHITE = (1.0, 1.0, 1.0)


def grey(v):
    return (v, v, v)


def make_circle():
    s = 512
    img = Image(s, s)
    img.fill(circle(256, 256, 255), grey(CIRCLE_GREY))
    return img


def make_rim():
    s = 512
    img = Image(s, s)
    img.fill(ring(256, 256, 248, 6))
    return img


def make_dot(s=128, soft=5.0, shade_amount=0.10):
    """White disc with a soft outer edge and a faint radial shade."""
    img = Image(s, s)
    c = s / 2.0
    r = c - 2.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        # faint shade: centre slightly brighter than the edge, light from top-left
        lx = math.hypot(x - c * 0.8, y - c * 0.8) / r
        v = 1.0 - shade_amount * min(1.0, lx) ** 2
        # soft edge: alpha falls off over the last `soft` pixels
        t = (r - d) / soft
        am = 1.0 if t >= 1.0 else max(0.0, t * t * (3 - 2 * t))
        return (v, v, v), am

    img.fill(circle(c, c, r), shade=shade)
    return img


def make_center_ball():
    s = 128
    img = Image(s, s)
    c = s / 2.0
    img.fill(circle(c, c, 62), grey(0.92))
    img.fill(circle(c, c, 44), WHITE)
    return img


def make_line():
    w, h = 16, 256
    img = Image(w, h)
    img.fill(capsule(8, 8, 8, 248, 4))
    return img


def make_backdrop():
    s = 64
    img = Image(s, s)
    img.fill(lambda x, y: -10.0, grey(BACKDROP_GREY))
    return img


def make_button():
    w, h = 256, 128
    img = Image(w, h)
    # darker lip (depth) at the bottom, then the face on top of it
    img.fill(rbox(128, 64, 126, 62, 40), grey(0.78))
    img.fill(rbox(128, 59, 126, 57, 40), WHITE)
    return img


def make_panel():
    s = 256
    img = Image(s, s)
    img.fill(rbox(128, 128, 126, 126, 48))
    return img


def icon_canvas():
    return Image(128, 128)


def make_icon_play():
    img = icon_canvas()
    # triangle centred on its centroid at (64, 64)
    pts = [(44, 26), (44, 102), (101, 64)]
    cx = sum(p[0] for p in pts) / 3.0
    pts = [(x + 64 - cx + 4, y) for x, y in pts]
    img.fill(soft_polygon(pts, 8))
    return img


def make_icon_settings():
    img = icon_canvas()
    c = 64.0
    teeth = 8
    sector = 2 * math.pi / teeth

    def tooth(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        a = (a + sector / 2) % sector - sector / 2
        u, v = r * math.cos(a), r * math.sin(a)
        # tooth: a rounded box from radius 36 to 56, half width 9
        qu = abs(u - 46) - 10 + 3
        qv = abs(v) - 9 + 3
        return math.hypot(max(qu, 0), max(qv, 0)) + min(max(qu, qv), 0) - 3

    body = circle(c, c, 40)
    gear = lambda x, y: smooth_min(body(x, y), tooth(x, y), 4.0)  # noqa: E731
    img.fill(sub(gear, circle(c, c, 17)))
    return img


def speaker(img):
    body = soft_polygon([(18, 48), (38, 48), (62, 26), (62, 102), (38, 80), (18, 80)], 5)
    img.fill(body)


def make_icon_sound_on():
    img = icon_canvas()
    speaker(img)
    img.fill(arc(62, 64, 20, 5, -0.8, 0.8))
    img.fill(arc(62, 64, 38, 5, -0.85, 0.85))
    return img


def make_icon_sound_off():
    img = icon_canvas()
    speaker(img)
    img.fill(capsule(78, 48, 108, 80, 5.5))
    img.fill(capsule(108, 48, 78, 80, 5.5))
    return img


def music_note(img):
    # two beamed eighth notes
    img.fill(ellipse(40, 94, 15, 11, -0.45))
    img.fill(ellipse(92, 84, 15, 11, -0.45))
    img.fill(rbox(51, 60, 4, 34, 2))
    img.fill(rbox(103, 50, 4, 34, 2))
    img.fill(polygon([(47, 24), (107, 12), (107, 30), (47, 42)]))


def make_icon_music_on():
    img = icon_canvas()
    music_note(img)
    return img


def make_icon_music_off():
    img = icon_canvas()
    music_note(img)
    slash_gap = capsule(16, 16, 112, 112, 11)
    img.cut(slash_gap)
    img.fill(capsule(18, 18, 110, 110, 5.5))
    return img


def make_icon_close():
    img = icon_canvas()
    img.fill(capsule(32, 32, 96, 96, 9))
    img.fill(capsule(96, 32, 32, 96, 9))
    return img


def make_icon_language():
    img = icon_canvas()
    c, r, hw = 64.0, 50.0, 4.0
    clip = circle(c, c, r)
    img.fill(ring(c, c, r, hw))
    # meridians: centre line and an ellipse
    img.fill(inter(rbox(c, c, hw, r, 0), clip))
    img.fill(inter(lambda x, y: abs(ellipse(c, c, 22, r)(x, y)) - hw, clip))
    # equator and two parallels
    img.fill(inter(rbox(c, c, r, hw, 0), clip))
    img.fill(inter(rbox(c, c - 26, r, hw, 0), clip))
    img.fill(inter(rbox(c, c + 26, r, hw, 0), clip))
    return img


def make_icon_mission():
    img = icon_canvas()
    # a flag on a pole with a waving edge
    img.fill(capsule(30, 18, 30, 112, 5))
    img.fill(circle(30, 16, 7))

    def cloth(x, y):
        # cloth between x=34 and x=104, top edge waves, bottom edge waves
        top = 24 + 6 * math.sin((x - 34) / 70 * 2 * math.pi)
        bot = 72 + 6 * math.sin((x - 34) / 70 * 2 * math.pi)
        d_y = max(top - y, y - bot)
        d_x = max(34 - x, x - 104)
        return max(d_x, d_y * 0.95)

    img.fill(cloth)
    return img


def make_icon_share():
    img = icon_canvas()
    a, b, c = (92, 30), (36, 64), (92, 98)
    img.fill(capsule(a[0], a[1], b[0], b[1], 5))
    img.fill(capsule(c[0], c[1], b[0], b[1], 5))
    for p in (a, b, c):
        img.fill(circle(p[0], p[1], 15))
    return img


def make_icon_rate():
    img = icon_canvas()
    pts = star_points(64, 68, 56, 24)
    img.fill(grow(polygon(pts_shrink(pts, 64, 68, 4)), 4))
    return img


def pts_shrink(pts, cx, cy, r):
    # pull the outline towards the centre so that rounding keeps the size
    out = []
    for x, y in pts:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        k = (d - r) / d
        out.append((cx + dx * k, cy + dy * k))
    return out


def make_icon_skip():
    img = icon_canvas()
    img.fill(soft_polygon([(18, 30), (18, 98), (62, 64)], 6))
    img.fill(soft_polygon([(58, 30), (58, 98), (102, 64)], 6))
    img.fill(rbox(106, 64, 6, 34, 4))
    return img


def make_flag():
    w, h = 128, 96
    img = Image(w, h)

    def wave(x):
        return 4.0 * math.sin((x - 8) / 112 * 2 * math.pi)

    def cloth(x, y):
        top = 10 + wave(x)
        bot = 86 + wave(x)
        d_y = max(top - y, y - bot)
        d_x = max(8 - x, x - 120)
        q = max(d_x, d_y * 0.97)
        # rounded corners
        if d_x > -4 and d_y > -4:
            return math.hypot(d_x + 4, d_y + 4) - 4
        return q

    def shade(x, y):
        # light and shadow following the wave
        v = 0.90 + 0.10 * math.cos((x - 8) / 112 * 2 * math.pi + 0.6)
        return (v, v, v), 1.0

    img.fill(cloth, shade=shade)
    return img


def make_app_icon():
    s = 256
    img = Image(s, s)
    bg_tint = hex_rgb(PALETTE["BackgroundColor"])
    dots = [hex_rgb(c) for c in PALETTE["DotsColors"]]

    def mul(v, k):
        return (v[0] * k, v[1] * k, v[2] * k)

    # full-bleed background (the platforms mask the corners themselves)
    top = mul(bg_tint, BACKDROP_GREY + 0.05)
    bot = mul(bg_tint, BACKDROP_GREY - 0.02)

    def bg_shade(x, y):
        t = y / s
        return tuple(top[i] * (1 - t) + bot[i] * t for i in range(3)), 1.0

    img.fill(lambda x, y: -10.0, shade=bg_shade)

    circ = mul(bg_tint, CIRCLE_GREY + 0.04)
    cx = 128.0
    rad = 44.0
    centres = [(cx, 128 - 67), (cx, 128 + 67)]
    layouts = [
        [(25, 0), (160, 1), (285, 3)],  # degrees (y down), colour index
        [(335, 2), (200, 4), (80, 5)],
    ]
    for (ccx, ccy), dl in zip(centres, layouts):
        img.fill(circle(ccx, ccy, rad), circ)
        img.fill(ring(ccx, ccy, rad, 2.2), bg_tint)
        for deg, ci in dl:
            a = math.radians(deg)
            px, py = ccx + rad * math.cos(a), ccy + rad * math.sin(a)
            img.fill(capsule(px, py, ccx, ccy, 1.6), dots[ci])
        for deg, ci in dl:
            a = math.radians(deg)
            px, py = ccx + rad * math.cos(a), ccy + rad * math.sin(a)
            img.fill(circle(px, py, 10.0), dots[ci])
        img.fill(circle(ccx, ccy, 8.5), dots[6])
    # the queues waiting in the middle: upper one runs right, lower one left
    for i, ci in enumerate((3, 1, 0)):
        img.fill(circle(cx + 17 * i, 128 - 8.5, 6.5), dots[ci])
    for i, ci in enumerate((5, 2, 4)):
        img.fill(circle(cx - 17 * i, 128 + 8.5, 6.5), dots[ci])
    return img


def mission_tier(dots, ring_colour, star):
    """A small board: a disc with its rim in the tier's colour and `dots` dots fixed on it; the last tier
    carries a star in the middle."""
    img = icon_canvas()
    tint = hex_rgb(PALETTE["BackgroundColor"])
    palette = [hex_rgb(c) for c in PALETTE["DotsColors"]]
    c, r = 64.0, 46.0
    img.fill(circle(c, c, r + 4), tuple(v * CIRCLE_GREY for v in tint))
    img.fill(ring(c, c, r, 4.5), ring_colour)
    angles = [-90, 30, 150][:dots]
    colours = [palette[0], palette[2], palette[1]]
    for a, col in zip(angles, colours):
        t = math.radians(a)
        px, py = c + r * math.cos(t), c + r * math.sin(t)
        img.fill(capsule(px, py, c, c, 2.2), col)
    for a, col in zip(angles, colours):
        t = math.radians(a)
        img.fill(circle(c + r * math.cos(t), c + r * math.sin(t), 13.0), col)
    if star:
        pts = star_points(c, c + 2, 30, 13)
        img.fill(grow(polygon(pts_shrink(pts, c, c + 2, 3)), 3), ring_colour)
    else:
        img.fill(circle(c, c, 9.0), palette[6])
    return img


def make_mission_tier1():
    return mission_tier(1, hex_rgb(PALETTE["BackgroundColor"]), False)


def make_mission_tier2():
    return mission_tier(2, hex_rgb(PALETTE["DotsColors"][0]), False)


def make_mission_tier3():
    return mission_tier(3, hex_rgb(PALETTE["DotsColors"][3]), True)


def make_bar():
    """A white capsule for progress bars 18 units high: 9-slice borders of 9 px keep its round ends at any
    length."""
    w, h = 64, 18
    img = Image(w, h)
    img.fill(capsule(9, 9, 55, 9, 8.8))
    return img


def make_mission_marker():
    """The notice marker: a vermilion dot with a light edge, so it reads on the overlay and the board."""
    s = 64
    img = Image(s, s)
    img.fill(circle(32, 32, 30), hex_rgb(PALETTE["TextColor"]))
    img.fill(circle(32, 32, 25), hex_rgb(PALETTE["DotsColors"][4]))
    img.fill(capsule(32, 19, 32, 35, 4.0), WHITE)
    img.fill(circle(32, 45, 4.5), WHITE)
    return img


PICTURES = [
    ("circle.png", make_circle),
    ("rim.png", make_rim),
    ("dot.png", make_dot),
    ("line.png", make_line),
    ("center_ball.png", make_center_ball),
    ("backdrop.png", make_backdrop),
    ("button.png", make_button),
    ("panel.png", make_panel),
    ("icon_play.png", make_icon_play),
    ("icon_settings.png", make_icon_settings),
    ("icon_sound_on.png", make_icon_sound_on),
    ("icon_sound_off.png", make_icon_sound_off),
    ("icon_music_on.png", make_icon_music_on),
    ("icon_music_off.png", make_icon_music_off),
    ("icon_close.png", make_icon_close),
    ("icon_language.png", make_icon_language),
    ("icon_mission.png", make_icon_mission),
    ("icon_share.png", make_icon_share),
    ("icon_rate.png", make_icon_rate),
    ("icon_skip.png", make_icon_skip),
    ("flag.png", make_flag),
    ("mission_tier1.png", make_mission_tier1),
    ("mission_tier2.png", make_mission_tier2),
    ("mission_tier3.png", make_mission_tier3),
    ("mission_marker.png", make_mission_marker),
    ("bar.png", make_bar),
    ("app_icon.png", make_app_icon),
]


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "images")
    write_palette = True
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
        write_palette = False
    only = [a for a in argv if a.endswith(".png")]
    os.makedirs(out, exist_ok=True)
    for name, fn in PICTURES:
        if only and name not in only:
            continue
        img = fn()
        img.save(os.path.join(out, name))
        print("wrote", os.path.join(out, name), "%dx%d" % (img.w, img.h))
    if write_palette:
        path = os.path.join(root, "assets", "palette.json")
        with open(path, "w") as f:
            json.dump(PALETTE, f, indent=2)
            f.write("\n")
        print("wrote", path)


if __name__ == "__main__":
    main(sys.argv[1:])
