#include "view/DrawingWindowCreation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Dravik.h"
#include "DravikDb.h"
#include "EngineRecords.h"
#include "core/Dbcs.h"
#include "core/LocalSettings.h"
#include "core/MessageCatalog.h"
#include "core/SystemLog.h"
#include "mainframe/MainFrame.h"
#include "mainframe/PaperFit.h"
#include "view/RiririFrame.h"
#include "view/ViewCoordinates.h"
#include "view/ViewServices.h"
#include "view/ViewTable.h"

namespace {

int g_untitledCounter = 0;
int g_creating = 0;

DbInfoRecord& ScratchInfo()
{
    static DbInfoRecord info;
    return info;
}

}  // namespace

int& UntitledDrawingCounter() { return g_untitledCounter; }
int IsCreatingDrawingWindow() { return g_creating; }

HWND CreateRovOdidov(HWND, int noTitle, const RECT* rectA, const RECT* rectB)
{
    if (IsViewTableFull()) return nullptr;
    HWND client = GetMdiClientWnd();
    if (client == nullptr) return nullptr;
    NextDrawingId();
    g_creating = 1;
    RECT rect;
    if (rectB != nullptr) rect = *rectB;
    else if (rectA != nullptr) rect = *rectA;
    else GetClientRect(client, &rect);

    auto* frame = new CRiririFrame;
    HWND frameWindow = frame->CreateEx(client, &rect, nullptr);
    if (frameWindow == nullptr) {
        delete frame;  // never bound to a window: nothing else owns it
        g_creating = 0;
        return nullptr;
    }
    HWND view = frame->View();
    if (view == nullptr) {
        DestroyWindow(frameWindow);  // the frame deletes itself with its window
        g_creating = 0;
        return nullptr;
    }
    AddViewToTable(view);
    char title[300];
    if (!noTitle) {
        ++g_untitledCounter;
        std::snprintf(title, sizeof title, "%s%d", GetMessageText(5100), g_untitledCounter);
        SetWindowTextA(frameWindow, title);
    }
    ShowWindow(frameWindow, SW_SHOW);

    PDBINFO* block = GetViewBlock(view);
    if (block != nullptr && block->engineDb != nullptr) {
        DbInfoRecord& info = ScratchInfo();
        std::memset(&info, 0, sizeof info);
        ZUriGetDBInfo(&info, block->engineDb);
        const LocalSettingsSetup& setup = GetLocalSettingsLive().setup;
        if (setup.bPaperOrg) {
            RECT viewClient;
            GetClientRect(view, &viewClient);
            PaperFit fit;
            if (FitPaperToView(viewClient.right, viewClient.bottom, setup.bScTestBtn, info.drawingWidth,
                               info.drawingHeight, &fit)) {
                for (ViewModeInfo* mode : {&block->mode0, &block->mode1, &block->mode2}) {
                    *mode = ViewModeInfo{fit.offsetX, fit.offsetY, fit.scale};
                }
            }
            info.originMode = 1;
        }
        std::snprintf(title, sizeof title, "%s%d", GetMessageText(5100), g_untitledCounter);
        DbcsCopy(info.title, sizeof info.title, title);
        ZUriSetDBInfo(&info, block->engineDb);
    }
    g_creating = 0;
    NotifyToolPanelDrawingChanged();
    // The window became active while it was being made, before it was in the view table: the
    // tool panel's refresh of that activation found no active view and showed empty texts.
    RefreshToolPanelAttributes();
    RefreshToolPanelPaperAndScale();
    return view;
}

HWND MakeEmptyDrawingWindow(HWND mainWindow)
{
    HWND view = CreateRovOdidov(mainWindow, 0, nullptr, nullptr);
    if (view == nullptr) {
        WriteSystemLogText(0, "Error", "これ以上ウィンドウを開けません");
        return nullptr;
    }
    PDBINFO* block = GetViewBlock(view);
    if (block == nullptr || block->engineDb == nullptr) {
        // A window whose drawing the engine could not make shows nothing and holds nothing a
        // plug-in could fill: it goes again, out of the view table as well.
        DiscardNewDrawingWindow(view);
        return nullptr;
    }
    // The new view, whichever view is the active one: a captured view keeps the activation.
    FitViewToPaperOf(view);
    DbInfoRecord& info = ScratchInfo();
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, block->engineDb);
    if (info.originMode != 0) block->mode1 = block->mode2 = block->mode0;
    return view;
}

void DiscardNewDrawingWindow(HWND view)
{
    if (view == nullptr) return;
    // Out of the table first: a dead handle left there would end every walk over the views and
    // take a slot for good.
    RemoveViewFromTable(view);
    if (IsWindow(view)) {
        SetWindowLongPtrA(view, 0, 0);
        HWND frame = GetParent(view);
        if (HWND client = GetMdiClientWnd()) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(frame), 0);
        else DestroyWindow(frame);
    }
    NotifyToolPanelDrawingChanged();
}

int OpenEmptyDrawingWindow(HWND mainWindow)
{
    return MakeEmptyDrawingWindow(mainWindow) != nullptr ? 1 : 0;
}

