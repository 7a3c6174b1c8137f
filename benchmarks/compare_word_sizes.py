#!/usr/bin/env python3
"""Compares the words of PDF pages with the words of the same pages imported and exported again
(written by PdfSampleImport --export).

Words are those of `pdftotext -bbox`, where a zero-width joiner or space drawn on its own is no
word and does not split the words that touch it (it shows nothing, and the import leaves it out).
Each source word is matched with the export word of the same text (a yen sign standing for a
backslash, a non-breaking hyphen for a hyphen, as the export's Japanese faces have them) at the
same place on the same page: on the same line (the middle of one lies within
the other's line) and at most NEAR of the page's height away along it, the nearest one first,
each export word used once. A source word the export lost, cut into pieces or joined to its
neighbour finds no match and counts as a miss. For each page it prints:
- words: how many source words found their match, of how many;
- width: the word's length along its line (export over source; a turned word's length is its
  box's height, a slanted one's runs from its first glyph's origin to its last glyph's end), the median ratio of the matched words and the share of all source words whose
  ratio is within 0.9 to 1.1 (a missed word counts against it; a word without length, such as a
  lone combining mark, does not count);
- box: the share of the matched words whose box height, relative to its page's height, is within
  0.8 to 1.25 of the source's, and the median ratio;
- size: the same for the font size of the word's glyphs (the height of an em, from `mutool
  trace`), for the words whose glyphs were found in both. The box height also holds the font's
  own ascent and descent, which a reader guesses for fonts that do not state them (Type 3 fonts,
  fonts whose descriptor gives 0), and a turned word's box is as high as the word is long; the
  size says whether the text kept its size;
- per file, the question marks of the export that the source does not explain (a source
  character without a code page 932 form, or a "?" of its own), and whether `qpdf --check`
  passes the export; then, on a line of its own, the source characters the export's question
  marks stand for, with their code points and counts (each export word that holds a "?" aligned
  with the source words its box overlaps; "not told" where no source character lines up).
Then the same over all files, and how many pages' median width is within 0.9 to 1.1. Exits with
1 when an export is missing or fails `qpdf --check`.
  compare_word_sizes.py [--list] EXPORT_FOLDER FILE.pdf ...
  compare_word_sizes.py --self-test
With --list, also every matched word outside a range, with its ratios, and every missed word."""
import collections
import contextlib
import difflib
import html
import io
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import unicodedata

from pdf_glyphs import glyphs

LOW, HIGH = 0.8, 1.25  # box height and font size
NARROW, WIDE = 0.9, 1.1  # width

# The forms a Japanese face gives to the code page's backslash and hyphen, which the export's
# words read back as: a word that differs from its source only in these is the same word. The
# format characters (zero-width spaces and joiners, the word joiner, the byte-order mark) show
# nothing, and the import leaves them out.
FORMAT_CHARACTERS = "\u200b\u200c\u200d\u2060\ufeff"
SAME_CHARACTERS = str.maketrans({"\u00a5": "\\", "\u2011": "-", **{c: None for c in FORMAT_CHARACTERS}})

# How far, as a share of the page's height, a word may stand from its source word along its line
# and still be the same word: a word drawn too narrow or too wide moves the words after it on
# its line, while a short word ("I", "15") found in both but elsewhere on the page is not it.
NEAR = 0.03


def inside(ratio, low, high):
    """Whether the ratio, as its two decimals print it, lies in the range: a printed 1.10 is in."""
    return low <= round(ratio, 2) <= high


class Word:
    def __init__(self, text, box, page_height):
        self.text = text
        self.key = text.translate(SAME_CHARACTERS)  # what it is matched by
        self.box = tuple(v / page_height for v in box)  # x0, y0, x1, y1 from the top left corner
        self.height = self.box[3] - self.box[1]
        self.x = (self.box[0] + self.box[2]) / 2
        self.y = (self.box[1] + self.box[3]) / 2
        self.size = None  # em height of its glyphs
        self.turned = False  # its glyphs advance up or down the page
        self.slanted = None  # the length of a word at a slant, from its glyphs

    @property
    def length(self):
        """The word's extent along its line."""
        if self.slanted is not None:
            return self.slanted
        return self.height if self.turned else self.box[2] - self.box[0]


