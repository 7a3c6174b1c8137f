#!/usr/bin/env python3
"""Compares the text elements of PDF imports (written by PdfSampleImport --texts) with the glyphs
of the source pages as `mutool trace` reports them: for each element, the source width is the run
of as many glyphs as the element has characters, starting at the glyph nearest to the element's
origin; it prints, per file, the widest ratio of drawn to source width, how many elements exceed
1.2, and the question marks of the drawing beside the source characters that have no code page
932 form (a question mark there is expected).
  compare_text_widths.py TEXTS.tsv FILE.pdf ...   (the files in the order they were imported)"""
import math
import re
import subprocess
import sys


def page_size(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", out)
    return float(m.group(1)), float(m.group(2))


def source_glyphs(pdf):
    """Glyphs in page space (points, y up from the lower left): (char, x, y, advance)."""
    out = subprocess.run(["mutool", "trace", pdf], capture_output=True, text=True, errors="replace").stdout
    _, height = page_size(pdf)
    glyphs = []
    ctm = (1, 0, 0, 1, 0, 0)
    trm = (1, 0, 0, 1)
    for line in out.splitlines():
        m = re.search(r'<(fill|stroke|clip|ignore)_text [^>]*transform="([^"]+)"', line)
        if m:
            ctm = tuple(float(v) for v in m.group(2).split())
            continue
        m = re.search(r'<span [^>]*trm="([^"]+)"', line)
        if m:
            trm = tuple(float(v) for v in m.group(1).split())
            continue
        m = re.search(r'<g unicode="([^"]*)" [^>]*x="([^"]+)" y="([^"]+)" adv="([^"]+)"', line)
        if not m:
            continue
        ch = m.group(1)
        ch = {"&lt;": "<", "&gt;": ">", "&amp;": "&", "&quot;": '"', "&apos;": "'"}.get(ch, ch)
        x, y, adv = float(m.group(2)), float(m.group(3)), float(m.group(4))
        a, b, c, d, e, f = ctm
        dx, dy = a * x + c * y + e, b * x + d * y + f
        ax, ay = adv * trm[0], adv * trm[1]
        adx, ady = a * ax + c * ay, b * ax + d * ay
        glyphs.append((ch, dx, height - dy, math.hypot(adx, ady)))
    return glyphs


def cp932_missing(ch):
    try:
        ch.encode("cp932")
        return False
    except UnicodeEncodeError:
        return True


def main():
    texts = {}
    for row in open(sys.argv[1], encoding="utf-8", errors="replace"):
        parts = row.rstrip("\n").split("\t")
        if len(parts) < 8:
            continue
        name = parts[0].replace("\\", "/").split("/")[-1]
        texts.setdefault(name, []).append((float(parts[1]), float(parts[2]), float(parts[3]), float(parts[5]),
                                           int(parts[6]), parts[7]))
    for pdf in sys.argv[2:]:
        name = pdf.split("/")[-1]
        width, height = page_size(pdf)
        glyphs = source_glyphs(pdf)
        unmappable = sum(1 for g in glyphs if g[0] and (cp932_missing(g[0]) or g[0] == "?"))
        worst, over, compared, marks = 0.0, 0, 0, 0
        worst_text = ""
        for x, y, drawn, angle, vertical, text in texts.get(name, []):
            marks += text.count("?")
            chars = text.replace(" ", "")
            if vertical or abs(angle) > 0.5 or not chars or not glyphs:
                continue
            px, py = x + width / 2, y + height / 2
            best = min(range(len(glyphs)), key=lambda i: (glyphs[i][0] != text[0], abs(glyphs[i][1] - px) +
                                                          abs(glyphs[i][2] - py)))
            if abs(glyphs[best][1] - px) + abs(glyphs[best][2] - py) > 2.0:
                continue
            run = glyphs[best:best + len(text)]
            source = run[-1][1] + run[-1][3] - run[0][1]
            if source <= 0.5:
                continue
            compared += 1
            ratio = drawn / source
            if ratio > 1.2:
                over += 1
            if ratio > worst:
                worst, worst_text = ratio, text
        print(f"{name}: {compared} texts compared, widest {worst:.2f} x its source ({worst_text[:30]!r}), "
              f"{over} wider than 1.2 x; question marks {marks} (source characters without a code page 932 "
              f"form or themselves '?': {unmappable})")


if __name__ == "__main__":
    main()
