/*
 * Checks the text that LevelTitle writes into its label: the text before, a blank, the number of
 * completed levels plus one, a blank and the text after. The fixture builds a canvas, a panel, the
 * title and its label, and activates the panel last. One test goes through combinations of texts
 * and numbers, each in a fresh world. The other changes the stored level under a living panel and
 * checks that the label follows only when the panel is shown.
 */
#include "game/ui/LevelTitle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelManager.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"
#include "game/phases/main/Panel.h"

namespace {

using Orlath::UI::Elements::LevelTitle;
using Orlath::UI::Main::Panel;

class LevelTitleTest : public flow_test::FlowTest {
protected:
    // A panel with a title two levels below it, the label on the lower one.
    void Make(const std::string& before, const std::string& after, int completedLevels) {
        prefs().SetInt(LevelManager::PREFS_KEY_LEVEL_ID, completedLevels);
        Create<LevelManager>("Levels");
        engine::GameObject* canvas = flow_test::MakeCanvas(world());
        engine::GameObject* panelObject =
            flow_test::MakeFullScreen(world(), "Panel", &canvas->transform(), false);
        // Kept inactive while it is built, so the title wakes with its texts set and the label
        // already below it. The title is never handed its panel or label; it has to find both
        // itself.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<Panel>();
        engine::GameObject* holder =
            engine::CreateUIObject(world(), "Title", &panelObject->transform());
        title = holder->AddComponent<LevelTitle>();
        title->_titleTextBeforeNum = before;
        title->_titleTextAfterNum = after;
        label = engine::CreateUIObject(world(), "Label", &holder->transform())
                    ->AddComponent<engine::RichTextLabel>();
        panelObject->SetActive(true);
        Frames(1);
    }

    Panel* panel = nullptr;
    LevelTitle* title = nullptr;
    engine::RichTextLabel* label = nullptr;
};

TEST_F(LevelTitleTest, JoinsTheTextsAndTheLevelNumberWithSingleBlanks) {
    struct Case {
        const char* before;
        const char* after;
        int completed;
        const char* shown;
    };
    // An empty text still leaves its blank, so 0 completed levels without texts give " 1 ", and 6
    // after LEVEL give "LEVEL 7 ".
    for (const Case c : {Case{"", "", 0, " 1 "}, Case{"LEVEL", "", 0, "LEVEL 1 "},
                         Case{"LEVEL", "", 6, "LEVEL 7 "}, Case{"", "PASSED", 1, " 2 PASSED"},
                         Case{"LEVEL", "OF 20", 19, "LEVEL 20 OF 20"}}) {
        SCOPED_TRACE(c.shown);
        // Make creates a level manager and a canvas each time, so every case needs a world without
        // the previous ones.
        Restart();
        Make(c.before, c.after, c.completed);
        EXPECT_EQ(title->_panel.Get(), panel);
        EXPECT_EQ(title->_titleUI.Get(), label);
        EXPECT_EQ(label->text, c.shown);
    }
}

TEST_F(LevelTitleTest, EveryShowOfThePanelRereadsTheLevel) {
    Make("LEVEL", "", 0);
    ASSERT_EQ(label->text, "LEVEL 1 ");
    prefs().SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 1);
    Frames(5);
    EXPECT_EQ(label->text, "LEVEL 1 ") << "only a show rereads it";
    panel->ShowPanel(false);
    EXPECT_EQ(label->text, "LEVEL 2 ");

    // Hidden (the panel deactivates itself after its fade), then shown again.
    panel->HidePanel();
    // Gives the fade time to finish; the assert below makes sure the next show starts from a panel
    // that is really off.
    world().RunFor(0.5f);
    ASSERT_FALSE(panel->gameObject().activeSelf());
    prefs().SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
    panel->ShowPanel(true);
    EXPECT_EQ(label->text, "LEVEL 3 ");

    // A label edited by hand is set right again by the next show only.
    label->SetText("x");
    // Raising the event alone is enough to rewrite the label, without hiding or showing the panel.
    panel->onPanelShow.Invoke();
    EXPECT_EQ(label->text, "LEVEL 3 ");
}

}  // namespace
