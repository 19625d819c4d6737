/*
 * The tests click a switch button and check the order in which it runs its level action, changes
 * the UI phase and camera state, and raises its own click event. Without a level change everything
 * happens within the click; a restart raises the click first and leaves the rest to the
 * transition's callback, half a second later. SetUp builds what the button talks to, and
 * MakeCameraSystem is a separate call so that a test can go without cameras. Phases appear in the
 * log as numbers: 0 Start, 1 Process, 2 Win, 3 Fail.
 */
#include "game/phases/main/UIButtonSwitchPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputDriver.h"
#include "game/controls/InputController.h"
#include "game/core/LevelManager.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"
#include "game/phases/camera/CameraSystem.h"
#include "game/phases/camera/LevelTransitionEffect.h"
#include "game/phases/main/UIButtonSwitchPanelScreenTap.h"
#include "game/phases/main/UIManager.h"

namespace {

using Orlath::UI::Camera::CameraState;
using Orlath::UI::Camera::CameraSystem;
using Orlath::UI::Camera::LevelTransitionEffect;
using Orlath::UI::Elements::UIButtonSwitchPanel;
using Orlath::UI::Elements::UIButtonSwitchPanelScreenTap;
using Orlath::UI::Main::Panel;
using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;
using Action = UIButtonSwitchPanel::LevelManagerAction;
using ::testing::ElementsAre;

// Phases with bare panels, a two-level manager, cameras and the transition: everything a switch
// button talks to.
class SwitchButtonTest : public flow_test::FlowTest {
protected:
    // The panels come before the UIManager that is handed them, and the level templates before the
    // LevelManager. The closing frame lets all of them start up, so each test begins in phase 0
    // with a level placed.
    void SetUp() override {
        canvas = flow_test::MakeCanvas(world());
        inputSurface = flow_test::MakeFullScreen(world(), "Input", &canvas->transform(), true);
        input = inputSurface->AddComponent<InputController>();
        Panel* panels[4];
        // The index follows the phase numbers, so panels[3] is the Fail panel.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* object = flow_test::MakeFullScreen(
                world(), "Panel" + std::to_string(i), &canvas->transform(), false);
            object->AddComponent<engine::CanvasGroup>();
            panels[i] = object->AddComponent<Panel>();
        }
        Create<UIManager>("UIManager", [&](UIManager& m) {
            m._startPanel = panels[0];
            m._processPanel = panels[1];
            m._winPanel = panels[2];
            m._failPanel = panels[3];
        });
        level0 = world().CreateTemplateObject("L0", nullptr);
        engine::GameObject* level1 = world().CreateTemplateObject("L1", nullptr);
        levels = Create<LevelManager>("LevelManager", [&](LevelManager& m) {
            m.Levels = {Level{level0, nullptr}, Level{level1, nullptr}};
        });
        Create<engine::Camera>("MainCamera");
        Create<LevelTransitionEffect>("Transition", [&](LevelTransitionEffect& e) {
            e._hole = world()
                          .CreateGameObject("Hole", &e.transform())
                          ->AddComponent<engine::SpriteMask>();
        });
        Frames(1);
    }

    void MakeCameraSystem() {
        engine::VirtualCamera* cams[4];
        // The comparison gives the first camera priority 1 and the others 0, the same starting
        // point as a system in its Start state.
        for (int i = 0; i < 4; ++i)
            cams[i] = Create<engine::VirtualCamera>(
                "V" + std::to_string(i), [&](engine::VirtualCamera& v) { v.priority = i == 0; });
        cameras = Create<CameraSystem>("Cameras", [&](CameraSystem& s) {
            s._startCamera = cams[0];
            s._processCamera = cams[1];
            s._winCamera = cams[2];
            s._failCamera = cams[3];
        });
    }

    // The type parameter lets the screen tap variant share this setup. The action and both target
    // states are set before the object is activated.
    template <class T = UIButtonSwitchPanel>
    T* MakeButton(Action action, UIState state, CameraState camera) {
        engine::GameObject* object =
            flow_test::MakeButtonObject(world(), "Switch", &canvas->transform(), {540, 300});
        T* button = object->AddComponent<T>();
        button->_levelManagerAction = action;
        button->_onClickState = state;
        button->_cameraState = camera;
        object->SetActive(true);
        // The phase is read when the click is raised, so one log entry tells whether the click
        // came before or after the phase change.
        button->OnClickAction.Add([this] { log.push_back("click in " + Phase()); });
        return button;
    }

    // Goes through UIManager::Default(), so it can be used only after SetUp has created the
    // manager.
    static std::string Phase() {
        return std::to_string(static_cast<int>(UIManager::Default()->CurentState()));
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* inputSurface = nullptr;
    InputController* input = nullptr;
    engine::GameObject* level0 = nullptr;
    LevelManager* levels = nullptr;
    CameraSystem* cameras = nullptr;
    std::vector<std::string> log;
};

