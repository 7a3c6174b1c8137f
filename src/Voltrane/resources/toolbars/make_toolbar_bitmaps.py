#!/usr/bin/env python3
"""Draws the toolbar button strips (resources 259-288): one pictogram per button, side by side in
the order of the toolbar resources, on the grey (192,192,192) that the toolbars treat as
transparent. The menus' command bar shows the medium strips (269-278) beside its items.

Every pictogram is drawn once on a grid of 16 x 15 units, with pixel centres on the half units,
and rendered at the three button sizes (32x31, 24x23, 16x15) by scaling: one unit is two pixels
in the large strips, one and a half in the medium and one in the small ones, so the small strips
stay crisp. Run from this folder: python3 make_toolbar_bitmaps.py (needs ImageMagick's convert
and the IPA Gothic font)."""
import math
import os
import subprocess
import tempfile

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
TRANSPARENT = "#C0C0C0"

INK = "#202020"      # outlines
SHAPE = "#1F5FBF"    # the drawn element
ACCENT = "#D02020"   # deleting, cutting, mirror and construction lines
GREEN = "#2F8F3F"
PAPER = "#FFFFFF"
FOLDER = "#E8B830"
FOLDER_EDGE = "#806010"
METAL = "#707070"
LIGHT = "#A8D8F8"

# ---- primitives: each returns MVG text in grid units ----


def _stroke(colour, width, fill, dash):
    text = f"stroke '{colour}' stroke-width {width} fill '{fill}' "
    text += f"stroke-dasharray {dash} " if dash else "stroke-dasharray none "
    return text


def line(x1, y1, x2, y2, colour=INK, width=1, dash=None):
    return _stroke(colour, width, "none", dash) + f"line {x1},{y1} {x2},{y2}\n"


def rect(x1, y1, x2, y2, colour=INK, fill="none", width=1, dash=None):
    return _stroke(colour, width, fill, dash) + f"rectangle {x1},{y1} {x2},{y2}\n"


def box(x1, y1, x2, y2, fill):
    """A filled rectangle without an outline."""
    return f"stroke none fill '{fill}' rectangle {x1},{y1} {x2},{y2}\n"


def circle(cx, cy, r, colour=INK, fill="none", width=1, dash=None):
    return _stroke(colour, width, fill, dash) + f"circle {cx},{cy} {cx + r},{cy}\n"


def ellipse(cx, cy, rx, ry, start=0, end=360, colour=INK, fill="none", width=1):
    return _stroke(colour, width, fill, None) + f"ellipse {cx},{cy} {rx},{ry} {start},{end}\n"


def poly(points, colour=INK, fill="none", width=1, closed=True, dash=None):
    kind = "polygon" if closed else "polyline"
    return _stroke(colour, width, fill, dash) + kind + " " + " ".join(f"{x},{y}" for x, y in points) + "\n"


def segments(points, colour=INK, width=1, dash=None):
    """An open line through the points, one segment at a time with round ends. (ImageMagick 6
    strokes an open polyline or path as if it were closed.)"""
    out = "stroke-linecap round\n"
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        out += line(x1, y1, x2, y2, colour, width, dash)
    return out + "stroke-linecap butt\n"


def bezier(p0, p1, p2, p3, steps=20):
    """Points of a cubic curve."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def arc(cx, cy, rx, ry, start, end, steps=24):
    """Points of an elliptic arc from angle start to end in degrees (y grows downwards, so growing
    angles turn clockwise on the screen)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def text(x, y, chars, size, colour=INK):
    return (f"stroke none fill '{colour}' font '{FONT}' font-size {size} text-anchor middle "
            f"text {x},{y} '{chars}'\n")


def arrowhead(tipx, tipy, fromx, fromy, colour=SHAPE, size=3.0):
    """A filled arrowhead at the tip, pointing away from the other point."""
    angle = math.atan2(tipy - fromy, tipx - fromx)
    spread = 0.5
    left = (tipx - size * math.cos(angle - spread), tipy - size * math.sin(angle - spread))
    right = (tipx - size * math.cos(angle + spread), tipy - size * math.sin(angle + spread))
    return poly([(tipx, tipy), left, right], colour, colour, 0.5)


