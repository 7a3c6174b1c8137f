/*
 * Builds libharu objects for writing a PDF: optional-content groups with their catalog and page
 * entries, viewer settings, the declared version, CID font definitions cloned from a Japanese base
 * font, and a Shift-JIS CMap that maps the blank to CID 1. Every object is allocated from the
 * document's memory manager, and most library calls go through PdfLibraryCalls::Call. Group
 * dictionaries from CreateLayerGroupDictionary are later gathered by
 * WriteOptionalContentProperties for a page. A clone registered by RegisterCidFontClone can then
 * be fetched by name in CreateFontWithCMap, which takes the stream built by CreateBlankSpaceCMap
 * as its Encoding.
 */
#include "CadPdf/PdfDocumentParts.h"

#include <cstdio>
#include <cstring>

#include <hpdf_font.h>
#include <hpdf_fontdef.h>

namespace {

constexpr char kProducer[] = "Brisco";

// The array belongs to the document's memory manager.
HPDF_Array NewArray(PdfLibraryCalls& pdf)
{
    return pdf.Call(HPDF_Array_New, pdf.Document()->mmgr);
}

HPDF_Dict NewDict(PdfLibraryCalls& pdf)
{
    return pdf.Call(HPDF_Dict_New, pdf.Document()->mmgr);
}

// A fresh array is built each call, since the same groups fill both Order and OCGs, each as its
// own array holding the same dictionaries.
HPDF_Array ArrayOfGroups(PdfLibraryCalls& pdf, const std::vector<PdfLayerGroup>& groups)
{
    HPDF_Array array = NewArray(pdf);
    for (const PdfLayerGroup& group : groups) pdf.Call(HPDF_Array_Add, array, static_cast<void*>(group.dictionary));
    return array;
}

// The name libharu itself gives each base font's metrics (2.3.0 spells Mincho this way).
const char* BaseFontName(JapaneseFontMetrics metrics)
{
    // Gothic and any unlisted value give MS-Gothic.
    switch (metrics) {
    case JapaneseFontMetrics::ProportionalGothic: return "MS-PGothic";
    case JapaneseFontMetrics::Mincho: return "MS-Mincho";
    case JapaneseFontMetrics::ProportionalMincho: return "MS-PMincho";
    case JapaneseFontMetrics::Gothic:
    default: return "MS-Gothic";
    }
}

}  // namespace

HPDF_Dict CreateLayerGroupDictionary(PdfLibraryCalls& pdf, const std::string& name)
{
    HPDF_Doc doc = pdf.Document();
    HPDF_Dict group = NewDict(pdf);
    // Adding the dictionary to the cross-reference table makes it an indirect object that several
    // arrays and resources can reference.
    pdf.Call(HPDF_Xref_Add, doc->xref, static_cast<void*>(group));
    pdf.Call(HPDF_Dict_AddName, group, "Type", "OCG");
    HPDF_Encoder encoder = pdf.Call(HPDF_GetEncoder, doc, "90ms-RKSJ-H");
    // The layer name is passed through the 90ms-RKSJ-H encoder.
    HPDF_String text = pdf.Call(HPDF_String_New, doc->mmgr, name.c_str(), encoder);
    pdf.Call(HPDF_Dict_Add, group, "Name", static_cast<void*>(text));
    return group;
}