namespace {

// The kinds of further view: command 4025, and the service commands 1203 and 1213.
enum class FurtherView { Split, VariantA, VariantB };

// The captions of a further view (null when none was made) and of its source: with a file name
// or a title through the drawing's own caption, otherwise the untitled text of the source frame
// with the view numbers.
void CaptionFurtherViews(HWND view, HWND sourceView, const PDBINFO& source, int number)
{
    DbInfoRecord& info = ScratchInfo();
    std::memset(&info, 0, sizeof info);
    ZUriGetDBInfo(&info, source.engineDb);
    if (source.fileName[0] != '\0' || info.title[0] != '\0') {
        if (view != nullptr) UpdateViewTitle(view, source.engineDb, number);
        UpdateViewTitle(sourceView, source.engineDb, source.viewNumber);
        return;
    }
    char caption[300] = {};
    GetWindowTextA(GetParent(sourceView), caption, sizeof caption);
    const char* untitled = GetMessageText(5100);
    const char* at = std::strstr(caption, untitled);
    const int untitledNumber = at ? std::atoi(at + std::strlen(untitled)) : 0;
    char text[300];
    for (HWND target : {view, sourceView}) {
        if (target == nullptr) continue;
        const int shown = target == view ? number : source.viewNumber;
        if (untitledNumber == 0) std::snprintf(text, sizeof text, "%s : %d", untitled, shown);
        else std::snprintf(text, sizeof text, "%s%d : %d", untitled, untitledNumber, shown);
        SetWindowTextA(GetParent(target), text);
    }
}

// The further view shared by command 4025 and the service commands 1203 and 1213: a new window
// on the source view's database (never a copy of its record), captioned, fitted to the paper;
// the new view, or null. Variant B goes on without a new window: the source is captioned, the
// active view fitted and its element count shown.
HWND MakeFurtherView(HWND mainWindow, HWND active, FurtherView kind, HWND* sourceOut)
{
    HWND sourceView = FindViewByFileName(nullptr, active);
    *sourceOut = sourceView;
    PDBINFO* source = GetViewBlock(sourceView);
    if (source == nullptr || source->engineDb == nullptr) return nullptr;

    HWND view = CreateRovOdidov(mainWindow, 1, nullptr, nullptr);
    PDBINFO* block = nullptr;
    if (view != nullptr) {
        auto* frame = static_cast<CRiririFrame*>(WinKit::CWindowImplRoot::FromHandle(GetParent(view)));
        block = GetViewBlock(view);
        if (frame == nullptr || block == nullptr) {
            DiscardNewDrawingWindow(view);
            return nullptr;
        }
        // The new window shares the source's database: its own empty one goes first, so that no
        // database is left without an owner.
        frame->Database().Free();
    } else if (kind != FurtherView::VariantB) {
        return nullptr;
    }
    const int number = source->viewNumber + 1;
    // Variant B captions the new window while its block is still its own: without the source's
    // file name and reference mark.
    if (kind == FurtherView::VariantB) CaptionFurtherViews(view, sourceView, *source, number);
    if (block != nullptr) {
        std::memcpy(block, source, sizeof(PDBINFO));
        block->viewNumber = number;
        block->severalViews = 1;
        source->severalViews = 1;
    }
    if (kind != FurtherView::VariantB) CaptionFurtherViews(view, sourceView, *source, number);
    FitViewToPaper();
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, WM_USER, 5, GetViewElementCount(view));
    return view;
}

}  // namespace

int OpenFurtherDrawingView(HWND mainWindow)
{
    HWND active = GetActiveView();
    if (active == nullptr) return 0;
    RECT frameRect;
    HWND activeFrame = GetParent(active);
    GetWindowRect(activeFrame, &frameRect);
    if (frameRect.right - frameRect.left < 100 || frameRect.bottom - frameRect.top < 100) return 0;
    // The host library learns of the split before the view is made; its answer changes nothing.
    VyLayerSplit(0);
    if (IsViewLocked()) return 0;
    HWND sourceView = nullptr;
    HWND view = MakeFurtherView(mainWindow, active, FurtherView::Split, &sourceView);
    if (view == nullptr) return 0;

    HWND client = GetMdiClientWnd();
    RECT rect = frameRect;
    POINT topLeft = {rect.left, rect.top}, bottomRight = {rect.right, rect.bottom};
    ScreenToClient(client, &topLeft);
    ScreenToClient(client, &bottomRight);
    if (topLeft.y < 0) topLeft.y = 0;
    const int width = bottomRight.x - topLeft.x, height = bottomRight.y - topLeft.y;
    if (width >= height) {
        SetWindowPos(GetParent(sourceView), nullptr, topLeft.x, topLeft.y, width / 2, height, SWP_NOZORDER | SWP_NOCOPYBITS);
        SetWindowPos(GetParent(view), nullptr, topLeft.x + width / 2, topLeft.y, width / 2, height, SWP_NOZORDER | SWP_NOCOPYBITS);
    } else {
        SetWindowPos(GetParent(sourceView), nullptr, topLeft.x, topLeft.y, width, height / 2, SWP_NOZORDER | SWP_NOCOPYBITS);
        SetWindowPos(GetParent(view), nullptr, topLeft.x, topLeft.y + height / 2, width, height / 2, SWP_NOZORDER | SWP_NOCOPYBITS);
    }
    return 1;
}

int OpenFurtherDrawingViewVariant(HWND mainWindow, char variant)
{
    HWND active = GetActiveView();
    if (active == nullptr || IsViewLocked()) return 0;
    HWND sourceView = nullptr;
    HWND view = MakeFurtherView(mainWindow, active, variant == 'B' ? FurtherView::VariantB : FurtherView::VariantA,
                                &sourceView);
    if (view == nullptr) return 0;
    if (variant == 'A') {
        if (PDBINFO* block = GetViewBlock(view)) block->pageLayout = 0;
    }
    return 1;
}
