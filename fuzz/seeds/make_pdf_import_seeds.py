#!/usr/bin/env python3
"""Seeds of the PDF import fuzz target: small PDFs of the kinds the import reads (paths, curves,
a circle, texts in simple, Shift-JIS and Identity-H fonts with ToUnicode, a Form XObject, optional
content groups, a rotated page and an offset media box, simple fonts with embedded programs, hostile
/FirstChar and /LastChar, CID fonts measured through UniJIS, Shift-JIS and embedded CMaps),
and a Form bomb: a few kilobytes whose
Forms paint each other until 2 MB of content have been painted 900 times, which the import's
budget ends; and text numbers that overflow. Each seed starts with one byte that
picks the import settings. Usage: make_pdf_import_seeds.py OUTPUT_FOLDER"""
import os
import sys
import zlib


def pdf(objects, root=1):
    out = bytearray(b"%PDF-1.5\n")
    offsets = []
    for i, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for o in offsets:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, root, xref)
    return bytes(out)


def stream(data, extra=b"", compress=True):
    if compress:
        data = zlib.compress(data)
        extra += b" /Filter /FlateDecode"
    return b"<< /Length %d%s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"


def page_pdf(content, resources=b"<< >>", page_extra=b"", more=()):
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>",
            b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources %s %s >>"
            % (resources, page_extra),
            stream(content)]
    objs.extend(more)
    return pdf(objs)


TOUNICODE = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
             b"/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
             b"1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
             b"2 beginbfrange <0001> <0003> <3042> <0010> <0012> [<0041> <0042> <0043>] endbfrange\n"
             b"endcmap end end\n")

