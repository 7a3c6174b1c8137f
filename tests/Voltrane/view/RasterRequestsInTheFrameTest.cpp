// The raster requests of plug-ins (message 2610) as the main frame answers them, on a real
// drawing window: the render of a turned raster into a caller's buffer, and a new picture that
// replaces the one a plug-in may still hold.
#include "../commands/WiredDrawingInMainFrame.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "../commands/AnsweredBoxes.h"

#include "EngineRecords.h"
#include "HostMessages.h"
#include "TestTiff.h"
#include "core/LocalSettings.h"
#include "core/MessageCatalog.h"
#include "view/DrawingWindowCreation.h"
#include "view/RasterGeometry.h"
#include "view/RasterRotation.h"
#include "view/RasterService.h"

namespace {

class RasterInTheFrame : public WiredDrawingInMainFrame {
protected:
    void SetUp() override
    {
        WiredDrawingInMainFrame::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(AllocRasterBuffers(), 1);
        savedBackground = GetLocalSettingsLive().setup.bBkColor;
    }
    void TearDown() override
    {
        GetLocalSettingsLive().setup.bBkColor = savedBackground;
        WiredDrawingInMainFrame::TearDown();
        FreeRasterBuffers();
    }
    static LRESULT Request(RasterRequest& request)
    {
        return SendMessageA(GetMainFrameWnd(), WM_CAD_RASTER, 0, reinterpret_cast<LPARAM>(&request));
    }
    int savedBackground = 0;
};

// A caller's buffer for the turned raster holds (width / 8 + 1) * (height + 1) bytes. The
// picture goes into it in rows of whole 16-bit words as far as they fit, and not one byte goes
// past it: for 17 x 100 pixels the rows need 400 bytes of the 303. Drawn one to one, the
// picture is the source itself, in the buffer as in the bitmap of the work plane.
TEST_F(RasterInTheFrame, ARenderIntoTheCallersBufferWritesNothingPastIt)
{
    GetLocalSettingsLive().setup.bBkColor = 0;  // ink sets bits in both
    const size_t kGuard = 64;
    const struct {
        int32_t width, height;
    } sizes[] = {{17, 100}, {1, 1}, {1, 40}, {7, 9}, {16, 16}, {23, 50}, {40, 3}, {100, 60}};
    for (const auto& size : sizes) {
        const int32_t w = size.width, h = size.height;
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const size_t rowBytes = RasterRowBytes(static_cast<uint32_t>(w));
        std::vector<uint8_t> source(rowBytes * h, 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if ((x * 7 + y * 3) % 5 == 0 || x == w - 1) source[y * rowBytes + x / 8] |= 0x80 >> (x % 8);

        RasterRenderParams params;
        std::memset(&params, 0, sizeof params);
        params.x1 = -(w / 2), params.y1 = -(h / 2);
        params.x2 = params.x1 + w, params.y2 = params.y1 + h;
        params.sourceWidth = w, params.sourceHeight = h;
        params.sourceBits = source.data();
        params.size = 1, params.scaleX = 1, params.scaleY = 1;
        const size_t given = static_cast<size_t>(w / 8 + 1) * (h + 1);
        std::vector<uint8_t> buffer(given + kGuard, 0xA5);
        params.callerBuffer = buffer.data();
        RasterRequest request;
        std::memset(&request, 0, sizeof request);
        request.operation = 14;
        request.data = &params;
        EXPECT_EQ(Request(request), 0) << "the picture went into the caller's buffer";

        size_t past = 0;
        for (size_t i = given; i < buffer.size(); ++i) past += buffer[i] != 0xA5 ? 1 : 0;
        EXPECT_EQ(past, 0u) << "bytes written past the caller's buffer";
        const size_t fits = std::min(given, source.size());
        EXPECT_TRUE(std::equal(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(fits), buffer.begin()))
            << "the rows that fit";
        for (size_t i = fits; i < given; ++i) EXPECT_EQ(buffer[i], 0) << "cleared at " << i;

        params.callerBuffer = nullptr;
        auto bitmap = reinterpret_cast<HBITMAP>(Request(request));
        ASSERT_NE(bitmap, nullptr);
        std::vector<uint8_t> bits(source.size() + 2, 0x5A);
        EXPECT_EQ(GetBitmapBits(bitmap, static_cast<LONG>(source.size()), bits.data()), static_cast<LONG>(source.size()));
        bits.resize(source.size());
        EXPECT_EQ(bits, source) << "the whole picture in the bitmap";
        DeleteObject(bitmap);
    }
}

// Corners as far apart as 32-bit values go, or a corner at the lowest value, make a size no
// plane holds: the render is refused and writes nothing, neither a bitmap of the work plane nor
// a byte of the caller's buffer (whose caller is told with text 7456).
TEST_F(RasterInTheFrame, CornersFarApartAreRefusedAndWriteNothing)
{
    GetLocalSettingsLive().setup.bBkColor = 0;
    const struct {
        const char* name;
        int32_t x1, y1, x2, y2;
    } corners[] = {
        {"from the lowest x to the highest", INT_MIN, 0, INT_MAX, 16},
        {"from the highest x to the lowest", INT_MAX, 0, INT_MIN, 16},
        {"from 0 to the lowest x", 0, 0, INT_MIN, 16},
        {"from the lowest y to the highest", 0, INT_MIN, 16, INT_MAX},
        {"from 0 to the lowest y", 0, 0, 16, INT_MIN},
    };
    std::vector<uint8_t> source(2 * 16, 0xFF);  // 16 x 16, all ink
    for (const auto& c : corners) {
        SCOPED_TRACE(c.name);
        RasterRenderParams params;
        std::memset(&params, 0, sizeof params);
        params.x1 = c.x1, params.y1 = c.y1, params.x2 = c.x2, params.y2 = c.y2;
        params.sourceWidth = 16, params.sourceHeight = 16;
        params.sourceBits = source.data();
        params.size = 1, params.scaleX = 1, params.scaleY = 1;
        RasterRequest request;
        std::memset(&request, 0, sizeof request);
        request.operation = 14;
        request.data = &params;
        EXPECT_EQ(Request(request), 0) << "a bitmap was made of the work plane";

        std::vector<uint8_t> buffer(4096, 0xA5);
        params.callerBuffer = buffer.data();
        std::vector<ShownBox> shown;
        ModalScript script({AnswerBox("Error!", &shown)});
        EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(Request(request)); }), 0);
        ASSERT_EQ(shown.size(), 1u) << "the caller was not told";
        EXPECT_EQ(shown[0].text, GetMessageText(7456));
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xA5), static_cast<std::ptrdiff_t>(buffer.size()))
            << "bytes of the caller's buffer were written";
    }
}

