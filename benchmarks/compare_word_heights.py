#!/usr/bin/env python3
"""Compares the words of PDF pages with the words of the same pages imported and exported again
(written by PdfSampleImport --export).

Words are those of `pdftotext -bbox`, matched in order between source and export (the longest
common sequence of the two word lists; a word counts as the same where it stands in about the
same place). For each file it prints the words found in both and:
- box: the share whose box height, relative to its page's height, is within 0.8 to 1.25 of the
  source's, and the median ratio;
- size: the same for the font size of the word's glyphs (the height of an em, from `mutool
  trace`), for the words whose glyphs were found in both. The box height also holds the font's
  own ascent and descent, which a reader guesses for fonts that do not state them (Type 3 fonts,
  fonts whose descriptor gives 0), and a turned word's box is as high as the word is long; the
  size says whether the text kept its size;
- the question marks of the export that the source does not explain (a source character without
  a code page 932 form, or a "?" of its own), and whether `qpdf --check` passes the export.
Then the same over all files.
  compare_word_heights.py [--list] EXPORT_FOLDER FILE.pdf ...
With --list, also every matched word outside the range, with both ratios."""
import html
import math
import os
import re
import statistics
import subprocess
import sys

LOW, HIGH = 0.8, 1.25

# Two words are the same when their texts are and their middles lie this share of the page's
# height apart at most: a short word ("I", "15") found in both but elsewhere on the page is not.
NEAR = 0.03


class Word:
    def __init__(self, text, box, page_height):
        self.text = text
        self.box = box  # x0, y0, x1, y1 in points from the top left corner
        self.page_height = page_height
        self.height = (box[3] - box[1]) / page_height
        self.x = (box[0] + box[2]) / 2 / page_height
        self.y = (box[1] + box[3]) / 2 / page_height
        self.size = None  # em height of its glyphs relative to the page's height

    def __eq__(self, other):
        return self.text == other.text and abs(self.x - other.x) <= NEAR and abs(self.y - other.y) <= NEAR


def words(pdf):
    """The words in reading order."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, errors="replace").stdout
    page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', out)
    if not page:
        return []
    height = float(page.group(2))
    pattern = r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>'
    return [Word(html.unescape(m.group(5)), tuple(float(m.group(k)) for k in range(1, 5)), height)
            for m in re.finditer(pattern, out)]


def glyphs(pdf):
    """(x, y, em height) of every glyph in points from the page's top left corner."""
    out = subprocess.run(["mutool", "trace", pdf], capture_output=True, text=True, errors="replace").stdout
    found = []
    ctm = (1, 0, 0, 1, 0, 0)
    trm = (1, 0, 0, 1)
    for line in out.splitlines():
        m = re.search(r'<(?:fill|stroke|clip|ignore)_text [^>]*transform="([^"]+)"', line)
        if m:
            ctm = tuple(float(v) for v in m.group(1).split())
            continue
        m = re.search(r'<span [^>]*trm="([^"]+)"', line)
        if m:
            trm = tuple(float(v) for v in m.group(1).split())
            continue
        m = re.search(r'<g [^>]*x="([^"]+)" y="([^"]+)"', line)
        if not m:
            continue
        a, b, c, d, e, f = ctm
        x, y = float(m.group(1)), float(m.group(2))
        ux, uy = trm[2], trm[3]  # the em upwards, through the transform
        found.append((a * x + c * y + e, b * x + d * y + f, math.hypot(a * ux + c * uy, b * ux + d * uy)))
    return found


def attach_sizes(word_list, glyph_list):
    """Gives each word the median em height of the glyphs whose origin lies in its box, leaving
    out glyphs of less than a third of the box's height (marks a producer sets in a tiny font)."""
    rows = {}
    for g in glyph_list:
        rows.setdefault(int(g[1] // 10), []).append(g)
    for w in word_list:
        x0, y0, x1, y1 = w.box
        least = (y1 - y0) / 3
        inside = [g[2] for row in range(int((y0 - 1) // 10), int((y1 + 1) // 10) + 1) for g in rows.get(row, [])
                  if x0 - 1 <= g[0] <= x1 + 1 and y0 - 1 <= g[1] <= y1 + 1 and g[2] >= least]
        if inside:
            w.size = statistics.median(inside) / w.page_height


def matched_pairs(a, b):
    """Index pairs of the longest common subsequence of the two word lists."""
    n, m = len(a), len(b)
    lengths = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n - 1, -1, -1):
        row, below = lengths[i], lengths[i + 1]
        for j in range(m - 1, -1, -1):
            row[j] = below[j + 1] + 1 if a[i] == b[j] else max(below[j], row[j + 1])
    pairs, i, j = [], 0, 0
    while i < n and j < m:
        if a[i] == b[j]:
            pairs.append((i, j))
            i, j = i + 1, j + 1
        elif lengths[i + 1][j] >= lengths[i][j + 1]:
            i += 1
        else:
            j += 1
    return pairs


def unmappable(text):
    """Characters of the text that code page 932 has no form for, and its own question marks."""
    count = 0
    for ch in text:
        if ch == "?":
            count += 1
            continue
        try:
            ch.encode("cp932")
        except UnicodeEncodeError:
            count += 1
    return count


def qpdf_check(pdf):
    result = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True)
    return "passes" if result.returncode == 0 else "FAILS"


def summary(ratios):
    within = sum(1 for r in ratios if LOW <= r <= HIGH)
    share = f"{100.0 * within / len(ratios):.1f}%" if ratios else "-"
    median = f"{statistics.median(ratios):.2f}" if ratios else "-"
    return f"{within:>6} {share:>7} {median:>6}"


def main():
    args = [a for a in sys.argv[1:] if a != "--list"]
    listing = "--list" in sys.argv[1:]
    folder, sources = args[0], args[1:]
    all_boxes, all_sizes, all_marks = [], [], 0
    print(f"{'':<20} {'':>7} {'box height':^21} {'font size':^29}")
    print(f"{'file':<20} {'matched':>7} {'within':>6} {'share':>7} {'median':>6} {'sized':>7} {'within':>6} "
          f"{'share':>7} {'median':>6} {'? excess':>8}  qpdf --check")
    for source in sources:
        name = os.path.basename(source)
        exported = os.path.join(folder, name)
        if not os.path.exists(exported):
            print(f"{name:<20} no export")
            continue
        src, out = words(source), words(exported)
        attach_sizes(src, glyphs(source))
        attach_sizes(out, glyphs(exported))
        boxes, sizes = [], []
        for i, j in matched_pairs(src, out):
            if src[i].height <= 0:
                continue
            box = out[j].height / src[i].height
            boxes.append(box)
            size = out[j].size / src[i].size if src[i].size and out[j].size else None
            if size is not None:
                sizes.append(size)
            if listing and not (LOW <= box <= HIGH and (size is None or LOW <= size <= HIGH)):
                shown = f"{size:5.2f}" if size is not None else "  -  "
                print(f"    box {box:5.2f} size {shown} {src[i].text}")
        marks = max(0, sum(w.text.count("?") for w in out) - sum(unmappable(w.text) for w in src))
        all_boxes += boxes
        all_sizes += sizes
        all_marks += marks
        print(f"{name:<20} {len(boxes):>7} {summary(boxes)} {len(sizes):>7} {summary(sizes)} {marks:>8}  "
              f"{qpdf_check(exported)}")
    print(f"{'all':<20} {len(all_boxes):>7} {summary(all_boxes)} {len(all_sizes):>7} {summary(all_sizes)} "
          f"{all_marks:>8}")


if __name__ == "__main__":
    main()
