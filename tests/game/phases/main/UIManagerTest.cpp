/*
 * The tests give a UIManager four panels and check what a phase change does and in which order.
 * Each panel writes its show and hide events to one log, and a subscriber to the manager's own
 * event adds to the same log, so the sequence can be compared as a whole. SetUp runs the first
 * frame and then clears the log, so a test sees only the events it causes.
 */
#include "game/phases/main/UIManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

using Orlath::UI::Main::Panel;
using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;
using ::testing::ElementsAre;

class UIManagerTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        engine::GameObject* canvas = flow_test::MakeCanvas(world());
        const char* names[] = {"Start", "Process", "Win", "Fail"};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* object =
                flow_test::MakeFullScreen(world(), names[i], &canvas->transform(), false);
            object->SetActive(false);
            object->AddComponent<engine::CanvasGroup>();
            panels[i] = object->AddComponent<Panel>();
            // Only the Start panel stays visible on the first frame, in line with the phase the
            // manager begins in.
            panels[i]->_hideOnStart = i != 0;
            object->SetActive(true);
            // The index is captured by value, because the loop variable is gone by the time the
            // event is raised.
            panels[i]->onPanelShow.Add([this, i] { log.push_back("show " + std::to_string(i)); });
            panels[i]->onPanelHide.Add([this, i] { log.push_back("hide " + std::to_string(i)); });
        }
        manager = Create<UIManager>("UIManager", [this](UIManager& m) {
            m._startPanel = panels[0];
            m._processPanel = panels[1];
            m._winPanel = panels[2];
            m._failPanel = panels[3];
        });
        Frames(1);
        // Drops the "show 0" entry that the Start panel raises on the first frame.
        log.clear();
    }

    static bool Blocks(Panel* p) { return p->GetComponent<engine::CanvasGroup>()->blocksRaycasts; }

    Panel* panels[4] = {};
    UIManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIManagerTest, RepeatedPhaseChangesNothingAndRaisesNothing) {
    EXPECT_EQ(UIManager::Default(), manager);
    int raised = 0;
    manager->OnStateChanged.Add([&](UIState, UIState) { ++raised; });
    // Start is already the current phase, so this is a repeat although the test has made no change
    // before it.
    manager->SetCurentState(UIState::Start);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(UIManagerTest, SubscribersSeeTheNewPanelShownAndStillReadThePreviousPhase) {
    manager->SetCurentState(UIState::Process);
    // Lets the fade of the Start panel end, so the change to Win starts from a settled Process
    // panel and an empty log.
    world().RunFor(0.5f);
    log.clear();
    manager->OnStateChanged.Add([&](UIState from, UIState to) {
        log.push_back("changed " + std::to_string(int(from)) + ">" + std::to_string(int(to)) +
                      " reads " + std::to_string(int(manager->CurentState())));
        // These checks run inside the event: the Win panel is already active and takes touches,
        // and the Process panel has given them up although its fade has yet to play.
        EXPECT_TRUE(panels[2]->gameObject().activeSelf());
        EXPECT_TRUE(Blocks(panels[2]));
        EXPECT_FALSE(Blocks(panels[1]));
    });
    manager->SetCurentState(UIState::Win);
    // The new panel is shown before the old one is hidden, and the event comes last. It still
    // reads phase 1, so the new phase is stored only after the subscribers have run.
    EXPECT_THAT(log, ElementsAre("show 2", "hide 1", "changed 1>2 reads 1"));
    EXPECT_EQ(manager->CurentState(), UIState::Win);
    world().RunFor(0.5f);
    // The old panel is switched off only once its fade has played, which is why time has to pass
    // before this check.
    EXPECT_FALSE(panels[1]->gameObject().activeSelf());
    EXPECT_EQ(manager->PanelOf(UIState::Fail), panels[3]);
}

}  // namespace
