/*
 * Checks what a full-screen touch surface reports as its touch flag, position and drag delta while
 * a pointer is pressed, moved and released. Most tests send the pointer through the input driver,
 * so the drag threshold and the hit order of the UI take part; one calls the handlers directly.
 * Each down and up event logs the state seen at that moment, which shows whether values are
 * cleared before or after the subscribers run.
 */
#include "game/controls/InputController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/InputDriver.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

using ::testing::ElementsAre;

class InputControllerTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        canvas = flow_test::MakeCanvas(world());
        surface = flow_test::MakeFullScreen(world(), "Surface", &canvas->transform(), true);
        input = surface->AddComponent<InputController>();
        // The state is read inside the callback, so the log holds what a subscriber would see, not
        // what is left afterwards.
        input->PointerDown.Add([this] { log.push_back("down " + State()); });
        input->PointerUp.Add([this] { log.push_back("up " + State()); });
    }

    // Gives text such as "touch p130,240 d30,40"; fractions are cut off, so the tests use whole
    // coordinates.
    std::string State() const {
        auto v = [](glm::vec2 p) {
            return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        };
        return std::string(input->IsTouch() ? "touch" : "free") + " p" + v(input->Position()) +
               " d" + v(input->Delta());
    }

    engine::InputDriver& driver() { return world().GetSystem<engine::InputDriver>(); }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* surface = nullptr;
    InputController* input = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputControllerTest, PositionStaysAtThePressUntilADragIsRecognised) {
    EXPECT_EQ(InputController::Default(), input);
    driver().Press({100, 200});
    driver().Move({106, 200});
    EXPECT_EQ(State(), "touch p100,200 d0,0") << "under the drag threshold";
    driver().Move({130, 240});
    // Delta is the way from the press point, 130 - 100 and 240 - 200, not from the last move at
    // 106.
    EXPECT_EQ(State(), "touch p130,240 d30,40");
    driver().Release({130, 240});
    // Up subscribers still read the dragged position; it is cleared after them.
    EXPECT_THAT(log, ElementsAre("down touch p100,200 d0,0", "up free p130,240 d30,40"));
    EXPECT_EQ(State(), "free p0,0 d0,0");
}

TEST_F(InputControllerTest, PressWithoutDragKeepsThePressPointUntilRelease) {
    driver().Press({400, 500});
    // The press point must also last through a frame in which the pointer does not move.
    world().Tick(flow_test::kFrame);
    EXPECT_EQ(State(), "touch p400,500 d0,0");
    driver().Release({400, 500});
    EXPECT_EQ(log.back(), "up free p400,500 d0,0");
    EXPECT_EQ(input->Position(), glm::vec2(0.0f));
}

// Only the end of a drag resets delta; a press does not.
TEST_F(InputControllerTest, DeltaSurvivesANewPress) {
    // The handlers are called by hand so that a release can come without its end of drag.
    engine::PointerEventData event;
    event.position = {10, 10};
    input->OnPointerDown(event);
    event.position = {60, 30};
    input->OnDrag(event);
    input->OnPointerUp(event);
    event.position = {500, 500};
    input->OnPointerDown(event);
    // The position is the new press, while the delta is still 60 - 10 and 30 - 10 from the earlier
    // drag.
    EXPECT_EQ(State(), "touch p500,500 d50,20");
    input->OnEndDrag(event);
    // The end of a drag clears position and delta but leaves the touch flag, which belongs to
    // press and release.
    EXPECT_EQ(State(), "touch p0,0 d0,0");
}

TEST_F(InputControllerTest, DisablingEndsTheTouchWithoutPointerUp) {
    driver().Press({100, 200});
    driver().Move({150, 200});
    // Disabling in the middle of a drag clears everything silently, so code waiting for PointerUp
    // is not told.
    input->SetEnabled(false);
    EXPECT_EQ(State(), "free p0,0 d0,0");
    EXPECT_THAT(log, ElementsAre("down touch p100,200 d0,0"));
}

TEST_F(InputControllerTest, ButtonsOnTopKeepTheirPointerFromTheSurface) {
    engine::GameObject* buttonObject =
        flow_test::MakeButtonObject(world(), "Button", &canvas->transform(), {300, 300});
    buttonObject->SetActive(true);
    engine::Tap(world(), {300, 300});
    EXPECT_TRUE(log.empty());
    engine::Tap(world(), {800, 1500});
    // One down and one up from the tap beside the button, which shows the surface still listens
    // there.
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
