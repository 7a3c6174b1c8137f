/*
 * Renders one-bit raster pictures turned and scaled, using a work plane sized from the screen.
 * AllocRasterBuffers must reserve that plane (and two scratch blocks) before RenderRasterRotated
 * can draw into it; FreeRasterBuffers releases them at exit. RenderRasterRotated samples the
 * source bits into either the work plane, which it wraps as a monochrome HBITMAP, or a caller's
 * buffer. DrawRasterAttachment works out where the drawing's picture falls in a view, fills the
 * render record, and blits the result with colours chosen from the background setting.
 * RotateRasterAttachment asks a dialog for a turn, and ApplyRasterTurn rewrites the attachment's
 * bits and sizes in place.
 */
#include "view/RasterRotation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EngineRecords.h"
#include "MemoryProbe.h"
#include "core/CadSystem.h"
#include "core/ConfigData.h"
#include "core/LocalSettings.h"
#include "core/MessageCatalog.h"
#include "core/SystemLog.h"
#include "view/RasterGeometry.h"
#include "view/RasterService.h"
#include "view/ViewCoordinates.h"
#include "view/ViewTable.h"

namespace {

// One shared set of blocks for the run: cx and cy are the screen extent plus 10, and planeSize is
// recorded only when plane is reserved.
struct WorkBuffers {
    int cx = 0, cy = 0;
    uint8_t* plane = nullptr;
    size_t planeSize = 0;
    uint8_t* columns = nullptr;
    uint8_t* rows = nullptr;
};

// A function-local static, created on first use; every function in this file works on this one
// instance.
WorkBuffers& Buffers()
{
    static WorkBuffers buffers;
    return buffers;
}

// Committed read-write pages, which VirtualAlloc zero-fills; null when the reservation fails.
uint8_t* Reserve(size_t size)
{
    return static_cast<uint8_t*>(::VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
}

// The pointer is cleared through the reference, so releasing twice does nothing and
// AllocRasterBuffers can reserve the block again.
void Release(uint8_t*& block)
{
    if (block) ::VirtualFree(block, 0, MEM_RELEASE);
    block = nullptr;
}

// Larger sources than this many pixels a side are no picture a plug-in could hold.
const long kMaxSourcePixels = 100000;

// A size of no more than times the screen extent each way; a negative one is none at all.
bool FitsRasterExtent(int64_t width, int64_t height, int64_t times, int cx, int cy)
{
    // times is 50 for a caller's buffer and 1 for the work plane. With cx = 1930, a width of 96500
    // fits at 50 times but 96501 does not.
    return width >= 0 && height >= 0 && width <= times * cx && height <= times * cy;
}

// One byte per 8 pixels plus a spare byte, for height + 1 rows: width 20, height 10 gives (2 + 1)
// * 11 = 33 bytes.
size_t PlaneSize(int width, int height) { return static_cast<size_t>(width / 8 + 1) * (height + 1); }

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& frequency)
{
    LARGE_INTEGER end;
    ::QueryPerformanceCounter(&end);
    // A zero frequency yields 0 seconds, so the log line never divides by zero.
    return frequency.QuadPart ? static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart : 0.0;
}

// Set by the dialog procedure and read by RotateRasterAttachment once DialogBoxParamA returns;
// reset to 0 before each dialog.
int g_rotationChoice = 0;

// IDCANCEL (2) stores 0, which ApplyRasterTurn treats as nothing to do. The three turn buttons
// store their turn and close the dialog. Other commands are left to the default handling.
INT_PTR CALLBACK RotationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case 2: g_rotationChoice = 0; break;
    case 1000: g_rotationChoice = kRasterTurnRight; break;
    case 1001: g_rotationChoice = kRasterTurnLeft; break;
    case 1002: g_rotationChoice = kRasterTurnHalf; break;
    default: return FALSE;
    }
    ::EndDialog(dialog, 1);
    return TRUE;
}

}  // namespace