def grip(x, y):
    """The small square that marks a picked point."""
    return rect(x - 1, y - 1, x + 1, y + 1, INK, PAPER, 0.8)


# ---- parts shared by several pictograms ----


def page(x1, y1, x2, y2, fold=3):
    return (poly([(x1, y1), (x2 - fold, y1), (x2, y1 + fold), (x2, y2), (x1, y2)], INK, PAPER)
            + segments([(x2 - fold, y1), (x2 - fold, y1 + fold), (x2, y1 + fold)], INK))


def window(x1, y1, x2, y2, bar=2):
    return rect(x1, y1, x2, y2, INK, PAPER) + rect(x1, y1, x2, y1 + bar, INK, SHAPE)


def picture(x1, y1, x2, y2):
    return (rect(x1, y1, x2, y2, INK, LIGHT)
            + poly([(x1, y2), (x1 + (x2 - x1) * 0.35, y1 + (y2 - y1) * 0.45),
                    (x1 + (x2 - x1) * 0.6, y1 + (y2 - y1) * 0.75), (x1 + (x2 - x1) * 0.75, y1 + (y2 - y1) * 0.6),
                    (x2, y2)], GREEN, GREEN, 0.5)
            + circle(x1 + (x2 - x1) * 0.75, y1 + (y2 - y1) * 0.3, 1.2, "#C09000", "#F0C020", 0.5))


def folder(x1, y1, x2, y2):
    tab = (x2 - x1) * 0.3
    back = poly([(x1, y1), (x1 + tab, y1), (x1 + tab + 1, y1 + 1), (x2 - 2, y1 + 1), (x2 - 2, y2), (x1, y2)],
                FOLDER_EDGE, FOLDER)
    mid = y1 + (y2 - y1) * 0.45
    front = poly([(x1 + 2, mid), (x2, mid), (x2 - 2, y2), (x1, y2)], FOLDER_EDGE, "#F8D860")
    return back + front


def floppy(x1, y1, x2, y2):
    w = x2 - x1
    return (poly([(x1, y1), (x2 - 1.5, y1), (x2, y1 + 1.5), (x2, y2), (x1, y2)], "#102F6F", "#2F5FAF")
            + box(x1 + w * 0.22, y1 + 0.5, x2 - w * 0.22, y1 + (y2 - y1) * 0.42, PAPER)
            + box(x1 + w * 0.25, y2 - (y2 - y1) * 0.32, x2 - w * 0.25, y2 - 0.5, "#E0E0E0"))


def pencil(x1, y1, x2, y2):
    """A pencil from its tip (x1, y1) to its end (x2, y2)."""
    length = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    tipx, tipy = x1 + ux * 2.2, y1 + uy * 2.2
    return (line(tipx, tipy, x2, y2, "#8A5A00", 3.2)
            + line(tipx, tipy, x2, y2, "#F0B030", 2.0)
            + poly([(x1, y1), (tipx - uy * 1.4, tipy + ux * 1.4), (tipx + uy * 1.4, tipy - ux * 1.4)],
                   INK, "#F0D8A0", 0.5))


def magnifier(cx, cy, r, handle=4.0):
    d = r / math.sqrt(2)
    return (line(cx + d, cy + d, cx + d + handle, cy + d + handle, "#704010", 2.4)
            + circle(cx, cy, r, INK, "#E0F0FF", 1.2))


def gear(cx, cy, r):
    teeth = "".join(line(cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a),
                         cx + r * 1.15 * math.cos(a), cy + r * 1.15 * math.sin(a), "#404040", r * 0.42)
                    for a in (i * math.pi / 4 for i in range(8)))
    return teeth + circle(cx, cy, r * 0.8, "#303030", "#808080", 0.8) + circle(cx, cy, r * 0.32, "#303030", "#E8E8E8", 0.6)


