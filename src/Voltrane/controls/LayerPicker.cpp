/*
 * Implements the layer picker: a field window that shows the current group and layer names, and a
 * drop-down popup list that shows the active drawing's layers as a page, group and layer tree.
 * Both windows share one LayerTreeInfo: the field creates it, keeps it in its window data,
 * rebuilds it on reload and frees it on destroy. When the field is clicked, it opens the list
 * through the shared picker code with kLayerKind. The list fills its rows from the tree, paints
 * them as an indented tree, and writes the chosen row back into the tree's current page, layer and
 * item id. g_layerContext is the single popup context all layer fields share, so at most one layer
 * list refers to a tree at a time.
 */
#include "controls/LayerPicker.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "controls/PickerField.h"
#include "controls/PickerHost.h"
#include "core/Dbcs.h"
#include "core/FaultGuard.h"

namespace {

// Shared by every layer field; its state points at the tree of the field whose list is open, and
// FreeLayerState clears it when that tree goes away.
PickerPopupContext g_layerContext = {};

// Matches on the page's own number, not on its index in tree.pages, and returns the first match,
// or null.
const LayerTreePageInfo* PageOfNumber(const LayerTreeInfo& tree, int number)
{
    for (const LayerTreePageInfo& page : tree.pages)
        if (page.page == number) return &page;
    return nullptr;
}

// The layer of that number on the page record of that page number, and its group.
const LayerTreeLayerInfo* LayerOfNumbers(const LayerTreeInfo& tree, int pageNumber, int layerNumber,
                                         const LayerTreeGroupInfo** group)
{
    // Returns null when no page has that number; within the page the first layer with that number
    // in any group wins.
    const LayerTreePageInfo* page = PageOfNumber(tree, pageNumber);
    if (page == nullptr) return nullptr;
    for (const LayerTreeGroupInfo& g : page->groups)
        for (const LayerTreeLayerInfo& l : g.layers)
            if (l.number == layerNumber) {
                if (group != nullptr) *group = &g;
                return &l;
            }
    return nullptr;
}

bool DrawingActive() { return PickerActiveDb() != nullptr; }

HFONT LayerFont(int height)
{
    return CreateFontA(height, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
}

void Text(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(strlen(text))); }

// ---- the list ----

void FillLayerRows(HWND combo, void* state)
{
    // Item ids double as row indices: FindLayerTreeRow looks a row up by itemId, so row r here is
    // the item whose itemId is r.
    auto* tree = static_cast<LayerTreeInfo*>(state);
    EnsureLayerPageTree(*tree);
    const int count = LayerTreeRowCount(*tree);
    for (int r = 0; r < count; ++r) {
        // The list is owner-drawn, so each row's text is only its index; PaintLayerRow draws the
        // real names.
        char text[16];
        std::snprintf(text, sizeof text, "%d", r);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // The current layer's item id selects its row; an id outside 0..count-1 clears the selection
    // with -1.
    const int selected = tree->currentItemId;
    SendMessageA(combo, CB_SETCURSEL, selected >= 0 && selected < count ? selected : -1, 0);
}

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void Square(HDC dc, int left, int top, int right, int bottom)
{
    POINT p[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    Polyline(dc, p, 5);
}

void PaintLayerRow(const DRAWITEMSTRUCT& item, void* state)
{
    const bool selected = BeginPickerRow(item);
    const auto* tree = static_cast<const LayerTreeInfo*>(state);
    const LayerTreeRow row = FindLayerTreeRow(*tree, static_cast<int>(item.itemID));
    // An index that matches no item paints nothing beyond what BeginPickerRow did, and creates no
    // GDI objects.
    if (row.kind == kLayerItemNone) return;
    const RECT& rc = item.rcItem;
    // s is half the row height and c a quarter of it. For a 16-pixel row starting at top 0, s is
    // 8, c is 4 and middle is 8; the page square spans x 5..13, the group trunk runs at x 9 and
    // the layer trunk at x 28.
    const int s = (rc.bottom - rc.top) / 2, c = s / 2, middle = (rc.top + rc.bottom) / 2;
    HDC dc = item.hDC;
    HFONT font = LayerFont(12);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // The tree lines take the text colour that matches the row's selection state.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const LayerTreePageInfo& page = tree->pages[row.page];
    // For the last group, the page trunk stops at the group's middle (an elbow) and is not drawn
    // beside its layers.
    const bool lastGroup = row.group == static_cast<int>(page.groups.size()) - 1;
    switch (row.kind) {
    case kLayerItemPage:
        // Page row: a box with a short tick from its bottom edge, which the group rows continue at
        // x c+5.
        Square(dc, 5, rc.top + c, 5 + s, rc.bottom - c);
        Line(dc, c + 5, rc.bottom - c, c + 5, rc.bottom);
        Text(dc, rc.left + s + 10, rc.top + 2, page.name);
        break;
    case kLayerItemGroup:
        // Group row: the trunk from the page, a branch to a box at c+20, and a tick down from that
        // box toward the layer trunk at 2c+20.
        Line(dc, c + 5, rc.top, c + 5, lastGroup ? middle : rc.bottom);
        Line(dc, c + 5, middle, c + 20, middle);
        Square(dc, c + 20, rc.top + c, c + 20 + s, rc.bottom - c);
        Line(dc, 2 * c + 20, rc.bottom - c, 2 * c + 20, rc.bottom);
        Text(dc, rc.left + s + s / 2 + 25, rc.top + 2, page.groups[row.group].name);
        break;
    default: {
        const LayerTreeGroupInfo& group = page.groups[row.group];
        const bool lastLayer = row.layer == static_cast<int>(group.layers.size()) - 1;
        // Layer row: the page trunk continues only while more groups follow. The group trunk ends
        // at the middle on the last layer. The branch runs right to 2c+35, and the name starts at
        // s/2*2+40, which is 48 for a 16-pixel row.
        if (!lastGroup) Line(dc, c + 5, rc.top, c + 5, rc.bottom);
        Line(dc, 2 * c + 20, rc.top, 2 * c + 20, lastLayer ? middle : rc.bottom);
        Line(dc, 2 * c + 20, middle, 2 * c + 35, middle);
        Text(dc, rc.left + 2 * (s / 2) + 40, rc.top + 2, group.layers[row.layer].name);
        break;
    }
    }
    // The previous pen and font are selected back before the new ones are deleted, because a GDI
    // object still selected into the DC must not be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

// A page row takes the first layer of its first group, a group row its first layer, a layer
// row itself. A row without a layer under it keeps the field's layer; the field is told all the
// same, as after any closing of the list.
void StoreLayerRow(void* state, int selection)
{
    auto* tree = static_cast<LayerTreeInfo*>(state);
    // The tree is made whole before the lookup, so the selection index is resolved against the
    // same rows FillLayerRows listed.
    EnsureLayerPageTree(*tree);
    const LayerTreeRow row = FindLayerTreeRow(*tree, selection);
    if (row.kind == kLayerItemNone) return;
    const LayerTreePageInfo& page = tree->pages[row.page];
    const LayerTreeGroupInfo* group = nullptr;
    if (row.kind == kLayerItemPage) group = page.groups.empty() ? nullptr : &page.groups.front();
    else group = &page.groups[row.group];
    if (group == nullptr || group->layers.empty()) return;
    const LayerTreeLayerInfo& layer = row.kind == kLayerItemLayer ? group->layers[row.layer] : group->layers.front();
    // Page number, layer number and item id are set together, so the field paints this layer and
    // the next FillLayerRows selects its row.
    tree->currentPage = page.page;
    tree->currentLayer = layer.number;
    tree->currentItemId = layer.itemId;
}

// Ties the popup class name, the shared context and the fill, paint and store callbacks into one
// kind for the picker code; the field's click and LayerPopupProc both pass it.
const PickerKind kLayerKind = {"vylayerwndclass", 250, false, 300, 16, false, &g_layerContext,
                               FillLayerRows, PaintLayerRow, StoreLayerRow};

// ---- the field ----

// The painter's question for the active drawing, asked through the fault guard.
struct ActiveDrawingQuestion {
    bool active;
};

// Matches the void* callback shape RunFaultGuarded takes; the answer comes back through the
// question struct, not through a return value.
void AskDrawingActive(void* context) { static_cast<ActiveDrawingQuestion*>(context)->active = DrawingActive(); }

// Whether the field has a layer to show: a drawing is active and the tree is whole. The engine
// is read only here, each read guarded and giving plain data, and the tree is built from those
// outside the guard: a fault ends the reading with nothing to unwind and the tree as it was,
// and this paint shows no layer.
bool LayerToShow(LayerTreeInfo* tree)
{
    // A null tree, a faulting check or no active drawing each mean the field shows no layer this
    // paint.
    if (tree == nullptr) return false;
    ActiveDrawingQuestion question = {false};
    if (!RunFaultGuarded(AskDrawingActive, &question) || !question.active) return false;
    // The tree may be rebuilt here, which moves the field to the drawing's current layer.
    return EnsureLayerPageTree(*tree, LayerTreeReads::Guarded) == 1;
}

void PaintLayerField(HWND field, HDC dc, LayerTreeInfo* tree)
{
    RECT rc;
    GetClientRect(field, &rc);
    // The client rect starts at 0,0, so right and bottom are the width and height.
    const int w = rc.right, h = rc.bottom;
    const bool disabled = !IsWindowEnabled(field);
    FillRect(dc, &rc, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    if (LayerToShow(tree)) {
        // Fields under 18 pixels high get a font two pixels shorter than the field: for example,
        // 16 gives 14. Taller fields use 12.
        HFONT font = LayerFont(h < 18 ? h - 2 : 12);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        char group[kGroupNameSize], layer[kLayerNameSize];
        bool red = false;
        // red is set only when no names were found and the numbered fallback text is shown.
        LayerFieldTexts(*tree, group, layer, &red);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        const int x = tm.tmAveCharWidth / 2;
        SetTextColor(dc, GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
        // The group name is centred on the line a quarter of the way down and the layer name on
        // the line three quarters down. For h 16 and a 14-pixel font, they go at y -2 and y 5.
        Text(dc, x, h / 4 - tm.tmHeight / 2 + 1, group);
        if (red) SetTextColor(dc, RGB(255, 0, 0));
        Text(dc, x, 3 * (h / 4) - tm.tmHeight / 2, layer);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    // The frame and the button are drawn after the text, so they sit on top of it; the button
    // takes the rightmost 16 pixels, inset 2 from the edges.
    DrawSunkenFrame(dc, 0, 0, w, h);
    const int b = w - 14;
    DrawRaisedButton(dc, b - 2, 2, w - 2, h - 2);
}

void FreeLayerState(HWND field)
{
    LayerTreeInfo* tree = LayerPickerTree(field);
    // The slot is cleared before the tree is freed, so messages that arrive later read a null tree
    // and take their null branches.
    SetWindowLongPtrA(field, 4, 0);
    if (tree == nullptr) return;
    // A list closing while its field is destroyed must find no tree to store into.
    if (g_layerContext.state == tree) {
        g_layerContext.state = nullptr;
        g_layerContext.openMark = 0;
    }
    // The page records are released before the object itself is deleted.
    FreeLayerPageTree(*tree);
    delete tree;
}

LRESULT CALLBACK LayerFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    LayerTreeInfo* tree = LayerPickerTree(field);
    switch (message) {
    case WM_CREATE:
        // Offset 4 holds the tree. With nothrow new it may be null, and every handler below checks
        // for that, so a field without a tree still paints and answers -1.
        SetWindowLongPtrA(field, 0, 0);
        SetWindowLongPtrA(field, 4, reinterpret_cast<LONG_PTR>(new (std::nothrow) LayerTreeInfo()));
        // The field fills its tree as soon as it exists, from the active drawing if there is one.
        SendMessageA(field, WM_PICKER_RELOAD, 0, 0);
        return 0;
    case WM_DESTROY:
        FreeLayerState(field);
        return 0;
    case WM_PICKER_RELOAD:
        if (tree == nullptr) return 0;
        // A non-zero lParam is a layer table to build from. Without one, the field follows the
        // active drawing, or empties the tree when no drawing is active.
        if (lParam != 0) BuildLayerPageTreeFromTable(*tree, *reinterpret_cast<const LayerInfoBlock*>(lParam));
        else if (DrawingActive()) BuildLayerPageTree(*tree);
        else FreeLayerPageTree(*tree);
        InvalidateRect(field, nullptr, TRUE);
        return 1;
    case WM_PICKER_SET_VALUE: {
        if (tree == nullptr) return 0;
        // wParam is the page number and lParam the layer number; the item id changes only when
        // that layer exists, otherwise it keeps the previous row.
        tree->currentPage = static_cast<int>(wParam);
        tree->currentLayer = static_cast<int>(lParam);
        if (const LayerTreeLayerInfo* layer = LayerOfNumbers(*tree, tree->currentPage, tree->currentLayer, nullptr))
            tree->currentItemId = layer->itemId;
        InvalidateRect(field, nullptr, TRUE);
        return 1;
    }
    case WM_PICKER_GET_VALUE:
        // Reports the layer number, or -1 when the field has no tree.
        return tree != nullptr ? tree->currentLayer : -1;
    case WM_PICKER_SET_FLAGS:
        // The layer field has no display flags: this asks for the page.
        return tree != nullptr ? tree->currentPage : -1;
    case WM_LBUTTONDOWN: {
        const auto pickMode = GetPickerHostCalls().layerPickMode;
        // The list does not open while the host's layer pick mode reports non-zero, nor without an
        // active drawing.
        if (tree == nullptr || (pickMode != nullptr && pickMode() != 0) || !DrawingActive()) return 0;
        OpenPickerList(field, kLayerKind, tree);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(field, &ps);
        // The painter reads the engine's layer records of the active drawing, guarded: a fault
        // there ends this paint's layer text, not the program.
        const int saved = SaveDC(dc);
        PaintLayerField(field, dc, tree);
        RestoreDC(dc, saved);
        EndPaint(field, &ps);
        return 0;
    }
    default:
        // All other messages go to the behaviour the picker fields share.
        return PickerFieldCommon(field, message, wParam, lParam);
    }
}

LRESULT CALLBACK LayerPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = PickerPopupProc(kLayerKind, window, message, wParam, lParam);
    // The list has closed: the keyboard goes back to where the user was typing.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) PickerRestoreInputFocus();
    return result;
}

}  // namespace

// Gives read access to the shared popup context, for example to see whose tree an open list refers
// to.
const PickerPopupContext& LayerPickerContext() { return g_layerContext; }

LayerTreeInfo* LayerPickerTree(HWND field) { return static_cast<LayerTreeInfo*>(PickerStateOf(field)); }

LayerTreeRow FindLayerTreeRow(const LayerTreeInfo& tree, int row)
{
    LayerTreeRow found;
    // A negative index returns the row as default-constructed.
    if (row < 0) return found;
    // Searches depth first: a page, then each of its groups, each group followed by its layers.
    // This is the same order in which LayerTreeRowCount counts rows, and the first item with that
    // id is returned.
    for (int p = 0; p < tree.PageCount(); ++p) {
        const LayerTreePageInfo& page = tree.pages[p];
        if (page.itemId == row) {
            found.kind = kLayerItemPage, found.page = p;
            return found;
        }
        for (int g = 0; g < static_cast<int>(page.groups.size()); ++g) {
            const LayerTreeGroupInfo& group = page.groups[g];
            if (group.itemId == row) {
                found.kind = kLayerItemGroup, found.page = p, found.group = g;
                return found;
            }
            for (int l = 0; l < static_cast<int>(group.layers.size()); ++l) {
                if (group.layers[l].itemId != row) continue;
                found.kind = kLayerItemLayer, found.page = p, found.group = g, found.layer = l;
                return found;
            }
        }
    }
    return found;
}

int LayerTreeRowCount(const LayerTreeInfo& tree)
{
    // One row per page, plus one per group, plus one per layer. For example, one page with groups
    // of 3 and 1 layers counts 1 + 4 + 2 = 7.
    int count = 0;
    for (const LayerTreePageInfo& page : tree.pages) {
        ++count;
        for (const LayerTreeGroupInfo& group : page.groups) count += 1 + static_cast<int>(group.layers.size());
    }
    return count;
}

void LayerFieldTexts(const LayerTreeInfo& tree, char* group, char* layer, bool* red)
{
    // Both texts start empty, so a layer that is not found leaves nothing from an earlier call.
    group[0] = layer[0] = '\0';
    *red = false;
    const LayerTreeGroupInfo* g = nullptr;
    if (const LayerTreeLayerInfo* l = LayerOfNumbers(tree, tree.currentPage, tree.currentLayer, &g)) {
        // The names are copied within each buffer's size through the DBCS-aware copy.
        DbcsCopy(group, kGroupNameSize, g->name);
        DbcsCopy(layer, kLayerNameSize, l->name);
    }
    // A numbered fallback text in red appears when both texts are empty and a layer number is set.
    // The number shown is one more than the stored one, so layer 4 shows 5. This also happens when
    // a found layer and its group both have empty names.
    if (group[0] == '\0' && layer[0] == '\0' && tree.currentLayer >= 0) {
        std::snprintf(layer, kLayerNameSize, "レイヤ %d", tree.currentLayer + 1);
        *red = true;
    }
}

int RegisterLayerPickerClasses(HINSTANCE instance)
{
    // Registers the field class with LayerFieldProc and the popup class named in kLayerKind with
    // LayerPopupProc.
    return RegisterPickerClassPair(instance, "cmdlayerclass", LayerFieldProc, "vylayerwndclass", LayerPopupProc);
}

int UnregisterLayerPickerClasses(HINSTANCE instance)
{
    // Unregisters both classes and reports 1 whatever each call returns.
    UnregisterClassA("cmdlayerclass", instance);
    UnregisterClassA("vylayerwndclass", instance);
    return 1;
}