size_t RasterWorkPlaneSize(int cx, int cy)
{
    // Whichever is larger: the plane size plus one byte, or word-aligned rows for the whole
    // extent, because CreateBitmap reads word-aligned rows. Example with width 7 and height 10,
    // assuming two-byte rows: the plane size gives 1 * 11 + 1 = 12 bytes, word rows give 2 * 10 =
    // 20, so 20 is reserved.
    return std::max(PlaneSize(cx, cy) + 1, static_cast<size_t>(RasterRowBytes(static_cast<uint32_t>(cx))) * cy);
}

bool IsRasterInkClearedBits()
{
    // Background settings 1 and 2 count as light. There, ink is drawn by clearing bits in a plane
    // filled with ones.
    const int background = GetLocalSettingsLive().setup.bBkColor;
    return background == 1 || background == 2;
}

int AllocRasterBuffers()
{
    WorkBuffers& b = Buffers();
    // Ten spare pixels each way beyond the screen metrics.
    b.cx = ::GetSystemMetrics(SM_CXSCREEN) + 10;
    b.cy = ::GetSystemMetrics(SM_CYSCREEN) + 10;
    const char* const failures[] = {"01 ラスターのメモリが確保できません", "02 ラスターのメモリが確保できません",
                                    "03 ラスターのメモリが確保できません"};
    uint8_t** blocks[] = {&b.plane, &b.columns, &b.rows};
    // The column and row blocks are 200 bytes per screen pixel plus 4.
    const size_t sizes[] = {RasterWorkPlaneSize(b.cx, b.cy), static_cast<size_t>(b.cx) * 200 + 4,
                            static_cast<size_t>(b.cy) * 200 + 4};
    // Blocks already held are kept, so a repeated call only reserves what is missing. The first
    // failure logs that block's numbered message and returns 0, and blocks reserved earlier stay
    // reserved.
    for (int i = 0; i < 3; ++i) {
        if (*blocks[i]) continue;
        *blocks[i] = Reserve(sizes[i]);
        if (!*blocks[i]) {
            WriteSystemLogText(0, "Error", failures[i]);
            return 0;
        }
        if (i == 0) b.planeSize = sizes[0];
    }
    return 1;
}

int FreeRasterBuffers()
{
    // The pictures newer ones replaced are raster memory of the run too; at exit no drawing
    // holds them any more.
    ReleaseRetiredRasterAttachments();
    WorkBuffers& b = Buffers();
    // The plane size is cleared together with the plane, so the two stay consistent.
    Release(b.plane);
    b.planeSize = 0;
    Release(b.columns);
    Release(b.rows);
    return 1;
}

