/*
 * Presses, moves and releases a pointer through InputDriver and checks which objects receive which
 * events, and in what order. Tests lay out overlapping or nested boxes in a UIScene and attach
 * recorders that append to one shared log, or real buttons and sliders whose callbacks are
 * counted. The expected logs pin down the routing rules: the topmost box under the pointer is hit,
 * and the handler is then looked for from there upwards. Tests that press more than once release
 * in between, so that no press carries over into the next step.
 */
#include "engine/ui/UIEventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui_test::ClickRecorder;
using ui_test::PointerRecorder;
using ui_test::UIScene;

// The world comes first because scene and input are initialised from it, in declaration order.
struct RoutingFixture : ::testing::Test {
    engine::World world;
    UIScene scene{world};
    engine::InputDriver& input = world.GetSystem<engine::InputDriver>();
    std::vector<std::string> log;

    // Points the new recorder at the fixture's log, so events of different objects end up in one
    // sequence.
    PointerRecorder* Record(engine::GameObject* go) {
        auto* r = go->AddComponent<PointerRecorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(RoutingFixture, TopMostTargetGetsTheDown) {
    Record(scene.Box("Back", {0, 0}, {500, 500}));
    Record(scene.Box("Front", {100, 100}, {100, 100}));
    input.Press({150, 150});
    input.Release({150, 150});
    // Front spans 100 to 200 on both axes, so this point lies on Back alone.
    input.Press({300, 300});
    EXPECT_THAT(log, ElementsAre("Front:down", "Front:up", "Front:click", "Back:down"));
    input.Release({300, 300});

    // A canvas with a higher sorting order is on top even when it came first in the scene.
    log.clear();
    UIScene lower(world, -1);
    Record(lower.Box("Lower", {0, 0}, {500, 500}));
    input.Press({150, 150});
    EXPECT_THAT(log, ElementsAre("Front:down"));
    input.Release({150, 150});
    log.clear();
    // The first canvas now sorts below the one at -1, and the very next press must already see the
    // change.
    scene.canvas->sortingOrder = -2;
    input.Press({150, 150});
    EXPECT_THAT(log, ElementsAre("Lower:down"));
}

TEST_F(RoutingFixture, PassThroughRules) {
    Record(scene.Box("Back", {0, 0}, {500, 500}));
    engine::GameObject* front = scene.Box("Front", {0, 0}, {500, 500});
    Record(front);
    // Makes a whole tap, so no press is left over for the next call, and returns the first entry,
    // which is the down of whichever box was hit.
    auto tapDown = [&] {
        log.clear();
        input.Press({250, 250});
        input.Release({250, 250});
        return log.empty() ? std::string("nobody") : log.front();
    };
    EXPECT_EQ(tapDown(), "Front:down");

    auto* group = front->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(tapDown(), "Back:down") << "a group that does not block lets the pointer through";
    group->blocksRaycasts = true;
    group->alpha = 0.0f;
    EXPECT_EQ(tapDown(), "Front:down") << "an invisible group still blocks";

    front->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(tapDown(), "Back:down");
    // Restored before the object is deactivated, so that the next result can only come from
    // SetActive.
    front->GetComponent<engine::Image>()->raycastTarget = true;
    front->SetActive(false);
    EXPECT_EQ(tapDown(), "Back:down");
    front->SetActive(true);
    EXPECT_EQ(tapDown(), "Front:down");
    log.clear();
    input.Press({700, 700});
    EXPECT_THAT(log, IsEmpty()) << "outside every rect";
}

TEST_F(RoutingFixture, HandlerIsTheNearestAncestorThatImplementsTheEvent) {
    engine::GameObject* row = scene.Box("Row", {0, 0}, {1000, 200});
    PointerRecorder* rowRecorder = Record(row);
    engine::GameObject* button = scene.Box("Button", {0, 0}, {200, 200}, row);
    auto* clicks = button->AddComponent<ClickRecorder>();
    clicks->log = &log;
    // The label covers the button and handles nothing, so the pointer hits it and the search for a
    // handler climbs from there.
    engine::GameObject* label = scene.Box("Label", {0, 0}, {200, 200}, button);
    (void)label;

    // Down and drag go up to the row; the click stops at the button. The press belongs to the
    // row, so the button never clicks.
    input.Press({50, 50});
    input.Release({50, 50});
    EXPECT_THAT(log, ElementsAre("Row:down", "Row:up"));

    // A disabled handler is skipped and the search goes on up.
    log.clear();
    rowRecorder->SetEnabled(false);
    input.Press({50, 50});
    input.Release({50, 50});
    EXPECT_THAT(log, ElementsAre("Button:click"))
        << "with no down handler the click one is pressed";
}

// The threshold is inclusive and measured from the press: an offset of (6, 7) is about 9.2 pixels
// and starts nothing, while (6, 8) is exactly 10 and starts the drag.
TEST_F(RoutingFixture, DragStartsOnlyOnceThePointerMovedTenPixels) {
    PointerRecorder* r = Record(scene.Box("Pad", {0, 0}, {1080, 1000}));
    input.Press({100, 100});
    input.Move({106, 107});  // 9.2 px
    EXPECT_THAT(log, ElementsAre("Pad:down"));
    input.Move({106, 108});  // exactly 10 px
    input.Move({150, 100});
    input.Release({160, 100});
    // The move that reaches the threshold yields both the begin and the first drag. The release
    // sends no further drag, although the pointer has moved on to x 160. A drag on the pressed
    // object itself does not cancel its click.
    EXPECT_THAT(log, ElementsAre("Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up",
                                 "Pad:click", "Pad:drop", "Pad:end"));
    const engine::PointerEventData& begin = r->received[1];
    EXPECT_EQ(begin.pressPosition, glm::vec2(100, 100));
    EXPECT_EQ(begin.position, glm::vec2(106, 108));
    // The flag is still off while the begin is delivered and on from the first drag.
    EXPECT_FALSE(begin.dragging);
    EXPECT_TRUE(r->received[2].dragging);
    // Counted from the previous move, not from the press: 150 - 106 = 44 and 100 - 108 = -8.
    EXPECT_EQ(r->received[3].delta, glm::vec2(44, -8));
}

TEST_F(RoutingFixture, DragTakenByAnAncestorCancelsTheButtonPress) {
    engine::GameObject* scroll = scene.Box("Scroll", {0, 0}, {1080, 1000});
    Record(scroll);
    engine::GameObject* buttonGo = scene.Box("Button", {0, 0}, {300, 300}, scroll);
    auto* button = buttonGo->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    input.Press({100, 100});
    EXPECT_TRUE(button->IsPressed());
    // 30 pixels are enough for a drag. The button has no drag handler, so the search climbs to
    // Scroll.
    input.Move({100, 130});
    EXPECT_FALSE(button->IsPressed()) << "the button got its up when the scroll took the drag";
    input.Release({100, 100});
    EXPECT_EQ(clicks, 0);
    // Scroll has down and up handlers too, but the button is nearer and took the press, so neither
    // shows up here.
    EXPECT_THAT(log, ElementsAre("Scroll:begin", "Scroll:drag", "Scroll:drop", "Scroll:end"));

    // Moving without a drag handler keeps the click.
    scroll->GetComponent<PointerRecorder>()->SetEnabled(false);
    input.Press({100, 100});
    // Far beyond ten pixels but still inside the 300 by 300 button. With the recorder disabled
    // nobody takes the drag, so the press survives.
    input.Move({250, 250});
    input.Release({120, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingFixture, ClickOnlyOnReleaseOverThePressedObject) {
    Record(scene.Box("A", {0, 0}, {100, 100}));
    Record(scene.Box("B", {200, 0}, {100, 100}));
    input.Press({50, 50});
    input.Release({250, 50});
    EXPECT_THAT(log, ElementsAre("A:down", "A:up")) << "the up goes to the pressed object";

    log.clear();
    input.Press({50, 50});
    input.Release({500, 500});
    EXPECT_THAT(log, ElementsAre("A:down", "A:up"));

    log.clear();
    input.Release({50, 50});
    EXPECT_THAT(log, IsEmpty()) << "a release without a press does nothing";
}

TEST_F(RoutingFixture, ButtonClicksOnlyWhileInteractable) {
    engine::GameObject* go = scene.Box("Button", {0, 0}, {200, 200});
    auto* button = go->AddComponent<engine::Button>();
    std::vector<int> order;
    button->onClick.Add([&] { order.push_back(1); });
    engine::EventConnection second = button->onClick.Add([&] { order.push_back(2); });
    button->onClick.Add([&] { order.push_back(3); });

    engine::Tap(world, {100, 100});
    EXPECT_THAT(order, ElementsAre(1, 2, 3));

    // Removing the middle listener must leave the other two in the order they were added.
    button->onClick.Remove(second);
    order.clear();
    engine::Tap(world, {100, 100});
    EXPECT_THAT(order, ElementsAre(1, 3));

    // Pairs a name for the failure message with a switch: true blocks the button, false lifts the
    // block again.
    struct Blocker {
        const char* what;
        std::function<void(bool)> set;
    };
    auto* group = go->AddComponent<engine::CanvasGroup>();
    const Blocker blockers[] = {
        {"interactable flag", [&](bool on) { button->interactable = !on; }},
        {"disabled", [&](bool on) { button->SetEnabled(!on); }},
        {"canvas group", [&](bool on) { group->interactable = !on; }},
    };
    for (const Blocker& b : blockers) {
        order.clear();
        b.set(true);
        engine::Tap(world, {100, 100});
        // Press() does not go through the pointer, so the button has to check the blockers itself.
        button->Press();
        EXPECT_THAT(order, IsEmpty()) << b.what;
        b.set(false);
        // Shows that the block is really gone; otherwise the next blocker could pass because of
        // this one.
        engine::Tap(world, {100, 100});
        EXPECT_THAT(order, ElementsAre(1, 3)) << b.what;
    }
}

TEST_F(RoutingFixture, HandlerDestroyingItsObjectIsSafe) {
    engine::GameObject* go = scene.Box("Button", {0, 0}, {200, 200});
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&] {
        ++clicks;
        // The button goes away while its own click is still being delivered. After this, go and
        // button dangle, and the second tap must find nothing to hit.
        world.DestroyImmediate(go);
    });
    engine::Tap(world, {100, 100});
    engine::Tap(world, {100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingFixture, SliderClampsAndFollowsThePointer) {
    engine::GameObject* go = scene.Box("Slider", {100, 100}, {800, 50});
    auto* slider = go->AddComponent<engine::Slider>();
    engine::GameObject* fill = scene.Box("Fill", {0, 0}, {0, 0}, go);
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->minValue = 10;
    slider->maxValue = 20;
    std::vector<float> changes;
    slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

    // 25 is clamped to 20 and reported. The repeat changes nothing and stays silent, 15 is
    // reported, and NaN is dropped without touching the value.
    slider->SetValue(25);
    slider->SetValue(25);
    slider->SetValue(15);
    slider->SetValue(NAN);
    EXPECT_THAT(changes, ElementsAre(20.0f, 15.0f));
    // (15 - 10) / (20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(fill->GetComponent<engine::RectTransform>()->anchorMax.x, 0.5f);

    changes.clear();
    // The slider spans x 100 to 900. The start at 300 is a quarter of the way, giving 10 + 0.25 *
    // 10 = 12.5, and the end at 700 is three quarters, giving 17.5.
    engine::Drag(world, {300, 120}, {700, 120}, 4);
    EXPECT_FLOAT_EQ(slider->Value(), 17.5f);
    EXPECT_FLOAT_EQ(changes.front(), 12.5f);
}

}  // namespace
