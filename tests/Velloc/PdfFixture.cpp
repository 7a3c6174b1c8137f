/*
 * Builds small PDF documents in memory with PoDoFo for the import tests. A PdfFixture owns one
 * PdfMemDocument, and page 0 exists as soon as it is constructed. Each Add helper creates an
 * indirect object (a stream, font, Form or optional content group) and returns it. The caller
 * links that object in by reference through AddResource, SetContent, SetPageKey or a font key.
 * Bytes serializes the document as it stands at that moment, so it comes last: later changes do
 * not reach the returned string. FormBombPdf and AddTexParagraph compose these helpers into whole
 * pages.
 */
#include "GTest.h"

#include "PdfFixture.h"

#include <podofo/base/PdfArray.h>
#include <podofo/base/PdfOutputDevice.h>
#include <podofo/base/PdfRefCountedBuffer.h>
#include <podofo/base/PdfStream.h>

using namespace PoDoFo;

PdfFixture::PdfFixture(double width, double height, double left, double bottom)
{
    // Page 0 exists from here on, so SetContent and AddResource work with their default page
    // without an AddPage call.
    AddPage(width, height, left, bottom);
}

PdfPage* PdfFixture::AddPage(double width, double height, double left, double bottom)
{
    // PdfRect takes the lower-left corner, then the size: width 200 and height 100 at the origin
    // give the media box [0 0 200 100].
    return document.CreatePage(PdfRect(left, bottom, width, height));
}

void PdfFixture::SetContent(const std::string& content, int page)
{
    // The data becomes an indirect stream object, and /Contents holds only its reference; page is
    // a zero-based index into the document's pages.
    PdfObject* stream = AddStream(content);
    document.GetPage(page)->GetObject()->GetDictionary().AddKey(PdfName("Contents"), stream->Reference());
}

PdfObject* PdfFixture::AddObject() { return document.GetObjects().CreateObject(); }

PdfObject* PdfFixture::AddObject(const PdfVariant& value) { return document.GetObjects().CreateObject(value); }

PdfObject* PdfFixture::AddStream(const std::string& data)
{
    PdfObject* object = AddObject();
    // The object starts as a dictionary from AddObject, and GetStream attaches the stream to it;
    // the caller adds keys such as /Type or /Subtype to that same dictionary afterwards, as
    // AddForm does.
    object->GetStream()->Set(data.data(), static_cast<pdf_long>(data.size()));
    return object;
}

void PdfFixture::AddResource(const char* category, const char* name, const PdfObject* object, int page)
{
    PdfObject* pageObject = document.GetPage(page)->GetObject();
    PdfDictionary& pageDict = pageObject->GetDictionary();
    // A page without /Resources gets an empty direct dictionary, so the lookup below always finds
    // the key.
    if (!pageDict.HasKey(PdfName("Resources"))) pageDict.AddKey(PdfName("Resources"), PdfDictionary());
    PdfObject* resources = pageDict.GetKey(PdfName("Resources"));
    // When /Resources is held as a reference, the code follows it, so the new entry lands in the
    // dictionary it points to.
    if (resources->IsReference()) resources = document.GetObjects().GetObject(resources->GetReference());
    PdfDictionary& res = resources->GetDictionary();
    // Category dictionaries created here are direct, and the GetDictionary call on the next line
    // reaches them.
    if (!res.HasKey(PdfName(category))) res.AddKey(PdfName(category), PdfDictionary());
    res.GetKey(PdfName(category))->GetDictionary().AddKey(PdfName(name), object->Reference());
}

void PdfFixture::SetPageKey(const char* key, const PdfObject& value, int page)
{
    // The value is stored directly in the page dictionary, e.g. SetPageKey("Rotate",
    // PdfObject(pdf_int64(90))).
    document.GetPage(page)->GetObject()->GetDictionary().AddKey(PdfName(key), value);
}

PdfObject* PdfFixture::AddSimpleFont(const char* subtype, const char* baseFont)
{
    PdfObject* font = AddObject();
    PdfDictionary& d = font->GetDictionary();
    d.AddKey(PdfName("Type"), PdfName("Font"));
    d.AddKey(PdfName("Subtype"), PdfName(subtype));
    // A null or empty baseFont leaves /BaseFont out; AddType3Font relies on this by passing an
    // empty name.
    if (baseFont && *baseFont) d.AddKey(PdfName("BaseFont"), PdfName(baseFont));
    return font;
}