class Page:
    def __init__(self, height, words):
        self.height = height
        self.words = words


def pages(pdf):
    """The pages of the PDF with their words in reading order, all sizes relative to the height."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, errors="replace").stdout
    found = []
    for page in re.finditer(r'<page width="[\d.]+" height="([\d.]+)">(.*?)</page>', out, re.S):
        height = float(page.group(1))
        pattern = r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>'
        found.append(Page(height, joined_at_format_characters([
            Word(html.unescape(m.group(5)), tuple(float(m.group(k)) for k in range(1, 5)), height)
            for m in re.finditer(pattern, page.group(2))], height)))
    return found


# How near, as a share of the page's height, two words' ends are when they touch.
TOUCH = 0.002


def joined_at_format_characters(words, height):
    """The words without those of format characters alone: pdftotext gives a zero-width joiner
    drawn on its own a word of its own and ends the word before it there, while it shows nothing
    and the import leaves it out. Such a word is no word, and the two words that touch it on its
    line are one."""
    kept = [w for w in words if w.key]
    for mark in (w for w in words if w.text and not w.key):
        def touching(w, end, start):
            return w.box[1] <= mark.y <= w.box[3] and abs(w.box[end] - mark.box[start]) < TOUCH
        left = next((i for i, w in enumerate(kept) if touching(w, 2, 0)), None)
        right = next((i for i, w in enumerate(kept) if i != left and touching(w, 0, 2)), None)
        if left is None or right is None:
            continue
        a, b = kept[left], kept[right]
        box = (min(a.box[0], b.box[0]), min(a.box[1], b.box[1]), max(a.box[2], b.box[2]), max(a.box[3], b.box[3]))
        kept[left] = Word(a.text + b.text, tuple(v * height for v in box), height)
        del kept[right]
    return kept


# A word whose glyphs advance more than this many degrees away from both axes stands at a slant:
# its box is not as long as the word.
SLANT = 10


def attach_glyphs(page, glyph_list):
    """Gives each word the median em height of the glyphs whose origin lies in its box, leaving
    out glyphs of less than a third of the box's height (marks a producer sets in a tiny font),
    and its direction from theirs: turned when they advance up or down the page; at a slant, its
    length runs from the first glyph's origin to the last one's end."""
    rows = {}
    for g in glyph_list:
        rows.setdefault(int(g.y // 10), []).append(g)
    for w in page.words:
        x0, y0, x1, y1 = (v * page.height for v in w.box)
        least = (y1 - y0) / 3
        inside = sorted((g for row in range(int((y0 - 1) // 10), int((y1 + 1) // 10) + 1) for g in rows.get(row, [])
                         if x0 - 1 <= g.x <= x1 + 1 and y0 - 1 <= g.y <= y1 + 1), key=lambda g: g.order)
        ax, ay = sum(g.ax for g in inside), sum(g.ay for g in inside)
        if ax or ay:
            w.turned = abs(ay) > abs(ax)
            angle = math.degrees(math.atan2(abs(ay), abs(ax)))
            if SLANT < angle < 90 - SLANT:
                first, last = inside[0], inside[-1]
                w.slanted = math.hypot(last.x + last.ax - first.x, last.y + last.ay - first.y) / page.height
        sized = [g.em for g in inside if g.em >= least]
        if sized:
            w.size = statistics.median(sized) / page.height


def same_place(source, export):
    """Whether the export word stands on the source word's line and near it along the line."""
    sx0, sy0, sx1, sy1 = source.box
    ex0, ey0, ex1, ey1 = export.box
    if source.turned:
        across = abs(source.x - export.x) <= (sx1 - sx0) / 2
        along = max(0.0, ey0 - sy1, sy0 - ey1)
    else:
        across = abs(source.y - export.y) <= (sy1 - sy0) / 2
        along = max(0.0, ex0 - sx1, sx0 - ex1)
    return across and along <= NEAR


