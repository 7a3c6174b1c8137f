// The start-up registration of the kit's classes: the order, and that a failure stops nothing.
#include "GTest.h"

#include <string>
#include <vector>

#include "mainframe/ControlClassRegistration.h"

namespace {

// Holds the name of each registration step in the order RegisterControlClasses calls it; each pass
// of the loop below clears it first, so every pass compares a full sequence.
std::vector<std::string> g_calls;
// The step whose name equals this string returns 0, its failure value; every other step returns 1.
std::string g_failing;

// Each instantiation is a separate function bound to one name array, so a plain function pointer
// can stand in for one step and still report which step ran.
template <const char* Name>
int Record(HINSTANCE)
{
    g_calls.push_back(Name);
    return g_failing == Name ? 0 : 1;
}

constexpr char kButtons[] = "buttons";
constexpr char kPanels[] = "panels";
constexpr char kLayer[] = "layer";
constexpr char kColor[] = "color";
constexpr char kLineType[] = "linetype";
constexpr char kPoint[] = "point";
constexpr char kWidth[] = "width";
constexpr char kStart[] = "start";
constexpr char kEnd[] = "end";
constexpr char kPopup[] = "popup";

TEST(ControlRegistrationTest, OrderAndAFailingStepThatStopsNothing)
{
    // A copy of the real table is taken before its entries are replaced, so the assignment at the
    // end puts the program's own registration functions back for later tests.
    ControlClassRegistrations saved = GetControlClassRegistrations();
    ControlClassRegistrations& r = GetControlClassRegistrations();
    r.kitButtons = Record<kButtons>;
    r.panelClasses = Record<kPanels>;
    r.layerPicker = Record<kLayer>;
    r.colorPicker = Record<kColor>;
    r.lineTypePicker = Record<kLineType>;
    r.pointMarkPicker = Record<kPoint>;
    r.lineWidthPicker = Record<kWidth>;
    r.startMarkPicker = Record<kStart>;
    r.endMarkPicker = Record<kEnd>;
    r.rightMenuPopup = Record<kPopup>;
    const std::vector<std::string> order = {kButtons, kPanels, kLayer,  kColor, kLineType,
                                            kPoint,   kWidth,  kStart, kEnd,   kPopup};
    // No failure, then a failure in the first, a middle and the last step: every pass must still
    // call all ten steps in the same order.
    for (const char* failing : {"", kButtons, kColor, kPopup}) {
        g_calls.clear();
        g_failing = failing;
        RegisterControlClasses(GetModuleHandleA(nullptr));
        EXPECT_EQ(g_calls, order) << "failing: " << failing;
    }
    r = saved;
}

TEST(ControlRegistrationTest, TheProgramRegistersEveryKitClassForAnyModule)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterControlClasses(instance);
    const char* global[] = {"PPush", "NPush", "NPush2", "NPush3", "SCBTN", "NPushCmdMenu", "cmdcolorclass",
                            "cmdcolorclass2", "cmdltermsclass", "cmdltermeclass", "cmdltypeclass", "cmdlwidclass",
                            "cmdlayerclass", "cmdpointclass"};
    for (const char* name : global) {
        WNDCLASSA info;
        // A global class is found through any module instance, here none.
        ASSERT_TRUE(GetClassInfoA(nullptr, name, &info) || GetClassInfoA(instance, name, &info)) << name;
        // CS_GLOBALCLASS is what lets the lookup above succeed without this module's instance.
        EXPECT_NE(info.style & CS_GLOBALCLASS, 0u) << name;
    }
    // Unregistering removes the kit's classes for this instance, but the drop-down class
    // registered with them stays.
    UnregisterControlClasses(instance);
    WNDCLASSA info;
    EXPECT_FALSE(GetClassInfoA(instance, "cmdpointclass", &info));
    EXPECT_FALSE(GetClassInfoA(instance, "NPush", &info));
    EXPECT_TRUE(GetClassInfoA(instance, "vycolorwndclass", &info));  // drop-downs stay
}

}  // namespace
