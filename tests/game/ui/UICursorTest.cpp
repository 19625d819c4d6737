/*
 * Checks a drawn cursor that follows the pointer and pops on each press, and that switches its own
 * object off when the configuration does not enable it. Make prepares the configuration and the
 * objects, and the tests feed pointer input and read the image's place and scale.
 */
#include "game/ui/UICursor.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameData.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

class UICursorTest : public flow_test::FlowTest {
protected:
    void Make(bool enabled) {
        // Has to be set before the object is activated, as the component settles whether to stay
        // on without waiting for a frame.
        data.enableCursor = enabled;
        data.Init();
        engine::GameObject* canvas = flow_test::MakeCanvas(world());
        object = engine::CreateUIObject(world(), "Cursor", &canvas->transform());
        // Kept inactive while it is put together, so the component wakes with its cursor field
        // already filled in.
        object->SetActive(false);
        image = engine::CreateUIObject(world(), "Finger", &object->transform());
        cursor = object->AddComponent<UICursor>();
        cursor->cursor = &image->transform();
        object->SetActive(true);
    }
    float Scale() const { return image->transform().localScale().x; }
    engine::InputDriver& Input() { return world().GetSystem<engine::InputDriver>(); }

    GameData data;
    engine::GameObject* object = nullptr;
    engine::GameObject* image = nullptr;
    UICursor* cursor = nullptr;
};

TEST_F(UICursorTest, StaysInactiveUnlessTheConfigurationEnablesIt) {
    Make(false);
    EXPECT_FALSE(object->activeSelf());
    Input().Press({100, 100});
    Frames(3);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UICursorTest, FollowsThePointerAndEveryPressRestartsThePopFromHalfSize) {
    Make(true);
    ASSERT_TRUE(object->activeSelf());
    Input().Move({200, 300});
    Frames(1);
    EXPECT_LT(
        glm::distance(engine::RectTransform::Of(*image).ScreenPosition(), glm::vec2(200, 300)),
        1e-3f);

    Input().Press({200, 300});
    Frames(2);
    // Taken two frames after the press; the second press is read after the same two frames, so
    // equal scales mean the pop started over.
    const float early = Scale();
    EXPECT_GE(early, 0.5f);
    EXPECT_LT(early, 0.9f);
    world().RunFor(0.3f);
    const float later = Scale();
    EXPECT_GT(later, early);

    // A second press in the middle of the pop starts it over from half size.
    Input().Release({200, 300});
    Frames(1);
    Input().Press({260, 340});
    Frames(2);
    EXPECT_NEAR(Scale(), early, 1e-4f) << "the same point of a fresh pop";
    EXPECT_LT(
        glm::distance(engine::RectTransform::Of(*image).ScreenPosition(), glm::vec2(260, 340)),
        1e-3f);
    // The pop lasts cursor->time; the extra tenth of a second lets it finish and its tween go.
    world().RunFor(cursor->time + 0.1f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(world().tweens().ActiveCount(), 0);
}

}  // namespace