HBITMAP RenderRasterRotated(const RasterRenderParams* params)
{
    if (!params) return nullptr;
    LARGE_INTEGER frequency = {}, start = {};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    // Everything below reads this copy of the record, not the caller's memory.
    const RasterRenderParams p = *params;
    const WorkBuffers& b = Buffers();
    // The corners are any 32-bit values: their distance needs 64 bits, and the size is checked
    // before anything of the caller's is touched.
    const int64_t width64 = std::llabs(static_cast<int64_t>(p.x2) - p.x1);
    const int64_t height64 = std::llabs(static_cast<int64_t>(p.y2) - p.y1);
    const bool callerPlane = p.callerBuffer != nullptr;
    // A caller's buffer may span up to 50 screens each way, and a refusal is reported in a message
    // box. The work plane allows one screen extent and fails without a message.
    if (callerPlane) {
        if (!FitsRasterExtent(width64, height64, 50, b.cx, b.cy)) {
            ::MessageBoxA(GetMainFrameWnd(), GetMessageText(7456), "Error!", MB_OK);
            return nullptr;
        }
    } else if (!b.plane || !FitsRasterExtent(width64, height64, 1, b.cx, b.cy)) {
        return nullptr;
    }
    // After the extent check, both values fit a long.
    const long width = static_cast<long>(width64), height = static_cast<long>(height64);
    const long rowBytes = static_cast<long>(RasterRowBytes(static_cast<uint32_t>(width)));
    const long srcW = p.sourceWidth, srcH = p.sourceHeight;
    // The source's pixel counts come from the caller: its bits must really hold that many rows.
    const bool sourceGiven = p.sourceBits && srcW > 0 && srcH > 0;
    if (sourceGiven && (srcW > kMaxSourcePixels || srcH > kMaxSourcePixels ||
                        ::IsBadReadMemory(p.sourceBits, static_cast<size_t>(RasterRowBytes(srcW)) * srcH)))
        return nullptr;
    uint8_t* plane = callerPlane ? p.callerBuffer : b.plane;
    // Only the work plane follows the light background. A caller's buffer always gets ink as set
    // bits on zeros.
    const bool light = !callerPlane && IsRasterInkClearedBits();
    // A caller's buffer is (width / 8 + 1) * (height + 1) bytes and no more: for some widths the
    // rows of whole words need more than that, and the rows beyond it are left out.
    const size_t planeBytes = callerPlane ? PlaneSize(width, height) : b.planeSize;
    // Every destination pixel starts as background, and only pixels where ink is found are changed
    // afterwards.
    std::memset(plane, light ? 0xFF : 0x00, planeBytes);

    // Zero scales would divide by zero, so then the plane stays blank, as it does for a non-finite
    // size or angle.
    const bool sourceUsable = sourceGiven && p.scaleX != 0 && p.scaleY != 0 && std::isfinite(p.size) &&
                              std::isfinite(p.angle);
    if (sourceUsable) {
        const long srcRow = static_cast<long>(RasterRowBytes(static_cast<uint32_t>(srcW)));
        // Source pixels per destination pixel. DrawRasterAttachment passes size 2000 and scaleX
        // 500, giving fx = 4, so each destination pixel tests 4 source columns.
        const double fx = p.size / p.scaleX, fy = p.size / p.scaleY;
        const long columns = std::max(1L, std::min(32L, static_cast<long>(std::trunc(fx))));
        const long extraRows = std::max(0L, static_cast<long>(std::trunc(fy)));
        // The setting is read, never written back.
        int split = GetCadSystem().config.RASTRSPLIT;
        // Zero, negative and 1 all mean a single row sample.
        if (split < 2) split = 1;
        const double c = std::cos(p.angle), s = std::sin(p.angle);
        // Rows whose first byte would lie beyond planeBytes are never visited, which cuts a
        // caller's buffer to the rows it holds.
        for (long r = 0; r < height && static_cast<size_t>(r) * rowBytes < planeBytes; ++r) {
            for (long col = 0; col < width; ++col) {
                // The destination pixel's position relative to the offset point. It is turned by
                // the angle and scaled, and the source centre is then added.
                const double X = static_cast<double>(p.x1) - p.offsetX + col;
                const double Y = static_cast<double>(p.y1) - p.offsetY + r;
                const double u = std::trunc((X * c - Y * s) * fx), v = std::trunc((X * s + Y * c) * fy);
                // Values this large are skipped before being converted to long.
                if (!std::isfinite(u) || !std::isfinite(v) || std::fabs(u) > 1e9 || std::fabs(v) > 1e9) continue;
                const long sx = srcW / 2 + static_cast<long>(u), sy = srcH / 2 + static_cast<long>(v);
                if (sx < 0 || sy < 0 || sx >= srcW || sy >= srcH) continue;
                // The block under the mask: up to 24 bits from the column's byte, inside the row.
                const long lastColumn = std::min({sx + columns, srcW, (sx / 8) * 8 + 24});
                // With a light background every row of the block is tested (step 1). Otherwise
                // about split rows are tested. Example: extraRows 9, split 3: rowsToTest = 9, step
                // = 8 / 3 + 1 = 3, so rows k = 0, 3 and 6 are tested.
                long rowsToTest = light ? std::min(extraRows + 1, srcH - sy) : std::max(1L, std::min(extraRows, srcH - sy));
                const long step = light ? 1 : (rowsToTest - 1) / split + 1;
                bool ink = false;
                for (long k = 0; k < rowsToTest && !ink; k += step) {
                    const uint8_t* row = p.sourceBits + (sy + k) * srcRow;
                    for (long x = sx; x < lastColumn; ++x) {
                        if ((row[x / 8] >> (7 - x % 8)) & 1) {
                            ink = true;
                            break;
                        }
                    }
                }
                // The destination byte uses word-aligned rowBytes, the layout CreateBitmap
                // expects, and it is skipped if it lies past the cleared area.
                const size_t at = static_cast<size_t>(r) * rowBytes + col / 8;
                if (!ink || at >= planeBytes) continue;
                uint8_t& byte = plane[at];
                // Most significant bit first: column 0 is 0x80, column 9 is 0x40 of the second
                // byte.
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (col % 8));
                byte = light ? static_cast<uint8_t>(byte & ~bit) : static_cast<uint8_t>(byte | bit);
            }
        }
    }
    // A caller's buffer keeps the picture and no bitmap is made. A zero width or height also gives
    // null.
    HBITMAP bitmap = callerPlane || width == 0 || height == 0
                         ? nullptr
                         : ::CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 1, plane);
    WriteSystemLog(2, "Bmp Rotation", "処理時間 %lf(sec)", Seconds(start, frequency));
    return bitmap;
}