void WriteOptionalContentProperties(PdfLibraryCalls& pdf, HPDF_Page page,
                                    const std::vector<PdfLayerGroup>& groups)
{
    // With no groups, nothing is written to the catalog or the page.
    if (groups.empty()) return;
    HPDF_Doc doc = pdf.Document();

    HPDF_Dict properties = NewDict(pdf);
    HPDF_Dict defaults = NewDict(pdf);
    pdf.Call(HPDF_Dict_Add, defaults, "Order", static_cast<void*>(ArrayOfGroups(pdf, groups)));
    // All groups start visible, listed in the order given.
    pdf.Call(HPDF_Dict_AddName, defaults, "BaseState", "ON");
    pdf.Call(HPDF_Dict_Add, properties, "OCGs", static_cast<void*>(ArrayOfGroups(pdf, groups)));
    pdf.Call(HPDF_Dict_Add, properties, "D", static_cast<void*>(defaults));
    pdf.Call(HPDF_Dict_Add, doc->catalog, "OCProperties", static_cast<void*>(properties));

    // Each group's resource name maps to its dictionary under the page's Properties, where
    // marked-content operators name it.
    HPDF_Dict resources = static_cast<HPDF_Dict>(pdf.Call(HPDF_Dict_GetItem, page, "Resources", HPDF_OCLASS_DICT));
    HPDF_Dict names = NewDict(pdf);
    for (const PdfLayerGroup& group : groups)
        pdf.Call(HPDF_Dict_Add, names, group.resourceName.c_str(), static_cast<void*>(group.dictionary));
    pdf.Call(HPDF_Dict_Add, resources, "Properties", static_cast<void*>(names));
}

void WriteViewerSettings(PdfLibraryCalls& pdf)
{
    HPDF_Doc doc = pdf.Document();
    pdf.Call(HPDF_SetViewerPreference, doc, 0u);
    // libharu 2.3.0 has no page mode value for optional content; the catalog takes the name.
    pdf.Call(HPDF_Dict_AddName, doc->catalog, "PageMode", "UseOC");
    pdf.Call(HPDF_SetInfoAttr, doc, HPDF_INFO_PRODUCER, kProducer);
}

void DeclarePdfVersion15(PdfLibraryCalls& pdf)
{
    // libharu marks the document 1.6 for its viewer preferences, which need no more than 1.2;
    // optional content needs 1.5, and that is what the file declares.
    pdf.Document()->pdf_version = HPDF_VER_15;
}

JapaneseFontMetrics MetricsOfFontFlags(int flags)
{
    // Bit 0x1 selects a proportional face and bit 0x10000 Mincho, so 0x10001 gives
    // ProportionalMincho and 0 gives Gothic.
    const bool proportional = (flags & 0x1) != 0;
    const bool mincho = (flags & 0x10000) != 0;
    if (mincho) return proportional ? JapaneseFontMetrics::ProportionalMincho : JapaneseFontMetrics::Mincho;
    return proportional ? JapaneseFontMetrics::ProportionalGothic : JapaneseFontMetrics::Gothic;
}

bool RegisterCidFontClone(PdfLibraryCalls& pdf, const std::string& name, JapaneseFontMetrics metrics)
{
    HPDF_Doc doc = pdf.Document();
    // Empty names and names longer than libharu's name limit are refused.
    if (name.empty() || name.size() > HPDF_LIMIT_MAX_NAME_LEN) return false;
    // The following libharu lookups are not made through Call, so any earlier failure is raised
    // first.
    pdf.ThrowIfFailed();
    // A name already registered is refused, so a definition is never registered twice.
    if (HPDF_Doc_FindFontDef(doc, name.c_str()) != nullptr) return false;
    HPDF_FontDef base = HPDF_Doc_FindFontDef(doc, BaseFontName(metrics));
    // The base font definition must already be registered and have an initialiser.
    if (base == nullptr || base->init_fn == nullptr) return false;
    // The definition takes the base font's metrics through the base's own initialiser; only
    // the name differs.
    std::string copy = name;
    // HPDF_CIDFontDef_New takes a non-const name, so a modifiable copy is passed.
    HPDF_FontDef clone = pdf.Call(HPDF_CIDFontDef_New, doc->mmgr, &copy[0], base->init_fn);
    pdf.Call(HPDF_Doc_RegisterFontDef, doc, clone);
    return true;
}