def matched_pairs(source, export):
    """(source index, export index) of each source word and its export word, nearest first."""
    by_text = {}
    for j, w in enumerate(export):
        by_text.setdefault(w.key, []).append(j)
    candidates = sorted((math.hypot(s.x - export[j].x, s.y - export[j].y), i, j)
                        for i, s in enumerate(source) for j in by_text.get(s.key, []) if same_place(s, export[j]))
    taken_source, taken_export, pairs = set(), set(), []
    for _, i, j in candidates:
        if i not in taken_source and j not in taken_export:
            taken_source.add(i)
            taken_export.add(j)
            pairs.append((i, j))
    return sorted(pairs)


def unmappable(text):
    """Characters of the text that code page 932 has no form for, and its own question marks."""
    count = 0
    for ch in text:
        if ch in FORMAT_CHARACTERS:
            continue
        if ch == "?":
            count += 1
            continue
        try:
            ch.encode("cp932")
        except UnicodeEncodeError:
            count += 1
    return count


def overlaps(a, b, slack=0.002):
    """Whether two word boxes (relative to the page's height) share at least half of the smaller
    one's area; a box without area (a lone mark) overlaps a box that holds its middle."""
    width = min(a[2], b[2]) - max(a[0], b[0])
    height = min(a[3], b[3]) - max(a[1], b[1])
    smaller = min((a[2] - a[0]) * (a[3] - a[1]), (b[2] - b[0]) * (b[3] - b[1]))
    if smaller <= 0:
        return width >= -slack and height >= -slack
    return width > 0 and height > 0 and width * height >= smaller / 2


def question_sources(source, export):
    """The source characters behind the question marks of the export page's words: each word
    that holds one is aligned with the source words its box overlaps (in the source's order); a
    "?" that lines up with a "?" of the source is its own, one that lines up with nothing is None."""
    behind = []
    for word in export.words if export else []:
        if "?" not in word.text:
            continue
        text = "".join(w.text for w in source.words if overlaps(w.box, word.box))
        key = text.translate(SAME_CHARACTERS)
        matcher = difflib.SequenceMatcher(None, key, word.key, autojunk=False)
        for tag, i1, i2, j1, j2 in matcher.get_opcodes():
            marks = [j for j in range(j1, j2) if word.key[j] == "?"]
            if tag == "equal" or not marks:
                continue
            if tag == "replace" and i2 - i1 == j2 - j1:
                behind += [text[i1 + j - j1] for j in marks]
                continue
            # Pieces of different lengths: the source's characters without a code page 932 form
            # are those the marks stand for, in order.
            lacking = [c for c in text[i1:i2] if unmappable(c)]
            behind += lacking[:len(marks)] + [None] * max(0, len(marks) - len(lacking))
    return behind


def describe_sources(behind):
    """The characters behind the question marks, most frequent first, with their code points."""
    counts = collections.Counter(c for c in behind if c is not None)
    parts = []
    for ch, n in sorted(counts.items(), key=lambda item: (-item[1], item[0])):
        shown = "" if unicodedata.category(ch)[0] in "CMZ" else f" {ch}"
        parts.append(f"U+{ord(ch):04X}{shown} {n}")
    unknown = sum(1 for c in behind if c is None)
    if unknown:
        parts.append(f"not told {unknown}")
    return ", ".join(parts)


def qpdf_check(pdf):
    """None when `qpdf --check` passes the file, else what it found."""
    result = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True)
    return None if result.returncode == 0 else ("warnings" if result.returncode == 3 else "errors")