int ApplyRasterTurn(RasterAttachment* a, int turn)
{
    if (!a || !a->bits) return 0;
    // Turn 0 is the dialog's cancel: success with nothing changed.
    if (turn == 0) return 1;
    const uint32_t w = a->bitmapWidth, h = a->bitmapHeight;
    HGLOBAL handle = ::GlobalHandle(a->bits);
    // A block from NewLockedBlock has a global handle, so its real size is known; otherwise the
    // size is computed from the rows.
    const size_t blockSize = handle ? ::GlobalSize(handle) : static_cast<size_t>(RasterRowBytes(w)) * h;
    std::vector<uint8_t> turned;
    uint32_t nw = 0, nh = 0;
    // If the turn fails, or the vector cannot grow, 0 is returned and the attachment is left
    // untouched.
    try {
        if (!RotateRasterBits(static_cast<const uint8_t*>(a->bits), blockSize, w, h, turn, &turned, &nw, &nh))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // A result that fits the old block is copied over it. Otherwise the old block is freed only
    // once the larger one has been obtained.
    if (turned.size() > blockSize) {
        void* larger = NewLockedBlock(turned.size());
        if (!larger) return 0;
        if (handle) {
            ::GlobalUnlock(handle);
            ::GlobalFree(handle);
        }
        a->bits = larger;
    }
    std::memcpy(a->bits, turned.data(), turned.size());
    a->bitmapWidth = nw;
    a->bitmapHeight = nh;
    // A half turn keeps the picture's width and height.
    if (turn != kRasterTurnHalf) {
        // The picture keeps its top-left corner: it stays where it was placed.
        std::swap(a->widthMm, a->heightMm);
        std::swap(a->factorX, a->factorY);
    }
    return 1;
}

int RotateRasterAttachment(HWND owner)
{
    HWND view = GetActiveView();
    void* db = GetViewDb(view);
    auto* a = db ? static_cast<RasterAttachment*>(static_cast<EngineDbRecord*>(db)->rasterAttachment) : nullptr;
    // With no picture the user is told, and 1 is still returned.
    if (!a || !a->bits) {
        ::MessageBoxA(owner, GetMessageText(7227), "Error!", MB_OK);
        return 1;
    }
    // Cleared first, so a dialog that ends without a button press turns nothing.
    g_rotationChoice = 0;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(GetMainFrameWnd(), GWLP_HINSTANCE));
    ::DialogBoxParamA(instance, "ROTDIALOG", owner, RotationDialogProc, 0);
    // Loaded once and kept for later calls.
    static HCURSOR wait = ::LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR previous = ::SetCursor(wait);
    LARGE_INTEGER frequency = {}, start = {};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    int result = 1;
    // Choice 0 succeeds without change, so a cancel still ends in a redraw.
    if (!ApplyRasterTurn(a, g_rotationChoice)) {
        WriteSystemLogText(0, "Error", "ラスター回転処理で、メモリが確保できません");
        ::MessageBoxA(owner, GetMessageText(7456), "Error!", MB_OK);
        result = 0;
    }
    WriteSystemLog(2, "Ras Rotation", "処理時間 %lf(sec)", Seconds(start, frequency));
    ::SetCursor(previous);
    ::InvalidateRect(view, nullptr, TRUE);
    ::UpdateWindow(view);
    return result;
}

