#!/usr/bin/env python3
"""Compares the words of PDF pages with the words of the same pages imported and exported again
(written by PdfSampleImport --export): `pdftotext -bbox` of both, the same words matched in
order (the longest common sequence of the two word lists, a word counting as the same where it
stands in about the same place), each word's height taken relative to its page's height. Prints per file the words found in both,
the share whose height is within 0.8 to 1.25 of the source's, the median ratio, the question
marks of the export that the source does not explain (a source character without a code page 932
form, or a "?" of its own), and whether `qpdf --check` passes the export; then the same over all
files.
  compare_word_heights.py EXPORT_FOLDER FILE.pdf ...
With --list, also every matched word whose height is outside the range."""
import html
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
    def __init__(self, text, height, x, y):
        self.text, self.height, self.x, self.y = text, height, x, y

    def __eq__(self, other):
        return self.text == other.text and abs(self.x - other.x) <= NEAR and abs(self.y - other.y) <= NEAR


def words(pdf):
    """The words in reading order: text, height and middle, all relative to the page's height."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, errors="replace").stdout
    page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', out)
    if not page:
        return []
    height = float(page.group(2))
    found = []
    for m in re.finditer(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>', out):
        x0, y0, x1, y1 = (float(m.group(k)) for k in range(1, 5))
        found.append(Word(html.unescape(m.group(5)), (y1 - y0) / height, (x0 + x1) / 2 / height, (y0 + y1) / 2 / height))
    return found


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


def main():
    args = [a for a in sys.argv[1:] if a != "--list"]
    listing = "--list" in sys.argv[1:]
    folder, sources = args[0], args[1:]
    all_ratios = []
    total_marks = 0
    print(f"{'file':<22} {'matched':>7} {'within':>7} {'share':>7} {'median':>7} {'? excess':>8}  qpdf --check")
    for source in sources:
        name = os.path.basename(source)
        exported = os.path.join(folder, name)
        if not os.path.exists(exported):
            print(f"{name:<22} no export")
            continue
        src, out = words(source), words(exported)
        ratios = []
        for i, j in matched_pairs(src, out):
            if src[i].height <= 0:
                continue
            ratio = out[j].height / src[i].height
            ratios.append(ratio)
            if listing and not LOW <= ratio <= HIGH:
                print(f"    {ratio:5.2f} {src[i].text}")
        marks = max(0, sum(w.text.count("?") for w in out) - sum(unmappable(w.text) for w in src))
        total_marks += marks
        all_ratios += ratios
        within = sum(1 for r in ratios if LOW <= r <= HIGH)
        share = f"{100.0 * within / len(ratios):.1f}%" if ratios else "-"
        median = f"{statistics.median(ratios):.2f}" if ratios else "-"
        print(f"{name:<22} {len(ratios):>7} {within:>7} {share:>7} {median:>7} {marks:>8}  {qpdf_check(exported)}")
    within = sum(1 for r in all_ratios if LOW <= r <= HIGH)
    share = f"{100.0 * within / len(all_ratios):.1f}%" if all_ratios else "-"
    median = f"{statistics.median(all_ratios):.2f}" if all_ratios else "-"
    print(f"{'all':<22} {len(all_ratios):>7} {within:>7} {share:>7} {median:>7} {total_marks:>8}")


if __name__ == "__main__":
    main()