class Tally:
    """The figures of a page, a file or all files."""

    def __init__(self):
        self.words = 0  # source words
        self.long = 0  # source words of some length (not a lone combining mark or joiner)
        self.matched = 0
        self.widths, self.boxes, self.sizes = [], [], []

    def add(self, other):
        self.words += other.words
        self.long += other.long
        self.matched += other.matched
        self.widths += other.widths
        self.boxes += other.boxes
        self.sizes += other.sizes

    def row(self):
        def median(ratios):
            return f"{statistics.median(ratios):.2f}" if ratios else "-"

        def within(ratios, low, high, whole):
            count = sum(1 for r in ratios if inside(r, low, high))
            return f"{count:>6} {(f'{100.0 * count / whole:.1f}%' if whole else '-'):>7}"

        share = f"{100.0 * self.matched / self.words:.1f}%" if self.words else "-"
        return (f"{self.words:>6} {self.matched:>7} {share:>7}  {median(self.widths):>6} "
                f"{within(self.widths, NARROW, WIDE, self.long)}  {within(self.boxes, LOW, HIGH, len(self.boxes))} "
                f"{median(self.boxes):>6}  {len(self.sizes):>6} {within(self.sizes, LOW, HIGH, len(self.sizes))} "
                f"{median(self.sizes):>6}")


def compare_page(source, export, listing):
    """The tally of a source page beside its export (None where the export lacks the page)."""
    tally = Tally()
    tally.words = len(source.words)
    tally.long = sum(1 for w in source.words if w.length > 0)
    found = export.words if export else []
    matched = set()
    for i, j in matched_pairs(source.words, found):
        matched.add(i)
        tally.matched += 1
        src, out = source.words[i], found[j]
        width = out.length / src.length if src.length > 0 else None
        box = out.height / src.height if src.height > 0 else None
        size = out.size / src.size if src.size and out.size else None
        if width is not None:
            tally.widths.append(width)
        if box is not None:
            tally.boxes.append(box)
        if size is not None:
            tally.sizes.append(size)
        if listing and not ((width is None or inside(width, NARROW, WIDE)) and (box is None or inside(box, LOW, HIGH))
                            and (size is None or inside(size, LOW, HIGH))):
            shown = [f"{r:5.2f}" if r is not None else "  -  " for r in (width, box, size)]
            print(f"    width {shown[0]} box {shown[1]} size {shown[2]} {src.text}")
    if listing:
        for i, w in enumerate(source.words):
            if i not in matched:
                print(f"    missed {w.text}")
    return tally


HEADER = (f"{'':<24} {'words':^22}  {'width (0.9-1.1)':^21}  {'box height (0.8-1.25)':^21}  "
          f"{'font size (0.8-1.25)':^28}\n"
          f"{'file':<19} {'page':>4} {'source':>6} {'matched':>7} {'share':>7}  {'median':>6} {'within':>6} {'share':>7}"
          f"  {'within':>6} {'share':>7} {'median':>6}  {'sized':>6} {'within':>6} {'share':>7} {'median':>6}"
          f"  {'? excess':>8}  qpdf --check")


def main(argv):
    args = [a for a in argv if a != "--list"]
    listing = "--list" in argv
    folder, sources = args[0], args[1:]
    total, all_marks, page_medians, failed = Tally(), 0, [], []
    print(HEADER)
    for source in sources:
        name = os.path.basename(source)
        exported = os.path.join(folder, name)
        if not os.path.exists(exported):
            print(f"{name:<19} no export")
            failed.append(name)
            continue
        src_pages, out_pages = pages(source), pages(exported)
        src_glyphs, out_glyphs = glyphs(source), glyphs(exported)
        whole = Tally()
        behind = []
        for number, page in enumerate(src_pages, 1):
            attach_glyphs(page, src_glyphs.get(number, []))
            out = out_pages[number - 1] if number <= len(out_pages) else None
            if out:
                attach_glyphs(out, out_glyphs.get(number, []))
            tally = compare_page(page, out, listing)
            behind += question_sources(page, out)
            whole.add(tally)
            if tally.widths:
                page_medians.append(statistics.median(tally.widths))
            if len(src_pages) > 1:
                print(f"{name:<19} {number:>4} {tally.row()}")
        marks = max(0, sum(w.text.count("?") for p in out_pages for w in p.words)
                    - sum(unmappable(w.text) for p in src_pages for w in p.words))
        check = qpdf_check(exported)
        if check:
            failed.append(name)
        total.add(whole)
        all_marks += marks
        label = "all" if len(src_pages) > 1 else len(src_pages)
        print(f"{name:<19} {label:>4} {whole.row()}  {marks:>8}  {'FAILS (' + check + ')' if check else 'passes'}")
        if behind:
            print(f"{'':<19} \"?\" stands for: {describe_sources(behind)}")
    print(f"{'all':<19} {'':>4} {total.row()}  {all_marks:>8}")
    within = sum(1 for m in page_medians if inside(m, NARROW, WIDE))
    print(f"pages whose median width is within {NARROW}-{WIDE}: {within} of {len(page_medians)} with matched words")
    if failed:
        print(f"exports missing or failing qpdf --check: {', '.join(failed)}")
        return 1
    return 0