PdfObject* PdfFixture::AddType0Font(const char* baseFont, const char* encoding, const char* descendantSubtype)
{
    // The descendant CIDFont is created first and gets the same BaseFont as the Type0 font, which
    // reaches it through a one-element /DescendantFonts array of references.
    PdfObject* cidFont = AddObject();
    PdfDictionary& c = cidFont->GetDictionary();
    c.AddKey(PdfName("Type"), PdfName("Font"));
    c.AddKey(PdfName("Subtype"), PdfName(descendantSubtype));
    c.AddKey(PdfName("BaseFont"), PdfName(baseFont));
    PdfObject* font = AddSimpleFont("Type0", baseFont);
    // encoding is written as a name, e.g. Identity-H, not as a CMap stream.
    font->GetDictionary().AddKey(PdfName("Encoding"), PdfName(encoding));
    PdfArray descendants;
    descendants.push_back(cidFont->Reference());
    font->GetDictionary().AddKey(PdfName("DescendantFonts"), descendants);
    return font;
}

PdfObject* PdfFixture::Descendant(PdfObject* type0Font)
{
    // Reads element 0 of /DescendantFonts as a reference, which is the shape AddType0Font writes.
    return document.GetObjects().GetObject(
        type0Font->GetDictionary().GetKey(PdfName("DescendantFonts"))->GetArray()[0].GetReference());
}

void PdfFixture::SetWidths(PdfObject* font, int firstChar, const std::vector<double>& widths)
{
    PdfArray widthArray;
    for (double w : widths) widthArray.push_back(PdfObject(w));
    PdfDictionary& d = font->GetDictionary();
    // The width array is an indirect object of its own, reached from /Widths by reference.
    d.AddKey(PdfName("Widths"), AddObject(widthArray)->Reference());
    d.AddKey(PdfName("FirstChar"), PdfObject(static_cast<pdf_int64>(firstChar)));
    // LastChar is the last code the array covers: firstChar 'T' (84) with one width gives
    // FirstChar 84 and LastChar 84.
    d.AddKey(PdfName("LastChar"), PdfObject(static_cast<pdf_int64>(firstChar + static_cast<int>(widths.size()) - 1)));
}

void PdfFixture::SetCidWidths(PdfObject* type0Font, int firstCid, const std::vector<double>& widths)
{
    PdfDictionary& cid = Descendant(type0Font)->GetDictionary();
    // /W is created only on the first call; later calls append to the same array.
    if (!cid.HasKey(PdfName("W"))) cid.AddKey(PdfName("W"), PdfArray());
    PdfArray& w = cid.GetKey(PdfName("W"))->GetArray();
    PdfArray cidWidths;
    for (double width : widths) cidWidths.push_back(PdfObject(width));
    // Each call appends one group of the form c [w1 w2 ...]: firstCid 1 with {500, 600} adds 1
    // [500 600], giving widths for CIDs 1 and 2.
    w.push_back(PdfObject(static_cast<pdf_int64>(firstCid)));
    w.push_back(cidWidths);
}

PdfObject* PdfFixture::AddType3Font(double scale, int firstChar, const std::vector<double>& widths)
{
    PdfObject* font = AddSimpleFont("Type3", "");
    PdfDictionary& d = font->GetDictionary();
    PdfArray matrix;
    // Glyph-space widths are multiplied by this matrix: at scale 0.01204, a width of 41.5 becomes
    // about 0.4997 in text space, half an em.
    for (double v : {scale, 0.0, 0.0, scale, 0.0, 0.0}) matrix.push_back(PdfObject(v));
    d.AddKey(PdfName("FontMatrix"), matrix);
    // Widths, FirstChar and LastChar all come from SetWidths, so the three agree.
    SetWidths(font, firstChar, widths);
    PdfObject* procs = AddObject();
    // /CharProcs has one entry, the glyph named a, which strokes a line from 0 0 to 1 1.
    procs->GetDictionary().AddKey(PdfName("a"), AddStream("0 0 m 1 1 l S")->Reference());
    d.AddKey(PdfName("CharProcs"), procs->Reference());
    return font;
}


PdfObject* PdfFixture::AddOcg(const std::string& nameBytes)
{
    PdfObject* ocg = AddObject();
    ocg->GetDictionary().AddKey(PdfName("Type"), PdfName("OCG"));
    // The name is passed with its length, so bytes such as the FE FF mark and the zero bytes from
    // Utf16TextString are kept whole.
    ocg->GetDictionary().AddKey(PdfName("Name"), PdfString(nameBytes.data(), static_cast<pdf_long>(nameBytes.size()), true));
    return ocg;
}

PdfObject* PdfFixture::AddForm(const std::string& content)
{
    PdfObject* form = AddStream(content);
    form->GetDictionary().AddKey(PdfName("Type"), PdfName("XObject"));
    form->GetDictionary().AddKey(PdfName("Subtype"), PdfName("Form"));
    PdfArray box;
    // Every Form made here has the box [0 0 1000 1000] and no /Resources; FormBombPdf adds its
    // own.
    for (int v : {0, 0, 1000, 1000}) box.push_back(PdfObject(static_cast<pdf_int64>(v)));
    form->GetDictionary().AddKey(PdfName("BBox"), box);
    return form;
}

