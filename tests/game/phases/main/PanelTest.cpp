/*
 * The tests build full-screen panels on one shared canvas and follow a panel through its first
 * frame, a show and a hide. They read the CanvasGroup's alpha and raycast blocking, the local
 * scale, the object's active flag and the show and hide events. Touch blocking follows the call at
 * once, while alpha and scale may take time, and the object is switched off only when a fade-out
 * has ended.
 */
#include "game/phases/main/Panel.h"

#include <gtest/gtest.h>

#include "engine/ui/UIEventSystem.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

using Orlath::UI::Main::Panel;

class PanelTest : public flow_test::FlowTest {
protected:
    // The canvas is made on the first call and shared by later panels. The object is inactive
    // while the group, the panel and _hideOnStart are set up, and the counters are attached before
    // the first frame so that the opening show is counted.
    Panel* MakePanel(const std::string& name, bool hideOnStart, float alpha = 1.0f) {
        if (canvas == nullptr)
            canvas = flow_test::MakeCanvas(world());
        engine::GameObject* object =
            flow_test::MakeFullScreen(world(), name, &canvas->transform(), true);
        object->SetActive(false);
        object->AddComponent<engine::CanvasGroup>()->alpha = alpha;
        Panel* panel = object->AddComponent<Panel>();
        panel->_hideOnStart = hideOnStart;
        object->SetActive(true);
        panel->onPanelShow.Add([this] { ++shows; });
        panel->onPanelHide.Add([this] { ++hides; });
        return panel;
    }
    static engine::CanvasGroup& Group(Panel* p) { return *p->GetComponent<engine::CanvasGroup>(); }
    // The point is the middle of a 1080 by 1920 screen. The result is null when no graphic there
    // accepts touches.
    engine::GameObject* HitAtCentre() {
        engine::Graphic* hit = world().GetSystem<engine::UIEventSystem>().Raycast({540, 960});
        return hit ? &hit->gameObject() : nullptr;
    }

    engine::GameObject* canvas = nullptr;
    // Both counters add up over all panels of a test, so in the two-panel test a count of 1 means
    // just one of them was shown.
    int shows = 0;
    int hides = 0;
};

TEST_F(PanelTest, FirstFrameShowsTheVisiblePanelAndHidesTheOthers) {
    Panel* shown = MakePanel("Shown", false, 0.0f);
    Panel* hidden = MakePanel("Hidden", true, 0.0f);
    Frames(1);
    EXPECT_TRUE(shown->gameObject().activeSelf());
    EXPECT_EQ(Group(shown).alpha, 1.0f);
    EXPECT_TRUE(Group(shown).blocksRaycasts);
    EXPECT_FALSE(hidden->gameObject().activeSelf());
    EXPECT_FALSE(Group(hidden).blocksRaycasts);
    EXPECT_EQ(shows, 1);
}

TEST_F(PanelTest, ShowWithoutAnimationIsAtFullAlphaAndScaleAtOnce) {
    Panel* panel = MakePanel("Panel", true, 0.0f);
    Frames(1);
    // A scale other than 1 proves that showing resets it, just as the starting alpha of 0 proves
    // the alpha is raised.
    panel->transform().SetLocalScale(glm::vec3(0.3f));
    panel->ShowPanel(false);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(Group(panel).alpha, 1.0f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(Group(panel).blocksRaycasts);
    EXPECT_EQ(shows, 1);
}

TEST_F(PanelTest, ShowWithAnimationFadesInFromZeroOverItsDuration) {
    Panel* panel = MakePanel("Panel", true);
    panel->_animDuration = 0.4f;
    Frames(1);
    // The scale grows from the value it has at the call, so halfway it lies between 0.5 and 1. The
    // alpha instead starts again from 0.
    panel->transform().SetLocalScale(glm::vec3(0.5f));
    panel->ShowPanel(true);
    EXPECT_EQ(Group(panel).alpha, 0.0f);
    // The panel catches touches from the first moment of the fade, while it is still invisible.
    EXPECT_TRUE(Group(panel).blocksRaycasts);
    world().RunFor(0.2f);
    EXPECT_GT(Group(panel).alpha, 0.0f);
    EXPECT_LT(Group(panel).alpha, 1.0f);
    EXPECT_GT(panel->transform().localScale().x, 0.5f);
    EXPECT_LT(panel->transform().localScale().x, 1.0f);
    world().RunFor(0.2f + flow_test::kFrame);
    EXPECT_FLOAT_EQ(Group(panel).alpha, 1.0f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(PanelTest, HideStopsCatchingTouchesAtOnceWhileTheFadeOutPlays) {
    Panel* panel = MakePanel("Panel", false);
    Frames(1);
    EXPECT_EQ(HitAtCentre(), &panel->gameObject());
    panel->HidePanel();
    EXPECT_EQ(hides, 1);
    // The panel still looks solid at alpha 1 here, because no frame has passed; only its blocking
    // flag has changed.
    EXPECT_EQ(HitAtCentre(), nullptr);
    EXPECT_EQ(Group(panel).alpha, 1.0f);
    // Half of the quarter-second fade. The panel must still be active or the rest of the fade
    // could not be seen.
    world().RunFor(0.125f);
    EXPECT_GT(Group(panel).alpha, 0.0f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    world().RunFor(0.125f + flow_test::kFrame);
    EXPECT_EQ(Group(panel).alpha, 0.0f);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// A show arriving during a hide's fade wins: the fade-out must not switch the panel off later.
TEST_F(PanelTest, ShowDuringAHideFadeKeepsThePanelShown) {
    Panel* panel = MakePanel("Panel", false);
    Frames(1);
    panel->HidePanel();
    world().RunFor(0.1f);
    panel->ShowPanel(true);
    // The fade-out had about 0.15 s left when the show came. Half a second is long enough for a
    // leftover end of that fade to switch the panel off, and for the fade-in to finish.
    world().RunFor(0.5f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Group(panel).alpha, 1.0f);
    EXPECT_EQ(HitAtCentre(), &panel->gameObject());
}

}  // namespace