SEEDS = {
    "paths": page_pdf(b"1 0 0 RG 2 w [3 2] 0 d 10 10 m 100 100 l S 20 20 30 40 re f q 2 0 0 2 0 0 cm "
                      b"0 0 m 10 10 20 10 30 0 c 5 5 v 8 8 y h S Q 0 0 1 rg 0.5 0.5 0.5 0.1 k b"),
    "circle": page_pdf(b"80 100 m 80 111.04 88.96 120 100 120 c 111.04 120 120 111.04 120 100 c "
                       b"120 88.96 111.04 80 100 80 c 88.96 80 80 88.96 80 100 c S"),
    "text": page_pdf(b"BT /F1 12 Tf 14 TL 100 700 Td (AB) Tj T* [(C) -120 (D)] TJ 1 Tc 50 Tz (E) ' ET",
                     b"<< /Font << /F1 5 0 R >> >>", more=[b"<< /Type /Font /Subtype /Type1 /BaseFont /Arial >>"]),
    "sjis": page_pdf(b"BT /F1 12 Tf 100 700 Td (\x82\xa0\x82\xa2) Tj ET",
                     b"<< /Font << /F1 5 0 R >> >>",
                     more=[b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-V "
                           b"/DescendantFonts [6 0 R] >>",
                           b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-Mincho /DW 1000 /W [843 [500]] >>"]),
    "identity": page_pdf(b"BT /F1 12 Tf 100 700 Td <00010002> Tj [<0010> -50 <0011>] TJ ET",
                         b"<< /Font << /F1 5 0 R >> >>",
                         more=[b"<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+MS-Gothic /Encoding /Identity-H "
                               b"/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
                               b"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MS-Gothic /CIDSystemInfo "
                               b"<< /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> /FontDescriptor 8 0 R >>",
                               stream(TOUNICODE),
                               b"<< /Type /FontDescriptor /CIDSet 9 0 R >>",
                               stream(b"\xff\xff")]),
    "form": page_pdf(b"q 1 0 0 1 50 50 cm /X1 Do Q /X1 Do",
                     b"<< /XObject << /X1 5 0 R /Im 6 0 R >> >>",
                     more=[stream(b"0 0 m 10 0 l S /X1 Do /Im Do",
                                  b" /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 10 0] "
                                  b"/Resources << /XObject << /X1 5 0 R >> >>"),
                           stream(b"\x00\x00\x00", b" /Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                  b"/BitsPerComponent 8 /ColorSpace /DeviceRGB", compress=False)]),
    "layers": page_pdf(b"/OC /oc1 BDC 0 0 m 10 0 l S EMC /OC /oc2 BDC q 0 0 m 0 10 l S EMC /P <</MCID 0>> BDC EMC "
                       b"/TouchUp_TextEdit MP",
                       b"<< /Properties << /oc1 5 0 R /oc2 6 0 R >> >>",
                       more=[b"<< /Type /OCG /Name (B) >>",
                             b"<< /Type /OCG /Name <FEFF001B6A61001B96FB6C17> >>"]),
    "rotated": page_pdf(b"100 100 m 200 200 l S", page_extra=b"/Rotate 90 /MediaBox [50 50 400 300]"),
    "type3": page_pdf(b"BT /F1 10 Tf (AB) Tj ET", b"<< /Font << /F1 5 0 R >> >>",
                      more=[b"<< /Type /Font /Subtype /Type3 /FirstChar 65 /LastChar 66 /Widths [500 250] "
                            b"/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 6 0 R >> >>",
                            stream(b"0 0 m 1 1 l S")]),
}



def cff_index(items):
    if not items:
        return b"\x00\x00"
    out = bytearray(len(items).to_bytes(2, "big") + b"\x01\x01")
    offset = 1
    for item in items:
        offset += len(item)
        out.append(offset)
    return bytes(out) + b"".join(items)


def cff_program():
    """A CFF program whose built-in encoding shows glyphs "A" (string id 34), "fi" (its own string
    109) and "g123" (a string of the program) at codes 0x41, 0x0C and 0x5C."""
    charset = b"\x00" + b"".join(sid.to_bytes(2, "big") for sid in (34, 109, 391))
    encoding = b"\x00\x03\x41\x0c\x5c"
    header, names, strings = b"\x01\x00\x04\x01", cff_index([b"F"]), cff_index([b"g123"])
    top_size = 2 + 1 + 2 + 18
    charset_at = len(header) + len(names) + top_size + len(strings) + 2
    dict_ = b"".join(b"\x1d" + at.to_bytes(4, "big") + bytes([op]) for at, op in
                     ((charset_at, 15), (charset_at + len(charset), 16),
                      (charset_at + len(charset) + len(encoding), 17)))
    return header + names + cff_index([dict_]) + strings + b"\x00\x00" + charset + encoding + cff_index([b"\x0e"] * 4)


# Simple fonts read through their encodings: the built-in one of a CFF and of a Type 1 program,
# and /Differences over WinAnsi with a partial ToUnicode map.
SEEDS["simplefonts"] = page_pdf(
    b"BT /F1 10 Tf 100 700 Td <410c5c42> Tj /F2 10 Tf (AB) Tj /F3 10 Tf <414243> Tj ET",
    b"<< /Font << /F1 5 0 R /F2 7 0 R /F3 << /Type /Font /Subtype /Type1 /Encoding << /BaseEncoding "
    b"/WinAnsiEncoding /Differences [65 /alpha /minus] >> /ToUnicode 9 0 R >> >> >>",
    more=[b"<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+CMTT8 /FontDescriptor 6 0 R >>",
          b"<< /Type /FontDescriptor /FontFile3 10 0 R >>",
          b"<< /Type /Font /Subtype /Type1 /BaseFont /CMR10 /FontDescriptor 8 0 R >>",
          b"<< /Type /FontDescriptor /FontFile 11 0 R >>",
          stream(b"/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                 b"1 beginbfchar\n<43> <0043>\nendbfchar\n"),
          stream(cff_program(), b" /Subtype /Type1C"),
          stream(b"%!PS-AdobeFont-1.0\n/Encoding 256 array\ndup 65 /Gamma put\ndup 66 /fi put\nreadonly def\n"
                 b"currentfile eexec\n")])

# Simple fonts with hostile /FirstChar and /LastChar (a real, the edges of 32-bit integers, one
# beyond any real's range, a name) and /MissingWidth for the codes outside /Widths.
SEEDS["firstchar"] = page_pdf(
    b"BT /F1 10 Tf 100 700 Td (ABC) Tj /F2 10 Tf (ABC) Tj /F3 10 Tf (ABC) Tj /F4 10 Tf (ABC) Tj "
    b"/F5 10 Tf (ABC) Tj ET",
    b"<< /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 8 0 R /F5 9 0 R >> >>",
    more=[b"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 65.0 /LastChar 67.5 "
          b"/Widths [400 600 800] /FontDescriptor 10 0 R >>",
          b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 2147483647 /LastChar -2147483648 "
          b"/Widths [400 600 800] >>",
          b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar -2147483648 /LastChar 2147483647 "
          b"/Widths [400 600 800] /FontDescriptor 10 0 R >>",
          b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 1" + b"0" * 320 + b".5 "
          b"/LastChar 4294967361 /Widths [400] >>",
          b"<< /Type /Font /Subtype /Type3 /FirstChar /A /LastChar (B) /Widths [500 250] "
          b"/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> >>",
          b"<< /Type /FontDescriptor /MissingWidth 250 >>"])

# CID fonts whose widths follow the CIDs of their CMaps: proportional Latin through UniJIS-UCS2-H and
# 83pv-RKSJ-H, a column through 90ms-RKSJ-V with /W2, a CFF font with a CIDSet written down its
# column by Identity-V, and the export's font for texts with blanks (an embedded CMap that builds on
# 90ms-RKSJ-V, its writing mode in its program).
CID_LATIN = b"/DW 1000 /W [1 [250] 34 [400 600 800] 790 [700]] /DW2 [880 -500] /W2 [7887 [-700 500 880]]"
SEEDS["cidcmaps"] = page_pdf(
    b"BT /F1 12 Tf 100 700 Td <00410042002000430041> Tj /F2 12 Tf (AB CA\x82\x60\x7e\x80\xfd) Tj "
    b"/F3 12 Tf (\x81\x41\x82\xa0) Tj /F4 12 Tf <034b0022> Tj /F5 12 Tf (A B\x81\x41) Tj ET",
    b"<< /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 8 0 R /F5 9 0 R >> >>",
    more=[b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-PGothic /Encoding /UniJIS-UCS2-H /DescendantFonts [10 0 R] >>",
          b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-PGothic /Encoding /83pv-RKSJ-H /DescendantFonts [10 0 R] >>",
          b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-V /DescendantFonts [10 0 R] >>",
          b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /Identity-V /DescendantFonts [11 0 R] >>",
          b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-Gothic /Encoding 13 0 R /DescendantFonts [10 0 R] >>",
          b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-PGothic " + CID_LATIN + b" >>",
          b"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MS-Mincho /CIDSystemInfo "
          b"<< /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> /FontDescriptor 12 0 R >>",
          b"<< /Type /FontDescriptor /CIDSet 14 0 R >>",
          stream(b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n/CMapName /Blank-RKSJ-V def\n"
                 b"/WMode 1 def\n/90ms-RKSJ-V usecmap\n1 begincidchar\n<20> 1\nendcidchar\nendcmap end end\n",
                 b" /Type /CMap /UseCMap /90ms-RKSJ-V"),
          stream(b"\xff\xff")])

# Hostile text numbers: character and word spacing that overflow once scaled or summed (1e308,
# along a line and down a column), a TJ number that overflows at a large font size, a zero byte
# inside shown strings, and numbers inside TJ arrays that are no kerning.
HUGE = b"1" + b"0" * 308 + b".0"
SEEDS["textnumbers"] = page_pdf(
    b"BT /F1 12 Tf 100 700 Td " + HUGE + b" Tc 200 Tz (AB) Tj 0 Tc " + HUGE + b" Tw (A B) Tj 100 Tz 0 Tw "
    b"(A\\000BC) Tj [(Na) -3000 (me) -100 (X\\000Y) 300 (Z)] TJ /F1 10000 Tf [(A) -" + HUGE + b" (B)] TJ ET "
    b"BT /F2 12 Tf 300 700 Td " + HUGE + b" Tc (\x82\xa0\x82\xa2\x82\xa4) Tj 0 Tc " + HUGE +
    b" Tw (\x82\xa0  \x82\xa2) Tj 0 Tw [(\x82\xa0) -250 (\x82\xa2) 3000 (\x82\xa4)] TJ ET",
    b"<< /Font << /F1 5 0 R /F2 6 0 R >> >>",
    more=[b"<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+CMR10 /FirstChar 65 /LastChar 67 "
          b"/Widths [400 600 800] >>",
          b"<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-V /DescendantFonts [7 0 R] >>",
          b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-Mincho /DW2 [880 -500] "
          b"/W2 [843 [-1000 500 880] 844 845 -800 500 880] >>"])

# The bomb: the page paints X3, X3 paints X2 30 times, X2 paints X1 30 times; X1 is 2 MB of
# blanks and one line.
FORM = b" /Type /XObject /Subtype /Form /BBox [0 0 100 100]"
SEEDS["formbomb"] = page_pdf(
    b"/X3 Do 0 0 m 1 0 l S", b"<< /XObject << /X3 5 0 R >> >>",
    more=[stream(b"/X2 Do " * 30, FORM + b" /Resources << /XObject << /X2 6 0 R >> >>"),
          stream(b"/X1 Do " * 30, FORM + b" /Resources << /XObject << /X1 7 0 R >> >>"),
          stream(b" " * (2 << 20) + b"0 0 m 1 1 l S", FORM)])


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        for variant in (0, 0x1F):
            with open(os.path.join(folder, "%s-%02x.pdf" % (name, variant)), "wb") as f:
                f.write(bytes([variant]) + data)


if __name__ == "__main__":
    main()
