#!/usr/bin/env python3
"""Compares the text elements of PDF imports (written by PdfSampleImport --texts) with the glyphs
of the source pages as `mutool trace` reports them: for each element, the source width is the run
of as many glyphs as the element has characters, starting at the glyph nearest to the element's
origin, leaving out blanks the source draws no glyph for; it prints, per file, the median ratio of
drawn to source width, the narrowest and the widest with their texts, how many elements are
narrower than 0.8 and how many wider than 1.2 times their source, and the question marks of the
drawing beside the source characters that have no code page 932 form (a question mark there is
expected).
  compare_text_widths.py TEXTS.tsv FILE.pdf ...   (the files in the order they were imported)
  compare_text_widths.py --self-test              (checks the source widths on glyph runs)"""
import math
import re
import statistics
import subprocess
import sys

from pdf_glyphs import glyphs


def page_size(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", out)
    return float(m.group(1)), float(m.group(2))


def source_glyphs(pdf):
    """The first page's glyphs in page space (points, y up from the lower left): (char, x, y,
    advance)."""
    _, height = page_size(pdf)
    return [(g.char, g.x, height - g.y, math.hypot(g.ax, g.ay)) for g in glyphs(pdf).get(1, [])]


NARROW, WIDE = 0.8, 1.2


def source_width(glyphs, first, text):
    """The width of the source's run of glyphs from the first one for the text's characters: a
    blank of the text takes a blank glyph where the source has one there, else none (a writer
    that spaces its words by moving the text draws no blank)."""
    at, end = first, first
    for ch in text:
        if at >= len(glyphs):
            break
        if ch == " " and glyphs[at][0] != " ":
            continue
        end = at
        at += 1
    return glyphs[end][1] + glyphs[end][3] - glyphs[first][1]


def cp932_missing(ch):
    try:
        ch.encode("cp932")
        return False
    except UnicodeEncodeError:
        return True


def self_test():
    """Source widths of a text with a blank, beside runs with and without the blank's glyph."""
    spaced = [("a", 0, 0, 5), ("b", 5, 0, 5), ("c", 14, 0, 5), ("d", 19, 0, 5), ("e", 40, 0, 5)]
    blank = spaced[:2] + [(" ", 10, 0, 4)] + spaced[2:]
    cases = [(spaced, "ab cd", 24), (blank, "ab cd", 24), (spaced, "abc", 19), (spaced[:2], "abc", 10)]
    wrong = [(text, width, source_width(run, 0, text)) for run, text, width in cases
             if source_width(run, 0, text) != width]
    print("self-test " + (f"failed: {wrong}" if wrong else "passed"))
    return 1 if wrong else 0


def main():
    texts = {}
    for row in open(sys.argv[1], encoding="utf-8", errors="replace"):
        parts = row.rstrip("\n").split("\t")
        if len(parts) < 8:
            continue
        name = parts[0].replace("\\", "/").split("/")[-1]
        texts.setdefault(name, []).append((float(parts[1]), float(parts[2]), float(parts[3]), float(parts[4]),
                                           float(parts[5]), int(parts[6]), parts[7]))
    for pdf in sys.argv[2:]:
        name = pdf.split("/")[-1]
        width, height = page_size(pdf)
        glyphs = source_glyphs(pdf)
        unmappable = sum(1 for g in glyphs if g[0] and (cp932_missing(g[0]) or g[0] == "?"))
        ratios, marks = [], 0
        for x, y, drawn, size, angle, vertical, text in texts.get(name, []):
            marks += text.count("?")
            chars = text.replace(" ", "")
            if vertical or abs(angle) > 0.5 or not chars or not glyphs:
                continue
            px, py = x + width / 2, y + height / 2
            best = min(range(len(glyphs)), key=lambda i: (glyphs[i][0] != text[0], abs(glyphs[i][1] - px) +
                                                          abs(glyphs[i][2] - py)))
            # The element stands on the foot of its box, below the baseline by the face's descent.
            if abs(glyphs[best][1] - px) > 2.0 or abs(glyphs[best][2] - py) > max(2.0, 0.3 * size):
                continue
            source = source_width(glyphs, best, text.rstrip(" "))
            if source <= 0.5:
                continue
            ratios.append((drawn / source, text))
        if ratios:
            narrowest, widest = min(ratios), max(ratios)
            median = statistics.median(r for r, _ in ratios)
            narrow = sum(1 for r, _ in ratios if r < NARROW)
            wide = sum(1 for r, _ in ratios if r > WIDE)
            widths = (f"median {median:.2f}, narrowest {narrowest[0]:.2f} x its source ({narrowest[1][:30]!r}), "
                      f"widest {widest[0]:.2f} x ({widest[1][:30]!r}), {narrow} narrower than {NARROW} x, "
                      f"{wide} wider than {WIDE} x")
        else:
            widths = "no widths"
        print(f"{name}: {len(ratios)} texts compared, {widths}; question marks {marks} (source characters "
              f"without a code page 932 form or themselves '?': {unmappable})")


if __name__ == "__main__":
    sys.exit(self_test() if sys.argv[1:] == ["--self-test"] else main())