def red_cross(x1, y1, x2, y2, width=1.8):
    return line(x1, y1, x2, y2, ACCENT, width) + line(x2, y1, x1, y2, ACCENT, width)


def plus(cx, cy, r, colour=GREEN, width=1.8):
    return line(cx - r, cy, cx + r, cy, colour, width) + line(cx, cy - r, cx, cy + r, colour, width)


def printer(x1, y1, x2, y2):
    w, h = x2 - x1, y2 - y1
    return (rect(x1 + w * 0.22, y1, x2 - w * 0.22, y1 + h * 0.35, INK, PAPER)
            + rect(x1, y1 + h * 0.3, x2, y1 + h * 0.75, "#303030", METAL)
            + rect(x1 + w * 0.22, y1 + h * 0.6, x2 - w * 0.22, y2, INK, PAPER)
            + box(x2 - w * 0.18, y1 + h * 0.4, x2 - w * 0.08, y1 + h * 0.5, "#40E040"))


def hatch(x1, y1, x2, y2, step, colour):
    """Diagonal lines (rising to the right) clipped to the rectangle."""
    out = ""
    c = x1 + y1 + step
    while c < x2 + y2:
        # points of x + y = c on the rectangle's edges
        pts = []
        for x in (x1, x2):
            y = c - x
            if y1 <= y <= y2:
                pts.append((x, y))
        for y in (y1, y2):
            x = c - y
            if x1 < x < x2:
                pts.append((x, y))
        if len(pts) >= 2:
            pts.sort()
            out += line(pts[0][0], pts[0][1], pts[-1][0], pts[-1][1], colour, 0.8)
        c += step
    return out


def redraw_arrows():
    """A circular arrow turning clockwise, its head at the top right."""
    start, end, r = 40, 300, 5.4
    end_rad = math.radians(end)
    tip = (8 + r * math.cos(end_rad), 7.5 + r * math.sin(end_rad))
    # the clockwise tangent at the end of the arc
    back = (tip[0] + 2 * math.sin(end_rad), tip[1] - 2 * math.cos(end_rad))
    return segments(arc(8, 7.5, r, r, start, end - 12), GREEN, 1.8) + arrowhead(tip[0], tip[1], back[0], back[1], GREEN, 3.8)


def letter_a(x, y, size, colour=INK):
    return text(x, y, "A", size, colour)


# ---- the pictograms, by button ----

