// Small PDF files made with PoDoFo at test time: one or more pages with content streams and
// the resources (fonts, XObjects, properties) a test names.
#pragma once

#include <podofo/base/PdfArray.h>
#include <podofo/base/PdfDictionary.h>
#include <podofo/base/PdfObject.h>
#include <podofo/doc/PdfMemDocument.h>
#include <podofo/doc/PdfPage.h>

#include <initializer_list>
#include <string>
#include <vector>

class PdfFixture
{
public:
    // The first page with a media box of that size and origin.
    explicit PdfFixture(double width = 595, double height = 842, double left = 0, double bottom = 0);

    PoDoFo::PdfPage* AddPage(double width, double height, double left = 0, double bottom = 0);
    // The content stream of a page (compressed by the library).
    void SetContent(const std::string& content, int page = 0);
    // A new indirect object (a dictionary unless a value is given).
    PoDoFo::PdfObject* AddObject();
    PoDoFo::PdfObject* AddObject(const PoDoFo::PdfVariant& value);
    // A new stream object with that data and the dictionary entries set later by the caller.
    PoDoFo::PdfObject* AddStream(const std::string& data);
    // /Resources /category /name of a page: a reference to the object.
    void AddResource(const char* category, const char* name, const PoDoFo::PdfObject* object, int page = 0);
    // A key of the page dictionary (/Rotate ...).
    void SetPageKey(const char* key, const PoDoFo::PdfObject& value, int page = 0);

    // A simple font: /Type /Font /Subtype subtype /BaseFont baseFont (none when empty).
    PoDoFo::PdfObject* AddSimpleFont(const char* subtype, const char* baseFont);
    // A Type0 font with /Encoding encoding and a descendant CIDFont of that subtype.
    PoDoFo::PdfObject* AddType0Font(const char* baseFont, const char* encoding,
                                    const char* descendantSubtype = "CIDFontType2");
    // The descendant CIDFont of a Type0 font made by AddType0Font.
    PoDoFo::PdfObject* Descendant(PoDoFo::PdfObject* type0Font);
    // /Widths (an indirect array) from firstChar on, with /FirstChar and /LastChar to match.
    void SetWidths(PoDoFo::PdfObject* font, int firstChar, const std::vector<double>& widths);
    // /W of a Type0 font's descendant: adds widths for the CIDs from firstCid on.
    void SetCidWidths(PoDoFo::PdfObject* type0Font, int firstCid, const std::vector<double>& widths);
    // A Type 3 font with the FontMatrix (scale 0 0 scale 0 0), /Widths from firstChar on (so
    // consistent with /FirstChar and /LastChar) and one glyph procedure.
    PoDoFo::PdfObject* AddType3Font(double scale, int firstChar, const std::vector<double>& widths);
    // An optional content group with a /Name given as bytes or as a UTF-16 text string.
    PoDoFo::PdfObject* AddOcg(const std::string& nameBytes);
    // A Form XObject with that content.
    PoDoFo::PdfObject* AddForm(const std::string& content);

    std::string Bytes();

    PoDoFo::PdfMemDocument document;
};

// A PDF text string: UTF-16BE with its byte-order mark.
std::string Utf16TextString(const std::u16string& text);

// An array of numbers as a PDF object: [0 0 100 50].
PoDoFo::PdfArray Numbers(std::initializer_list<double> values);

// Fonts F29 and F23 and the content of a paragraph as TeX sets it: lines of a Type 3 font of
// bitmap glyphs (F29), a Type 1 letter (F23) switched in by Tf inside the same text object, lines
// moved by Td, TJ with kerning numbers; every string at 9.9626 points. The content begins with
// `before`.
void AddTexParagraph(PdfFixture& pdf, const std::string& before = std::string());

// A page that paints the Form X3, which paints X2 fanOut times, which paints X1 (of that
// content) fanOut times, and then draws one line of its own.
std::string FormBombPdf(const std::string& content, int fanOut);