def tiny_pdf(path, content):
    """Writes a one-page PDF (US letter) whose content stream draws in Helvetica as /F1."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
               b"/Contents 4 0 R >>",
               b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    data, offsets = bytearray(b"%PDF-1.4\n"), []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    data += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(data)


def self_test():
    """Checks the comparison on pages it writes: a page beside itself, beside the same line at half
    its width, with a word cut in two, beside an export qpdf rejects, and beside one whose "?" stands
    for a source character; and words split by a zero-width joiner."""
    # Each word at its own place, as a typesetter sets a line.
    line = b"BT /F1 12 Tf 72 700 Td (Table) Tj 34 0 Td (9:) Tj 20 0 Td (Predefined) Tj 62 0 Td (Constants) Tj ET"
    cases = [  # name, export's content or None for a damaged file, expected output lines, exit code
        ("same", line, ["1      4       4  100.0%    1.00      4  100.0%", "passes"], 0),
        ("half", line.replace(b"BT", b"BT 50 Tz"), ["1      4       4  100.0%    0.50      0    0.0%"], 0),
        ("cut", line.replace(b"(Constants) Tj", b"(Const) Tj 36 0 Td (ants) Tj"),
         ["1      4       3   75.0%    1.00      3   75.0%"], 0),
        ("damaged", None, ["FAILS", "exports missing or failing qpdf --check: damaged.pdf"], 1),
        # The source's "T\u2022ble" and "9?" (a bullet, StandardEncoding 0xB7, and a question mark
        # of its own) exported as "T?ble" and "9?": one "?" stands for the bullet.
        ("marks", line.replace(b"(Table)", b"(T?ble)").replace(b"(9:)", b"(9?)"),
         ['"?" stands for: U+2022 \u2022 1'], 0),
    ]
    sources = {"marks": line.replace(b"(Table)", b"(T\\267ble)").replace(b"(9:)", b"(9?)")}
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "export"))
        for name, export, expected, code in cases:
            source = os.path.join(folder, name + ".pdf")
            tiny_pdf(source, sources.get(name, line))
            exported = os.path.join(folder, "export", name + ".pdf")
            if export is None:
                with open(exported, "wb") as f:
                    f.write(b"%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\n")
            else:
                tiny_pdf(exported, export)
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                result = main([os.path.join(folder, "export"), source])
            text = printed.getvalue()
            row = " ".join(next(r for r in text.splitlines() if r.startswith(name + ".pdf")).split())
            wrong = [e for e in expected if " ".join(e.split()) not in (row if e[0].isdigit() else text)]
            if wrong or result != code:
                failures += 1
                print(f"{name}: expected {wrong} and exit {code}, got exit {result}:\n{text}")
    # A zero-width joiner pdftotext made a word of is none, and joins the words that touch it.
    words = [Word(text, box, 100) for text, box in [("\\mathrm", (10, 5, 20, 7)), ("\u200c", (20, 5, 20, 7)),
                                                      (",", (20, 5, 21, 7)), ("\u200c", (40, 5, 40, 7)),
                                                      ("next", (45, 5, 50, 7))]]
    joined = [(w.text, w.box) for w in joined_at_format_characters(words, 100)]
    if joined != [("\\mathrm,", (0.1, 0.05, 0.21, 0.07)), ("next", (0.45, 0.05, 0.5, 0.07))]:
        failures += 1
        print(f"format characters: got {joined}")
    print("self-test " + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(self_test() if sys.argv[1:] == ["--self-test"] else main(sys.argv[1:]))