PICTOGRAMS = {
    # ファイル
    45100: lambda: page(3.5, 1.5, 13.5, 13.5) + poly(
        [(4, 0.8), (4.9, 3.1), (7.2, 3.5), (4.9, 4.2), (4, 6.5), (3.1, 4.2), (0.8, 3.5), (3.1, 3.1)],
        "#C09000", "#F8D020", 0.5),
    45101: lambda: folder(1.5, 2.5, 15.5, 13.5),
    45102: lambda: floppy(1.5, 1.5, 14.5, 13.5),
    45103: lambda: floppy(1.5, 1.5, 11.5, 11.5) + pencil(7.5, 14.5, 15, 7),
    45104: lambda: page(1.5, 1.5, 11.5, 13.5) + circle(11, 9.5, 4.2, "#0F3F8F", SHAPE, 0.8)
    + box(10.4, 6.6, 11.6, 7.8, PAPER) + box(10.4, 8.7, 11.6, 12.4, PAPER),
    45105: lambda: printer(1.5, 1.5, 14.5, 13.5),
    45106: lambda: rect(1.5, 1.5, 10.5, 8.5, ACCENT, "none", 1, "2 1") + printer(6.5, 7.5, 15.5, 14.5),
    # 設定
    45400: lambda: gear(8, 7.5, 5.6),
    45401: lambda: line(7.5, 0.5, 7.5, 14.5) + line(0.5, 7.5, 14.5, 7.5) + rect(5.5, 5.5, 9.5, 9.5, ACCENT, "none", 1),
    45402: lambda: circle(8, 7.5, 6.5, "#0F3F8F", SHAPE, 0.8) + text(8, 12.2, "?", 11.5, PAPER),
    # ウィンドウ
    45901: lambda: window(1.5, 1.5, 10.5, 8.5, 1.5) + window(3.5, 3.5, 12.5, 10.5, 1.5) + window(5.5, 5.5, 14.5, 13.5, 1.5),
    45902: lambda: window(1.5, 1.5, 7.5, 7, 1.5) + window(8.5, 1.5, 14.5, 7, 1.5)
    + window(1.5, 8, 7.5, 13.5, 1.5) + window(8.5, 8, 14.5, 13.5, 1.5),
    45903: lambda: "".join(rect(1.5 + 4.5 * c, 1.5 + 4.2 * r, 4.5 + 4.5 * c, 4.5 + 4.2 * r, INK, PAPER)
                           for r in range(3) for c in range(3)),
    45905: lambda: window(1.5, 1.5, 14.5, 13.5) + line(8, 3.5, 8, 13.5, ACCENT, 1.2),
    45900: lambda: window(1.5, 1.5, 12.5, 11.5) + plus(12, 11.5, 3, GREEN, 2),
    # ラスター
    45300: lambda: picture(1.5, 1.5, 12.5, 10.5) + folder(7.5, 8.5, 15.5, 14.5),
    45301: lambda: picture(1.5, 1.5, 12.5, 10.5) + gear(11.5, 10.5, 3.6),
    45302: lambda: picture(1.5, 1.5, 12.5, 10.5) + red_cross(9.5, 8.5, 14.5, 13.5, 2),
    # 計測
    45200: lambda: rect(1.5, 8.5, 14.5, 12.5, FOLDER_EDGE, "#F0D060") + "".join(
        line(x, 8.5, x, 10.5 if i % 2 else 11.5, FOLDER_EDGE, 0.7) for i, x in enumerate((3.5, 5.5, 7.5, 9.5, 11.5, 13.5)))
    + line(3, 4.5, 13, 4.5, SHAPE, 1) + arrowhead(1.5, 4.5, 5, 4.5) + arrowhead(14.5, 4.5, 11, 4.5),
    45202: lambda: line(1.5, 12.5, 9.5, 2.5, SHAPE, 1.5) + grip(1.5, 12.5) + grip(9.5, 2.5)
    + circle(11.5, 10, 3.6, "#0F3F8F", GREEN, 0.8) + box(10.9, 7.7, 12.1, 8.7, PAPER) + box(10.9, 9.4, 12.1, 12.4, PAPER),
    45201: lambda: poly([(2.5, 12.5), (3.5, 3.5), (10.5, 1.5), (14.5, 8.5), (10.5, 13.5)], SHAPE, "#9FD0FF", 1.2)
,
    # 表示
    45904: lambda: magnifier(6.5, 6.5, 4.8) + segments(arc(6.5, 6.5, 2.8, 2.8, 200, 260, 6), PAPER, 1),
    45800: lambda: magnifier(6.5, 6.5, 4.8) + plus(6.5, 6.5, 2.5, INK, 1.2),
    45801: lambda: rect(1.5, 1.5, 13.5, 10.5, SHAPE, "none", 1, "2 1") + magnifier(9.5, 9, 3, 3),
    45802: lambda: rect(4.5, 4, 11.5, 11, INK, PAPER) + "".join(
        line(cx, cy, ox, oy, SHAPE, 1) + arrowhead(ox, oy, cx, cy, SHAPE, 2.4)
        for cx, cy, ox, oy in ((4.5, 4, 1, 0.8), (11.5, 4, 15, 0.8), (4.5, 11, 1, 14.2), (11.5, 11, 15, 14.2))),
    45803: lambda: redraw_arrows(),
    45804: lambda: line(8, 2.5, 8, 12.5, SHAPE, 1.2) + line(3, 7.5, 13, 7.5, SHAPE, 1.2)
    + arrowhead(8, 0.5, 8, 4) + arrowhead(8, 14.5, 8, 11) + arrowhead(1, 7.5, 4.5, 7.5) + arrowhead(15, 7.5, 11.5, 7.5),
    45805: lambda: "".join(box(1.5 + 3 * i - 0.6, 1.5 + 3 * j - 0.6, 1.5 + 3 * i + 0.6, 1.5 + 3 * j + 0.6, INK)
                           for i in range(5) for j in range(5)),
    45806: lambda: "".join(poly([(8, 1.5 + dy), (14.5, 4.5 + dy), (8, 7.5 + dy), (1.5, 4.5 + dy)], INK, fill, 0.8)
                           for dy, fill in ((6, "#F0A040"), (3, "#60C060"), (0, "#80B0F0"))),
    # 編集
    45719: lambda: segments(bezier((13.5, 13), (13.5, 6.5), (10, 4.5), (5.5, 4.5)), SHAPE, 2) + arrowhead(1.5, 4.5, 5.5, 4.5, SHAPE, 4),
    45720: lambda: segments(bezier((2.5, 13), (2.5, 6.5), (6, 4.5), (10.5, 4.5)), SHAPE, 2) + arrowhead(14.5, 4.5, 10.5, 4.5, SHAPE, 4),
    45701: lambda: rect(1.5, 7.5, 7.5, 13.5, "#707070", "none", 1, "1.5 1") + rect(8.5, 1.5, 14.5, 7.5, SHAPE, PAPER, 1.2)
    + line(5, 10, 9.5, 5.8, ACCENT, 1.2) + arrowhead(11, 4.5, 7, 8.2, ACCENT, 3),
    45700: lambda: rect(1.5, 1.5, 9.5, 9.5, SHAPE, PAPER, 1.2) + rect(6.5, 5.5, 14.5, 13.5, SHAPE, PAPER, 1.2),
    45707: lambda: line(13.5, 1.5, 13.5, 13.5, INK, 1.2) + line(1.5, 7.5, 8.5, 7.5, SHAPE, 1.5)
    + line(8.5, 7.5, 11, 7.5, ACCENT, 1, "1.5 1") + arrowhead(13.2, 7.5, 9.5, 7.5, ACCENT, 3),
    45709: lambda: line(1.5, 7.5, 5.5, 7.5, SHAPE, 1.5) + line(10.5, 7.5, 14.5, 7.5, SHAPE, 1.5)
    + line(5.5, 7.5, 10.5, 7.5, ACCENT, 1, "1 1") + line(5.5, 4.5, 5.5, 10.5, ACCENT, 1) + line(10.5, 4.5, 10.5, 10.5, ACCENT, 1),
    45708: lambda: line(1.5, 7.5, 6.5, 7.5, SHAPE, 1.5) + line(9.5, 7.5, 14.5, 7.5, SHAPE, 1.5) + line(9.5, 1.5, 6.5, 13.5, ACCENT, 1.5),
    45702: lambda: line(8, 0.5, 8, 14.5, ACCENT, 0.8, "3 1 1 1") + poly([(1.5, 12.5), (6.5, 12.5), (6.5, 3.5)], SHAPE, "#9FD0FF", 1.2)
    + poly([(14.5, 12.5), (9.5, 12.5), (9.5, 3.5)], SHAPE, "#9FD0FF", 1.2),
    45703: lambda: line(8, 0.5, 8, 14.5, ACCENT, 0.8, "3 1 1 1") + poly([(1.5, 12.5), (6.5, 12.5), (6.5, 3.5)], "#707070", "none", 1, True, "1.5 1")
    + poly([(14.5, 12.5), (9.5, 12.5), (9.5, 3.5)], SHAPE, "#9FD0FF", 1.2),
    45705: lambda: line(1.5, 12.5, 8.5, 12.5, SHAPE, 1.5) + line(12.5, 1.5, 12.5, 8.5, SHAPE, 1.5)
    + line(8.5, 12.5, 12.5, 12.5, ACCENT, 1, "1 1") + line(12.5, 8.5, 12.5, 12.5, ACCENT, 1, "1 1") + circle(12.5, 12.5, 1.3, ACCENT, ACCENT, 0.5),
    45704: lambda: line(1.5, 12.5, 7.5, 12.5, SHAPE, 1.5) + line(13.5, 1.5, 13.5, 6.5, SHAPE, 1.5)
    + segments(arc(7.5, 6.5, 6, 6, 90, 0), ACCENT, 1.5) + line(7.5, 12.5, 13.5, 12.5, "#909090", 0.7, "1 1")
    + line(13.5, 6.5, 13.5, 12.5, "#909090", 0.7, "1 1"),
    45716: lambda: line(1.5, 13.5, 14.5, 13.5, SHAPE, 1.2, "2 1") + poly([(2, 10), (8.5, 2.5), (14, 7), (7.5, 14.5)], INK, "#F08080", 0.8)
    + poly([(2, 10), (5, 6.5), (10.5, 11), (7.5, 14.5)], INK, PAPER, 0.8),
    45717: lambda: rect(1.5, 1.5, 14.5, 13.5, INK, "none", 1, "2 1") + circle(6, 8, 2.5, SHAPE, "none", 1.2)
    + line(8.5, 11, 12.5, 4, SHAPE, 1.2) + red_cross(4, 4, 12, 11.5, 1.6),
    45718: lambda: page(2.5, 1.5, 13.5, 13.5) + red_cross(3.5, 3.5, 12.5, 12.5, 2.2),
    45710: lambda: line(0.5, 7.5, 3, 7.5, INK, 1.2) + line(13, 7.5, 15.5, 7.5, INK, 1.2) + circle(8, 7.5, 5, INK, PAPER, 1.2)
    + line(4.5, 4, 11.5, 11, SHAPE, 1.2) + line(11.5, 4, 4.5, 11, SHAPE, 1.2),
    45711: lambda: rect(1.5, 1.5, 14.5, 13.5, "#707070", "none", 0.8, "1.5 1") + circle(5.5, 8.5, 2.8, SHAPE, "#9FD0FF", 1.2)
    + rect(8, 3.5, 12.5, 8, SHAPE, "#9FD0FF", 1.2) + "".join(box(x - 0.9, y - 0.9, x + 0.9, y + 0.9, INK)
                                                          for x in (1.5, 14.5) for y in (1.5, 13.5)),
    45712: lambda: circle(4, 9.5, 2.6, SHAPE, "#9FD0FF", 1.2) + rect(9.5, 2.5, 14, 7, SHAPE, "#9FD0FF", 1.2)
    + line(6, 8, 7.5, 6.5, ACCENT, 1) + arrowhead(5, 9, 7.5, 6.5, ACCENT, 2.6) + arrowhead(8.8, 5.2, 6.2, 7.8, ACCENT, 2.6),
    45715: lambda: line(1.5, 12.5, 9.5, 2.5, SHAPE, 1.5) + grip(1.5, 12.5) + grip(9.5, 2.5) + pencil(7.5, 14.5, 15, 7),
    45706: lambda: rect(2.5, 2.5, 13.5, 14.5, "#604020", "#B08040", 1) + rect(4.5, 4.5, 11.5, 13, INK, PAPER, 0.6)
    + line(6, 7, 10, 7, "#707070", 0.7) + line(6, 9, 10, 9, "#707070", 0.7) + line(6, 11, 9, 11, "#707070", 0.7)
    + rect(5.5, 1, 10.5, 4, INK, "#909090", 0.8),
    # 作図
    45500: lambda: line(2.5, 12.5, 13.5, 2.5, SHAPE, 1.5) + grip(2.5, 12.5) + grip(13.5, 2.5),
    45509: lambda: segments([(1.5, 12.5), (5.5, 3.5), (10.5, 11.5), (14.5, 2.5)], SHAPE, 1.5)
    + grip(1.5, 12.5) + grip(5.5, 3.5) + grip(10.5, 11.5) + grip(14.5, 2.5),
    45515: lambda: segments(bezier((0.8, 7.5), (2.8, 2), (4.8, 2), (6.8, 7.5)) + bezier((6.8, 7.5), (8.8, 13), (10.8, 13), (12.8, 7.5))[1:]
                      + bezier((12.8, 7.5), (13.5, 5.6), (14.2, 4.5), (15.2, 4))[1:], SHAPE, 1.5),
    45501: lambda: line(0.5, 13.5, 15.5, 1.5, ACCENT, 1, "4 1.5 1 1.5") + grip(4.5, 10.3) + grip(11.5, 4.7),
    45502: lambda: line(1.5, 10.5, 10.5, 1.5, SHAPE, 1.3) + line(5.5, 14.5, 14.5, 5.5, SHAPE, 1.3),
    45503: lambda: rect(2.5, 3.5, 13.5, 11.5, SHAPE, "none", 1.5) + grip(2.5, 11.5) + grip(13.5, 3.5),
    45504: lambda: circle(8, 7.5, 5.8, SHAPE, "none", 1.5) + line(6.5, 7.5, 9.5, 7.5, INK, 0.8) + line(8, 6, 8, 9, INK, 0.8),
    45505: lambda: segments(arc(8, 12.5, 6, 6.5, 180, 360), SHAPE, 1.5) + grip(2, 12.5) + grip(14, 12.5)
    + line(7, 11, 9, 11, INK, 0.8) + line(8, 10, 8, 12, INK, 0.8),
    45507: lambda: ellipse(8, 7.5, 6.8, 4.3, 0, 360, SHAPE, "none", 1.5) + line(6.5, 7.5, 9.5, 7.5, INK, 0.8) + line(8, 6, 8, 9, INK, 0.8),
    45508: lambda: segments(arc(8, 10.5, 6.8, 6, 180, 360), SHAPE, 1.5) + grip(1.2, 10.5) + grip(14.8, 10.5),
    45506: lambda: line(2.5, 7.5, 5.5, 7.5, INK, 0.8) + line(10.5, 7.5, 13.5, 7.5, INK, 0.8) + line(8, 2, 8, 5, INK, 0.8)
    + line(8, 10, 8, 13, INK, 0.8) + circle(8, 7.5, 2, SHAPE, SHAPE, 0.5),
    45510: lambda: segments([(1.5, 12.5), (4.5, 1.5), (11.5, 13.5), (14.5, 2.5)], "#909090", 0.7, "1 1")
    + segments(bezier((1.5, 12.5), (4.5, 1.5), (11.5, 13.5), (14.5, 2.5)), SHAPE, 1.5) + grip(1.5, 12.5) + grip(4.5, 1.5)
    + grip(11.5, 13.5) + grip(14.5, 2.5),
    45511: lambda: hatch(1.5, 2.5, 14.5, 12.5, 2.6, SHAPE) + rect(1.5, 2.5, 14.5, 12.5, INK, "none", 1.2),
    45906: lambda: line(1.5, 9.5, 14.5, 9.5, SHAPE, 1.5) + "".join(line(x, 6, x, 13, ACCENT, 1) for x in (1.5, 5.8, 10.2, 14.5))
    + line(3, 3.5, 13, 3.5, INK, 0.7) + arrowhead(1.5, 3.5, 4, 3.5, INK, 2) + arrowhead(14.5, 3.5, 12, 3.5, INK, 2),
    45512: lambda: poly([(1.5, 10.5), (5.5, 2.5), (14.5, 4.5), (12.5, 13.5), (4.5, 13.5)], INK, SHAPE, 1.2),
    # 文字
    45513: lambda: letter_a(8, 13.5, 15, SHAPE) + line(1, 14.2, 15, 14.2, INK, 0.7),
    45514: lambda: rect(1.5, 1.5, 14.5, 13.5, INK, "none", 1, "2 1") + letter_a(8, 12, 11, SHAPE),
    45713: lambda: letter_a(6.5, 12.5, 13, SHAPE) + pencil(8.5, 14.5, 15.5, 7.5),
    45714: lambda: letter_a(6, 12.5, 13, SHAPE) + line(13.5, 3, 13.5, 12, INK, 0.8) + arrowhead(13.5, 1.5, 13.5, 4, INK, 2.2)
    + arrowhead(13.5, 13.5, 13.5, 11, INK, 2.2) + box(1, 13.8, 4, 15, ACCENT) + box(4, 13.8, 7, 15, GREEN) + box(7, 13.8, 10, 15, SHAPE),
    # 寸法
    45600: lambda: line(2.5, 3, 2.5, 13.5, INK, 0.8) + line(13.5, 3, 13.5, 13.5, INK, 0.8) + line(4.5, 5.5, 11.5, 5.5, SHAPE, 1)
    + arrowhead(2.7, 5.5, 6, 5.5) + arrowhead(13.3, 5.5, 10, 5.5) + line(2.5, 13.5, 13.5, 13.5, INK, 1.5),
    45601: lambda: circle(8, 7.5, 5.8, INK, "none", 1.2) + line(5.5, 10, 10.5, 5, SHAPE, 1)
    + arrowhead(3.9, 11.6, 7, 8.5) + arrowhead(12.1, 3.4, 9, 6.5),
    45602: lambda: line(2.5, 12.5, 14.5, 12.5, INK, 1.2) + line(2.5, 12.5, 10.5, 1.5, INK, 1.2)
    + segments(arc(2.5, 12.5, 9, 9, -6, -48), SHAPE, 1) + arrowhead(11.5, 12.4, 11.4, 9.5) + arrowhead(8.3, 5.5, 10.3, 7.6),
}