namespace {

// The CMap that reads the blank as CID 1 (its name, writing mode and the CMap it uses are filled
// in). It names the code space of the Shift-JIS CMaps again: viewers that read an embedded CMap
// take the code space from it, not from the CMap it uses.
constexpr char kBlankSpaceCMapBody[] =
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\n"
    "begincmap\n"
    "/CIDSystemInfo 3 dict dup begin\n"
    "/Registry (Adobe) def\n"
    "/Ordering (Japan1) def\n"
    "/Supplement 2 def\n"
    "end def\n"
    "/CMapName /%s def\n"
    "/CMapType 1 def\n"
    "/WMode %d def\n"
    "/%s usecmap\n"
    "4 begincodespacerange\n"
    "<00> <80>\n"
    "<8140> <9FFC>\n"
    "<A0> <DF>\n"
    "<E040> <FCFC>\n"
    "endcodespacerange\n"
    "1 begincidchar\n"
    "<20> 1\n"
    "endcidchar\n"
    "endcmap\n"
    "CMapName currentdict /CMap defineresource pop\n"
    "end\n"
    "end\n";

// H is horizontal writing and V vertical.
const char* ShiftJisEncoding(bool vertical) { return vertical ? "90ms-RKSJ-V" : "90ms-RKSJ-H"; }

}  // namespace

HPDF_Dict CreateBlankSpaceCMap(PdfLibraryCalls& pdf, bool vertical)
{
    HPDF_Doc doc = pdf.Document();
    const char* base = ShiftJisEncoding(vertical);
    // The stream dictionary repeats the name, system info, writing mode and used CMap that the
    // body declares.
    const char* name = vertical ? "90msBlank-RKSJ-V" : "90msBlank-RKSJ-H";
    HPDF_Dict cmap = pdf.Call(HPDF_DictStream_New, doc->mmgr, doc->xref);
    pdf.Call(HPDF_Dict_AddName, cmap, "Type", "CMap");
    pdf.Call(HPDF_Dict_AddName, cmap, "CMapName", name);
    HPDF_Dict system = NewDict(pdf);
    HPDF_String registry = pdf.Call(HPDF_String_New, doc->mmgr, "Adobe", nullptr);
    HPDF_String ordering = pdf.Call(HPDF_String_New, doc->mmgr, "Japan1", nullptr);
    pdf.Call(HPDF_Dict_Add, system, "Registry", static_cast<void*>(registry));
    pdf.Call(HPDF_Dict_Add, system, "Ordering", static_cast<void*>(ordering));
    pdf.Call(HPDF_Dict_AddNumber, system, "Supplement", 2);
    pdf.Call(HPDF_Dict_Add, cmap, "CIDSystemInfo", static_cast<void*>(system));
    pdf.Call(HPDF_Dict_AddNumber, cmap, "WMode", vertical ? 1 : 0);
    pdf.Call(HPDF_Dict_AddName, cmap, "UseCMap", base);
    // 64 spare bytes hold the substituted names (at most 16 characters each) and the one-digit
    // mode.
    char body[sizeof kBlankSpaceCMapBody + 64];
    std::snprintf(body, sizeof body, kBlankSpaceCMapBody, name, vertical ? 1 : 0, base);
    pdf.Call(HPDF_Stream_WriteStr, cmap->stream, static_cast<const char*>(body));
    return cmap;
}

HPDF_Font CreateFontWithCMap(PdfLibraryCalls& pdf, const std::string& fontName, bool vertical, HPDF_Dict cmap)
{
    HPDF_Doc doc = pdf.Document();
    HPDF_FontDef definition = pdf.Call(HPDF_GetFontDef, doc, fontName.c_str());
    // libharu reads a CID font's metrics when the font is first asked for.
    if (definition->type == HPDF_FONTDEF_TYPE_UNINITIALIZED) {
        // A definition that is neither initialised nor has an initialiser raises a failure.
        if (definition->init_fn == nullptr) pdf.Fail(kPdfErrorNullResult, 0);
        pdf.Call(definition->init_fn, definition);
    }
    // Only a CID font definition can carry the Shift-JIS encoder and the CMap.
    if (definition->type != HPDF_FONTDEF_TYPE_CID) pdf.Fail(kPdfErrorNullResult, 0);
    HPDF_Encoder encoder = pdf.Call(HPDF_GetEncoder, doc, ShiftJisEncoding(vertical));
    HPDF_Font font = pdf.Call(HPDF_Type0Font_New, doc->mmgr, definition, encoder, doc->xref);
    // The font's Encoding entry is given the CMap stream passed in.
    pdf.Call(HPDF_Dict_Add, font, "Encoding", static_cast<void*>(cmap));
    return font;
}