std::string PdfFixture::Bytes()
{
    PdfRefCountedBuffer buffer;
    PdfOutputDevice device(&buffer);
    document.Write(&device);
    // The device's length counts the bytes the write produced, and the copy takes exactly that
    // many from the buffer.
    return std::string(buffer.GetBuffer(), device.GetLength());
}

PdfArray Numbers(std::initializer_list<double> values)
{
    PdfArray array;
    // Each value becomes a real-number object, whole numbers such as 0 and 100 included.
    for (double v : values) array.push_back(PdfObject(v));
    return array;
}

std::string Utf16TextString(const std::u16string& text)
{
    // The byte-order mark comes first, then each UTF-16 unit with its high byte first: u"A" gives
    // FE FF 00 41, and a surrogate pair becomes four bytes, two per unit.
    std::string bytes("\xFE\xFF", 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

// A page that paints the Form X3, which paints X2 `fanOut` times, which paints X1 `fanOut`
// times: X1's content is painted fanOut squared times.
std::string FormBombPdf(const std::string& content, int fanOut)
{
    PdfFixture pdf(200, 100);
    // A Form that paints `painted`, under the name `name`, fanOut times.
    auto painter = [&pdf, fanOut](const char* name, PdfObject* painted) {
        std::string paints;
        // fanOut 3 with the name X1 gives "/X1 Do /X1 Do /X1 Do ".
        for (int i = 0; i < fanOut; ++i) paints += std::string("/") + name + " Do ";
        PdfObject* form = pdf.AddForm(paints);
        PdfDictionary resources, xobjects;
        // The Form's own /Resources names only its child, so each level finds the next level under
        // that name.
        xobjects.AddKey(PdfName(name), painted->Reference());
        resources.AddKey(PdfName("XObject"), xobjects);
        form->GetDictionary().AddKey(PdfName("Resources"), resources);
        return form;
    };
    // The innermost call runs first, so X1 (the given content) exists before X2 refers to it, and
    // X2 before X3; with fanOut 10, one Do on the page paints X1 100 times.
    PdfObject* x3 = painter("X2", painter("X1", pdf.AddForm(content)));
    pdf.AddResource("XObject", "X3", x3);
    // After the Form, the page strokes one line of its own, from 0 0 to 1 0.
    pdf.SetContent("/X3 Do 0 0 m 1 0 l S");
    return pdf.Bytes();
}

void AddTexParagraph(PdfFixture& pdf, const std::string& before)
{
    // Bitmap glyphs of 83 pixels to the em: most letters half an em wide, "N" three quarters,
    // "m" five sixths, the comma a quarter.
    std::vector<double> widths(static_cast<size_t>('z' - ',' + 1), 41.5);
    // widths covers codes ',' (44) to 'z' (122), 79 entries indexed by code minus ','; 'N' is
    // entry 34 and the comma is entry 0.
    widths[static_cast<size_t>('N' - ',')] = 62.3;
    widths[static_cast<size_t>('m' - ',')] = 69.2;
    widths[0] = 23.1;
    // With FirstChar ',' and the FontMatrix scale 0.01204, the widths become 41.5 → 0.4997, 62.3 →
    // 0.750, 69.2 → 0.833 and 23.1 → 0.278 of an em.
    pdf.AddResource("Font", "F29", pdf.AddType3Font(0.01204, ',', widths));
    PdfObject* letters = pdf.AddSimpleFont("Type1", "KADJVO+CMMI10");
    // F23 has one width, 584 for 'T', so its FirstChar and LastChar are both 84.
    pdf.SetWidths(letters, 'T', {584.0});
    pdf.AddResource("Font", "F23", letters);
    // `before` comes ahead of BT, so a test can set graphics state around the text. Each Td moves
    // from the start of the current line: the final -49.857 undoes the earlier 8.301 and 41.556,
    // so the third line starts again at x 63.78, 11.956 below the second line.
    pdf.SetContent(before + "BT /F29 9.9626 Tf 63.78 700 Td [(Note)-292(that)-293(the)-292(timer)]TJ "
                   "/F23 9.9626 Tf 0 -11.955 Td [(T)]TJ /F29 9.9626 Tf 8.301 0 Td [(and)-333(coils)]TJ "
                   "/F29 9.9626 Tf 41.556 0 Td [(,)]TJ -49.857 -11.956 Td [(and)-558(on)]TJ ET");
}