# The strips: (large id, buttons in the order of the toolbar resource). The medium strip is the
# large id + 10, the small one + 20.
GROUPS = [
    (259, [45100, 45101, 45102, 45103, 45104, 45105, 45106]),
    (260, [45400, 45401, 45402]),
    (261, [45901, 45902, 45903, 45905, 45900]),
    (262, [45300, 45301, 45302]),
    (263, [45200, 45202, 45201]),
    (264, [45904, 45800, 45801, 45802, 45803, 45804, 45805, 45806]),
    (265, [45719, 45720, 45701, 45700, 45707, 45709, 45708, 45702, 45703, 45705, 45704, 45716, 45717, 45718,
           45710, 45711, 45712, 45715, 45706]),
    (266, [45500, 45509, 45515, 45501, 45502, 45503, 45504, 45505, 45507, 45508, 45506, 45510, 45511, 45906, 45512]),
    (267, [45513, 45514, 45713, 45714]),
    (268, [45600, 45601, 45602]),
]
SIZES = [(0, 32, 31), (10, 24, 23), (20, 16, 15)]  # id offset, width, height
GRID = 16  # grid units across a button


def tile(out, width, height, button):
    scale = width / GRID
    mvg = f"push graphic-context\nscale {scale},{scale}\n{PICTOGRAMS[button]()}pop graphic-context\n"
    subprocess.run(["convert", "-size", f"{width}x{height}", f"xc:{TRANSPARENT}", "-draw", mvg, out], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        for large, buttons in GROUPS:
            for offset, width, height in SIZES:
                tiles = []
                for index, button in enumerate(buttons):
                    out = os.path.join(tmp, f"{large + offset}_{index}.png")
                    tile(out, width, height, button)
                    tiles.append(out)
                strip = os.path.join(here, f"tb{large + offset}.bmp")
                subprocess.run(["convert", *tiles, "+append", "-alpha", "off", "-type", "TrueColor",
                                f"BMP3:{strip}"], check=True)


if __name__ == "__main__":
    main()
