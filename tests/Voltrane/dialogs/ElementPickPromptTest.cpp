// The element pick's question among several candidates, asked through the program's own
// element-service site in the program's prompt beside the pointer (this test program carries
// the prompt templates) on a real drawing window.
#include "GTest.h"

#include "../../Engine/EngineFixture.h"
#include "../view/DrawingInMainFrame.h"

#include <string>
#include <vector>

#include "DravikDb.h"
#include "ModalScript.h"
#include "OwnWindows.h"
#include "commands/ElementServiceSite.h"
#include "commands/MarkServices.h"
#include "core/LocalSettings.h"
#include "dialogs/YesNoDialogs.h"

namespace {

class ElementPickPrompt : public DrawingInMainFrame {
protected:
    void SetUp() override
    {
        DrawingInMainFrame::SetUp();
        SetElementServiceSite(nullptr);
    }
};

// Answers the pick's prompt with the button of the given id, noting its caption.
ModalScript::Step AnswerPrompt(int button, std::vector<std::string>* captions)
{
    return [button, captions] {
        HWND prompt = FindOwnWindow("#32770", nullptr);
        if (prompt == nullptr || !IsWindowVisible(prompt)) return false;
        char caption[128] = {};
        GetWindowTextA(prompt, caption, sizeof caption);
        captions->push_back(caption);
        SendMessageA(prompt, WM_COMMAND, button, 0);
        return true;
    };
}

// Several elements under the pick: the program asks about each in turn in its prompt beside the
// pointer, captioned with the question of the settings, in the order the settings say; a No goes
// on to the next candidate, a Yes takes it.
TEST_F(ElementPickPrompt, APickAmongSeveralCandidatesAsksInThePromptUntilYes)
{
    std::vector<void*> points;
    for (int i = 0; i < 3; ++i) {
        const ElementRecord point = MakePoint(0.1 * i, 0);
        points.push_back(ZUriAppendElement(&point, block->engineDb));
        ASSERT_NE(points.back(), nullptr);
    }
    const ElementRecord distant = MakePoint(500, 500);
    ASSERT_NE(ZUriAppendElement(&distant, block->engineDb), nullptr);
    ConfigData& config = GetCadSystem().config;
    const std::string savedQuestion = config.YESNOMSG;
    const int savedPrompt = config.YNCMSG;
    const int savedOrder = GetLocalSettingsLive().setup.bElmHit;
    config.YESNOMSG = "この要素ですか";
    config.YNCMSG = 0;

    const struct {
        int forward;
        size_t taken;
    } cases[] = {{0, 0}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forward ? "first to last" : "last to first");
        GetLocalSettingsLive().setup.bElmHit = c.forward;
        std::vector<std::string> captions;
        ModalScript script({AnswerPrompt(kYesNoCanNoButton, &captions), AnswerPrompt(kYesNoCanNoButton, &captions),
                            AnswerPrompt(IDYES, &captions)});
        void* picked = nullptr;
        EXPECT_EQ(script.Run([&] { return static_cast<INT_PTR>(PickElementAtPoint(&picked, 0, 0, 0)); }), 1);
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(picked, points[c.taken]);
        EXPECT_EQ(captions, std::vector<std::string>(3, "この要素ですか"));
    }
    config.YESNOMSG = savedQuestion;
    config.YNCMSG = savedPrompt;
    GetLocalSettingsLive().setup.bElmHit = savedOrder;
}

}  // namespace