int DrawRasterAttachment(HDC dc, const DrawParamBlock& block, void* db)
{
    auto* a = db ? static_cast<RasterAttachment*>(static_cast<EngineDbRecord*>(db)->rasterAttachment) : nullptr;
    if (!dc || !a || !a->bits || a->bitmapWidth == 0 || a->bitmapHeight == 0) return 0;
    const double s = GetDrawingScale(db);
    // The picture's size and the world origin in the view's pixels.
    const double width = std::fabs(block.scale * a->factorX * a->widthMm / s);
    const double height = std::fabs(block.scale * a->factorY * a->heightMm / s);
    // The world origin in view pixels, which is where the picture's centre goes; the y offset is
    // subtracted because view rows grow downward.
    const double centreX = block.centreX + block.scale * block.offsetX;
    const double centreY = block.centreY - block.scale * block.offsetY;
    // The negated comparisons also reject NaN, since every comparison with NaN is false.
    if (!(width >= 1 && height >= 1 && width < 1e9 && height < 1e9) || !(std::fabs(centreX) < 1e9) ||
        !(std::fabs(centreY) < 1e9))
        return 0;
    // Clipped to the target rectangle. Example: centreX 400, width 300, target 0 to 640: x1 = 250,
    // x2 = 550.
    const long x1 = std::max<long>(block.targetRect[0], static_cast<long>(std::floor(centreX - width / 2)));
    const long x2 = std::min<long>(block.targetRect[2], static_cast<long>(std::ceil(centreX + width / 2)));
    const long y1 = std::max<long>(block.targetRect[1], static_cast<long>(std::floor(centreY - height / 2)));
    const long y2 = std::min<long>(block.targetRect[3], static_cast<long>(std::ceil(centreY + height / 2)));
    if (x2 <= x1 || y2 <= y1) return 0;
    RasterRenderParams p;
    // The angle stays 0 and callerBuffer null, so this path only scales, into the work plane.
    std::memset(&p, 0, sizeof p);
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    // The rounded centre is subtracted from each pixel, so sampling is relative to the picture's
    // middle.
    p.offsetX = static_cast<int32_t>(std::lround(centreX));
    p.offsetY = static_cast<int32_t>(std::lround(centreY));
    p.sourceWidth = static_cast<int32_t>(a->bitmapWidth);
    p.sourceHeight = static_cast<int32_t>(a->bitmapHeight);
    p.sourceBits = static_cast<const uint8_t*>(a->bits);
    // Source pixels per view pixel: size / scale across, size / scale down.
    p.size = a->bitmapWidth;
    p.scaleX = width;
    // This makes size / scaleY equal bitmapHeight / height. Example: a 2000 x 1000 picture drawn
    // 500 x 250: scaleY = 250 * 2000 / 1000 = 500, so fy = 4, the same as fx.
    p.scaleY = height * a->bitmapWidth / a->bitmapHeight;
    HBITMAP picture = RenderRasterRotated(&p);
    if (!picture) return 0;
    HDC memory = ::CreateCompatibleDC(dc);
    if (!memory) {
        ::DeleteObject(picture);
        return 0;
    }
    HGDIOBJ old = ::SelectObject(memory, picture);
    // Copied into colour, a one-bit picture's 0 bits take the text colour and its 1 bits the
    // background colour.
    const COLORREF background = static_cast<COLORREF>(block.backgroundRgb) & 0xFFFFFF;
    const bool light = IsRasterInkClearedBits();
    // With a light background, ink is the 0 bits, and the text colour makes them black. Otherwise
    // ink is the 1 bits, and the background colour makes them white while 0 bits take the view
    // background.
    const COLORREF ink = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const COLORREF oldText = ::SetTextColor(dc, light ? ink : background);
    const COLORREF oldBack = ::SetBkColor(dc, light ? background : ink);
    ::BitBlt(dc, x1, y1, x2 - x1, y2 - y1, memory, 0, 0, SRCCOPY);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
    return 1;
}
