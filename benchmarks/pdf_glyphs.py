"""The glyphs of a PDF's pages as `mutool trace` reports them, for the comparisons of imported text
with its source (compare_word_sizes.py, compare_text_widths.py)."""
import html
import math
import re
import subprocess
from collections import namedtuple

# A glyph in points from the page's top left corner: its character, its origin, the height of its
# em and its advance (ax, ay) along its writing; order is its place in the page's drawing.
Glyph = namedtuple("Glyph", "char x y em ax ay order")


def glyphs(pdf):
    """The glyphs of each page, by page number from 1."""
    out = subprocess.run(["mutool", "trace", pdf], capture_output=True, text=True, errors="replace").stdout
    found = {}
    page = []
    ctm = (1, 0, 0, 1, 0, 0)
    trm = (1, 0, 0, 1)
    vertical = False
    for line in out.splitlines():
        m = re.search(r'<page number="(\d+)"', line)
        if m:
            page = found.setdefault(int(m.group(1)), [])
            continue
        m = re.search(r'<(?:fill|stroke|clip|ignore)_text [^>]*transform="([^"]+)"', line)
        if m:
            ctm = tuple(float(v) for v in m.group(1).split())
            continue
        m = re.search(r'<span [^>]*wmode="(\d)"[^>]*trm="([^"]+)"', line)
        if m:
            vertical = m.group(1) == "1"
            trm = tuple(float(v) for v in m.group(2).split())
            continue
        m = re.search(r'<g unicode="([^"]*)" [^>]*x="([^"]+)" y="([^"]+)" adv="([^"]+)"', line)
        if not m:
            continue
        a, b, c, d, e, f = ctm
        x, y, adv = float(m.group(2)), float(m.group(3)), float(m.group(4))
        up = (a * trm[2] + c * trm[3], b * trm[2] + d * trm[3])  # the em upwards, through the transform
        right = (a * trm[0] + c * trm[1], b * trm[0] + d * trm[1])
        # In vertical writing the glyphs advance down their em.
        advance = (-adv * up[0], -adv * up[1]) if vertical else (adv * right[0], adv * right[1])
        page.append(Glyph(html.unescape(m.group(1)), a * x + c * y + e, b * x + d * y + f, math.hypot(*up),
                          *advance, len(page)))
    return found