TEST_F(SwitchButtonTest, ActionsWithoutALevelChangeSwitchAtOnceAndThenRaiseTheClick) {
    MakeCameraSystem();
    levels->OnLevelPrepare.Add([this] { log.push_back("prepare in " + Phase()); });
    UIButtonSwitchPanel* button =
        MakeButton(Action::Prepare, UIState::Process, CameraState::Process);
    button->Click();
    // The level is prepared while the phase is still 0, then the phase changes, then the click is
    // raised. A subscriber to the click therefore already sees the new phase.
    EXPECT_THAT(log, ElementsAre("prepare in 0", "click in 1"));
    EXPECT_EQ(cameras->CurentState(), CameraState::Process);
    EXPECT_FALSE(button->InTransition());
}

TEST_F(SwitchButtonTest, RestartRaisesTheClickFirstAndReplacesTheLevelBehindTheCover) {
    MakeCameraSystem();
    // Leaving from Fail is what makes the restart count as a failed level in the analytics check
    // below.
    UIManager::Default()->SetCurentState(UIState::Fail);
    // A Ref turns false once its object is destroyed, so it can show that the level was replaced,
    // which a raw pointer could not.
    engine::Ref<engine::GameObject> before = levels->CurrentLevelRoot();
    UIButtonSwitchPanel* button = MakeButton(Action::Restart, UIState::Start, CameraState::Start);
    button->Click();
    // The second click arrives during the transition and is ignored: the log keeps one entry and
    // only one analytics event is sent.
    button->Click();
    EXPECT_THAT(log, ElementsAre("click in 3"));
    EXPECT_TRUE(button->InTransition());
    // The hole is still open at this moment, so the old level must stay in place.
    EXPECT_TRUE(before);
    // Time for the hole to close, plus one frame. The callback then swaps the level, changes the
    // phase and ends the button's transition, while the cover still has its opening half to play.
    world().RunFor(0.5f + flow_test::kFrame);
    EXPECT_FALSE(before) << "the level was placed again";
    EXPECT_EQ(levels->CurrentLevelIndex, 0);
    EXPECT_EQ(Phase(), "0");
    EXPECT_FALSE(button->InTransition());
    // An assert, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(analytics_.Events().size(), 1u);
    EXPECT_EQ(analytics_.Events()[0].event, "level_failed");
}

TEST_F(SwitchButtonTest, WithoutACameraSystemThePhaseStillChanges) {
    // MakeCameraSystem was not called, so the camera state given here has nothing to act on. The
    // phase change must not depend on it.
    UIButtonSwitchPanel* button = MakeButton(Action::Start, UIState::Win, CameraState::Win);
    button->Click();
    EXPECT_EQ(Phase(), "2");
}

TEST_F(SwitchButtonTest, ScreenTapClicksOnAnyReleaseOnlyWhileInteractable) {
    auto* tap = MakeButton<UIButtonSwitchPanelScreenTap>(Action::None, UIState::Process,
                                                         CameraState::Process);
    int released = 0;
    // Counts what the input surface receives. It shows that a release did happen in the part where
    // the phase must stay as it is.
    input->PointerUp.Add([&] { ++released; });
    engine::InputDriver& driver = world().GetSystem<engine::InputDriver>();
    // Far from the button: the input surface takes the release.
    driver.Press({900, 1700});
    driver.Release({900, 1700});
    EXPECT_EQ(released, 1);
    EXPECT_EQ(Phase(), "1");

    tap->SetInteractable(false);
    EXPECT_FALSE(tap->gameObject().activeSelf());
    // The button would switch to Process, so the phase is moved to Win first. A tap that still got
    // through would show up as "1".
    UIManager::Default()->SetCurentState(UIState::Win);
    driver.Press({900, 1700});
    driver.Release({900, 1700});
    EXPECT_EQ(released, 2);
    EXPECT_EQ(Phase(), "2") << "an inactive screen tap does nothing";

    // A lock outranks SetInteractable(true): the request is made while locked and the object stays
    // inactive. Once the lock is off, the test makes the request again before it expects the
    // button back.
    tap->SetLock(true);
    tap->SetInteractable(true);
    EXPECT_FALSE(tap->gameObject().activeSelf());
    tap->SetLock(false);
    tap->SetInteractable(true);
    EXPECT_TRUE(tap->gameObject().activeSelf());
    EXPECT_TRUE(tap->Interactable());
}

}  // namespace
