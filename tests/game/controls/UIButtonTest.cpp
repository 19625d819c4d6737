/*
 * Records button callbacks as words in one log and compares whole sequences, so both the firing
 * and the order of events are checked. The fixture builds a canvas with one button and subscribes
 * to its click and interactable events. Tests then drive the button either by a tap, which goes
 * through input, or by direct calls, and the two routes differ in what they respect. The log keeps
 * growing within a test, so it is cleared where only later events matter.
 */
#include "game/controls/UIButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/InputDriver.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

using ::testing::ElementsAre;

// The smallest concrete game button.
class ProbeButton final : public UIButton {
    RAGMERGE_TYPE(ProbeButton)
};
RAGMERGE_REGISTER_COMPONENT(ProbeButton)

class UIButtonTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        engine::GameObject* canvas = flow_test::MakeCanvas(world());
        engine::GameObject* object =
            flow_test::MakeButtonObject(world(), "Button", &canvas->transform(), {300, 300});
        button = object->AddComponent<ProbeButton>();
        object->SetActive(true);
        button->OnClickAction.Add([this] { log.push_back("click"); });
        button->OnInteractableChange.Add(
            [this](bool value) { log.push_back(value ? "on" : "off"); });
    }

    // Must hit the point at which SetUp places the button, so the two coordinates change together.
    void Tap() { engine::Tap(world(), {300, 300}); }

    ProbeButton* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIButtonTest, InteractableChangesOnlyOnANewValueOfAnUnlockedButton) {
    EXPECT_TRUE(button->Interactable());
    button->SetInteractable(true);
    EXPECT_TRUE(log.empty());
    button->SetInteractable(false);
    EXPECT_FALSE(button->button()->interactable);
    EXPECT_THAT(log, ElementsAre("off"));

    // A lock drops changes in both directions: turning on is ignored while locked off, and turning
    // off while locked on. Neither attempt is logged, so the log gains only the "on" made between
    // the locks.
    button->SetLock(true);
    button->SetInteractable(true);
    EXPECT_FALSE(button->Interactable());
    button->SetLock(false);
    button->SetInteractable(true);
    button->SetLock(true);
    button->SetInteractable(false);
    EXPECT_TRUE(button->Interactable());
    EXPECT_THAT(log, ElementsAre("off", "on"));
}

TEST_F(UIButtonTest, ATapClicksOnlyWhileInteractableButADirectClickAlwaysRaises) {
    Tap();
    EXPECT_THAT(log, ElementsAre("click"));
    // This call logs "off" itself, hence the clear that follows.
    button->SetInteractable(false);
    log.clear();
    Tap();
    EXPECT_TRUE(log.empty());
    button->Click();
    EXPECT_THAT(log, ElementsAre("click"));
}

TEST_F(UIButtonTest, ListenersRunAfterTheButtonsOwnClickInOrder) {
    button->AddListener([this] { log.push_back("first"); });
    engine::EventConnection second = button->AddListener([this] { log.push_back("second"); });
    Tap();
    // The connection identifies one listener, so the second tap adds only "click" and "first".
    button->RemoveListener(second);
    Tap();
    EXPECT_THAT(log, ElementsAre("click", "first", "second", "click", "first"));
}

TEST_F(UIButtonTest, ReplaceListenerRemovesExactlyTheButtonsOwnListener) {
    button->AddListener([this] { log.push_back("other"); });
    button->ReplaceListener([this] { log.push_back("gate"); });
    Tap();
    EXPECT_THAT(log, ElementsAre("other", "gate"));
    log.clear();
    // The gate decides: it may call Click() itself.
    button->ReplaceListener([this] {
        log.push_back("gate calls");
        // Click() raises OnClickAction without running the listeners again, so calling it from
        // inside a listener does not recurse.
        button->Click();
    });
    Tap();
    // "gate" is still there after the second replacement: only the button's own listener is taken
    // out, and that was already gone.
    EXPECT_THAT(log, ElementsAre("other", "gate", "gate calls", "click"));
}

}  // namespace