// A new picture replaces the drawing's attachment and leaves the old one whole: a plug-in may
// still hold its address (operation 7 gives it at +58) and a raster command its display bitmap.
// Bytes that are no picture leave the picture attached before. Once its drawing is closed, the
// old picture goes with the next new picture or, at the latest, when the program ends.
TEST_F(RasterInTheFrame, ANewPictureLeavesTheOldOneWholeUntilItsDrawingCloses)
{
    auto attach = [&](const std::vector<unsigned char>& bytes) {
        RasterRequest request;
        std::memset(&request, 0, sizeof request);
        request.operation = 1;
        request.data = const_cast<unsigned char*>(bytes.data());
        request.dataLength = static_cast<int32_t>(bytes.size());
        return Request(request);
    };
    auto placement = [&](HWND view) -> RasterAttachment* {
        unsigned char out[64];
        std::memset(out, 0, sizeof out);
        RasterRequest request;
        std::memset(&request, 0, sizeof request);
        request.operation = 7;
        request.view = view;
        request.point2 = out;
        if (Request(request) != 1) return nullptr;
        RasterAttachment* attachment = nullptr;
        std::memcpy(&attachment, out + 58, 4);
        return attachment;
    };
    // The user closes a drawing that is saved, so without a question.
    auto close = [](HWND view) {
        GetViewBlock(view)->modified = 0;
        SendMessageA(GetParent(view), WM_CLOSE, 0, 0);
        return !IsWindow(view) && FindViewSlot(view) < 0;
    };

    const std::vector<unsigned char> first = MakeTiff(64, 8, 200, 1, 2, 8);
    ASSERT_EQ(attach(first), 1);
    RasterAttachment* old = placement(window);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(old->bits, nullptr);
    HBITMAP shown = CreateBitmap(8, 8, 1, 1, nullptr);
    ASSERT_NE(shown, nullptr);
    old->displayBitmap = shown;  // as a raster command keeps it
    const auto* oldBits = static_cast<const uint8_t*>(old->bits);
    const std::vector<uint8_t> bitsBefore(oldBits, oldBits + RasterRowBytes(64) * 8);

    const std::vector<unsigned char> second = MakeTiff(32, 4, 100, 1, 2, 0);
    ASSERT_EQ(attach(second), 1);
    RasterAttachment* now = placement(window);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->bitmapWidth, 32u);
    EXPECT_EQ(GetObjectType(shown), static_cast<DWORD>(OBJ_BITMAP)) << "the raster command's bitmap stays";
    EXPECT_EQ(old->displayBitmap, shown);
    EXPECT_EQ(old->bitmapWidth, 64u);
    EXPECT_EQ(old->bitmapHeight, 8u);
    ASSERT_EQ(old->bits, oldBits);
    EXPECT_EQ(std::vector<uint8_t>(oldBits, oldBits + bitsBefore.size()), bitsBefore);
    ASSERT_NE(old->tiffCopy, nullptr);
    const auto* copy = static_cast<const unsigned char*>(old->tiffCopy);
    EXPECT_EQ(std::vector<unsigned char>(copy, copy + first.size()), first);

    const std::vector<unsigned char> junk = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    EXPECT_EQ(attach(junk), 0);
    EXPECT_EQ(placement(window), now) << "the picture attached before stays";
    EXPECT_EQ(now->bitmapWidth, 32u);
    EXPECT_EQ(now->bitmapHeight, 4u);
    EXPECT_NE(now->bits, nullptr);
    EXPECT_EQ(ReleaseRetiredRasterAttachments(), 0) << "its drawing is open";
    EXPECT_EQ(GetObjectType(shown), static_cast<DWORD>(OBJ_BITMAP));

    // A second drawing; the first one closes, and a picture for the second releases its old one.
    HWND otherView = CreateRovOdidov(GetMainFrameWnd(), 0, nullptr, nullptr);
    ASSERT_NE(otherView, nullptr);
    ASSERT_TRUE(close(window));
    ASSERT_EQ(GetActiveView(), otherView);
    ASSERT_EQ(attach(first), 1);
    EXPECT_EQ(GetObjectType(shown), 0u) << "released after its drawing closed";

    // The second drawing's old picture is released at the end of the program.
    RasterAttachment* otherOld = placement(otherView);
    ASSERT_NE(otherOld, nullptr);
    HBITMAP otherShown = CreateBitmap(8, 8, 1, 1, nullptr);
    otherOld->displayBitmap = otherShown;
    ASSERT_EQ(attach(second), 1);
    ASSERT_TRUE(close(otherView));
    EXPECT_EQ(GetObjectType(otherShown), static_cast<DWORD>(OBJ_BITMAP));
    FreeRasterBuffers();  // as the program ends
    EXPECT_EQ(GetObjectType(otherShown), 0u) << "released at the end";
    EXPECT_EQ(ReleaseRetiredRasterAttachments(), 0) << "released once";
}

}  // namespace
