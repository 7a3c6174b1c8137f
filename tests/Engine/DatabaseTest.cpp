#include "GTest.h"

#include "EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrawingColours.h"

TEST(Database, LifeOfARecord)
{
    EngineDbRecord record{};
    EXPECT_EQ(0, ZUriDeleteDB(&record));
    EXPECT_EQ(0, ZUriCreateDB(nullptr));
    ASSERT_EQ(1, QmCreateMemPools(&record));
    ASSERT_EQ(1, ZUriCreateDB(&record));
    EXPECT_NE(nullptr, record.info);
    EXPECT_EQ(0, ZUriGetElmNum(&record));

    // A copy of the record (a second view of the drawing) reaches the same database.
    ElementRecord line = MakeLine(0, 0, 1, 1);
    ZUriAppendElement(&line, &record);
    EngineDbRecord copy;
    std::memcpy(&copy, &record, sizeof copy);
    EXPECT_EQ(1, ZUriGetElmNum(&copy));

    // The preview bitmap word is the owner's: the engine leaves it alone.
    record.preview = reinterpret_cast<HBITMAP>(0x1234);
    EXPECT_EQ(1, ZUriDeleteDB(&record));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(0x1234), record.preview);
    EXPECT_EQ(nullptr, record.info);
    EXPECT_EQ(nullptr, record.firstElement);
    // Neither the record nor its stale copy reaches anything now.
    EXPECT_EQ(-1, ZUriGetElmNum(&record));
    EXPECT_EQ(-1, ZUriGetElmNum(&copy));
    EXPECT_EQ(0, ZUriDeleteDB(&copy));
    EXPECT_EQ(nullptr, ZUriAppendElement(&line, &copy));

    // Zeroed again, the record makes a fresh database; the stale copy stays refused.
    std::memset(&record, 0, sizeof record);
    ASSERT_EQ(1, ZUriCreateDB(&record));
    EXPECT_EQ(0, ZUriGetElmNum(&record));
    EXPECT_EQ(-1, ZUriGetElmNum(&copy));
    EXPECT_EQ(1, ZUriDeleteDB(&record));
}

TEST(Database, TheElementMemoryOfADeletedDatabaseServesTheNextUntilItIsCleared)
{
    auto fill = [](EngineDbRecord* record, int count, std::vector<void*>* handles) {
        for (int i = 0; i < count; ++i) {
            ElementRecord line = MakeLine(i, 0, i + 1, 1);
            handles->push_back(ZUriAppendElement(&line, record));
        }
    };
    ZUriClearDustMemory();
    EngineDbRecord first{};
    ASSERT_EQ(1, ZUriCreateDB(&first));
    std::vector<void*> before;
    fill(&first, 1000, &before);
    ASSERT_EQ(1, ZUriDeleteDB(&first));

    EngineDbRecord second{};
    ASSERT_EQ(1, ZUriCreateDB(&second));
    std::vector<void*> after;
    fill(&second, 1000, &after);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    // The reused memory holds the new elements only: each is read back as itself.
    ElementRecord out;
    for (void* handle : after) {
        ASSERT_NE(nullptr, ZUriReadElement(handle, 0, &out, &second));
        EXPECT_EQ(kElementLine, out.type);
    }
    EXPECT_EQ(1000, ZUriGetElmNum(&second));
    EXPECT_EQ(1, ZUriDeleteDB(&second));
    EXPECT_EQ(1, ZUriClearDustMemory());
    // Once cleared, nothing of it is taken for a handle.
    for (void* handle : {after.front(), after.back()}) EXPECT_EQ(0, ZUriGetTag(handle, 210));
}

TEST(Database, CheckModeAndMaximumCoordinate)
{
    TestDb t;
    int previousMode = ZUriSetElementCheckMode(1);
    LineRecord typed = Typed<LineRecord>(MakeLine(0, 0, 1, 1));
    typed.y2 = INFINITY;
    ElementRecord infinite = AsRecord(typed);
    EXPECT_EQ(nullptr, ZUriAppendElement(&infinite, t.db()));

    ZUriSetMaxCoord(1, 1000.0);
    ElementRecord farAway = MakeLine(0, 0, 5000, 0), near1 = MakeLine(0, 0, 999, 0);
    EXPECT_EQ(nullptr, ZUriAppendElement(&farAway, t.db()));
    EXPECT_NE(nullptr, ZUriAppendElement(&near1, t.db()));
    ZUriSetMaxCoord(0, 1.0e100);
    EXPECT_NE(nullptr, ZUriAppendElement(&farAway, t.db()));

    // Mode 0 stores records unchecked apart from their page and layer.
    ZUriSetElementCheckMode(0);
    EXPECT_NE(nullptr, ZUriAppendElement(&infinite, t.db()));
    ElementRecord badLayer = MakeLine(0, 0, 1, 1, 2000);
    EXPECT_EQ(nullptr, ZUriAppendElement(&badLayer, t.db()));
    ZUriSetElementCheckMode(previousMode);

    EXPECT_EQ(1, ZUriSetSettingsDataInt("iVectFontWidth", 1));
    EXPECT_EQ(0, ZUriSetSettingsDataInt(nullptr, 1));
    int previous = QmSetHighlightColor(7);
    EXPECT_EQ(7, QmSetHighlightColor(previous));
    // A colour outside 1..256 leaves the highlight colour as it was.
    QmSetHighlightColor(999);
    EXPECT_EQ(previous, QmSetHighlightColor(previous));
}

TEST(Database, NewDrawingsAndTheDefaultsHoldTheProgramsPalette)
{
    const struct {
        int number;
        COLORREF colour;
    } cases[] = {
        {1, RGB(0, 0, 255)},   {2, RGB(255, 0, 0)},     {3, RGB(255, 0, 255)},   {4, RGB(0, 255, 0)},
        {5, RGB(0, 255, 255)}, {6, RGB(255, 255, 0)},   {7, RGB(255, 255, 255)}, {16, RGB(0, 0, 0)},
        {17, RGB(0xC0, 0, 0x80)}, {256, RGB(255, 255, 255)},
    };
    TestDb t;
    const auto* drawing = static_cast<const DbInfoBlock*>(ZUriGetDbInfoPtr(0, t.db()));
    ASSERT_NE(drawing, nullptr);
    std::vector<ColourRecord> defaults(kColourCount);
    ASSERT_EQ(1, ZuriStyleGet(defaults.data(), nullptr, nullptr));
    auto rgb = [](const ColourRecord& c) { return RGB(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF); };
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour, rgb(drawing->colours[c.number])) << "colour " << c.number << " of a new drawing";
        EXPECT_EQ(c.colour, rgb(defaults[c.number])) << "default colour " << c.number;
    }
    for (int n = 1; n < kColourCount; ++n) EXPECT_EQ(DefaultPaletteColour(n), rgb(drawing->colours[n])) << n;
    EXPECT_EQ(RGB(0, 0, 0), rgb(drawing->colours[0]));  // the background until a view writes its own
}
