/*
 * Checks how a button's animation moves between an endless idle pulse, the squash of a click, the
 * shake of a refused tap and the attention pulse. Make builds the button on a canvas and runs its
 * first frame; the tests then change its interactable state or press it, let frames pass and read
 * scale, position and current tween. The world's count of active tweens shows whether a replaced
 * tween was really ended.
 */
#include "game/ui/UIButtonAnimation.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UIButton.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

// Adds nothing to UIButton, so what the tests see comes from the base class and the animation.
class AnimatedProbeButton final : public UIButton {
    RAGMERGE_TYPE(AnimatedProbeButton)
};
RAGMERGE_REGISTER_COMPONENT(AnimatedProbeButton)

constexpr glm::vec2 kCenter{300, 300};

class UIButtonAnimationTest : public flow_test::FlowTest {
protected:
    void Make(bool playOnce, bool interactable = true) {
        engine::GameObject* canvas = flow_test::MakeCanvas(world());
        object = flow_test::MakeButtonObject(world(), "Button", &canvas->transform(), kCenter);
        button = object->AddComponent<AnimatedProbeButton>();
        animation = object->AddComponent<UIButtonAnimation>();
        animation->target = &object->transform();
        animation->playOnce = playOnce;
        object->SetActive(true);
        // Set ahead of the first frame, because a playOnce animation decides from the state which
        // that frame finds.
        button->SetInteractable(interactable);
        Frames(1);
    }
    float Scale() const { return object->transform().localScale().x; }
    // The idle loop is told from the click and attention tweens by its infinite duration; being
    // active alone would not do, as those are active too.
    bool Pulsing() const {
        const engine::Tween& t = animation->CurrentTween();
        return t.IsActive() && t.Duration() == std::numeric_limits<float>::infinity();
    }
    glm::vec2 Position() const {
        return object->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
    void Tap() { engine::Tap(world(), kCenter); }

    engine::GameObject* object = nullptr;
    AnimatedProbeButton* button = nullptr;
    UIButtonAnimation* animation = nullptr;
};

TEST_F(UIButtonAnimationTest, TheIdlePulseFollowsOnlyRealChangesOfInteractable) {
    Make(false);
    ASSERT_TRUE(Pulsing());
    Frames(45);
    // A copy of the handle, kept so that equality later tells the same running loop from a new one
    // that merely looks alike.
    const engine::Tween pulse = animation->CurrentTween();
    const float mid = Scale();
    EXPECT_GT(mid, 1.05f);
    EXPECT_LT(mid, animation->idleScale + 0.2f);

    // The current value again raises nothing: the same loop keeps running, from where it was.
    button->SetInteractable(true);
    EXPECT_TRUE(animation->CurrentTween() == pulse);
    EXPECT_FLOAT_EQ(Scale(), mid);
    Frames(1);
    // Shows the loop is still moving; an unchanged scale alone could also mean it had stopped.
    EXPECT_NE(Scale(), mid);

    // Off: the loop is killed and the scale stays where it stopped.
    const float stopped = Scale();
    button->SetInteractable(false);
    EXPECT_FALSE(animation->CurrentTween().IsActive());
    Frames(30);
    EXPECT_FLOAT_EQ(Scale(), stopped);
    EXPECT_EQ(world().tweens().ActiveCount(), 0);

    // On again: a new loop from scale 1.
    button->SetInteractable(true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Pulsing());
    EXPECT_FALSE(animation->CurrentTween() == pulse);
    EXPECT_EQ(world().tweens().ActiveCount(), 1);
}

TEST_F(UIButtonAnimationTest, AClickSquashesFromClickScaleThenPulsesAgainWithOneTweenAtATime) {
    Make(false);
    Frames(10);
    Tap();
    EXPECT_FALSE(Pulsing());
    EXPECT_EQ(world().tweens().ActiveCount(), 1);
    // Early in the spring the button is still well below its size.
    EXPECT_LT(Scale(), 0.85f);
    // The spring starts at clickScale and grows from there; the small allowance is for float
    // rounding.
    EXPECT_GE(Scale(), animation->clickScale - 1e-4f);
    // A little longer than the squash, so that the pulse following it has begun.
    world().RunFor(animation->clickDuration + 0.05f);
    EXPECT_TRUE(Pulsing());
    EXPECT_EQ(world().tweens().ActiveCount(), 1);

    // A click while not interactable (a direct call) springs back and then rests at 1.
    button->SetInteractable(false);
    // Called directly because a pointer tap on a button that is not interactable shakes it instead
    // of clicking.
    button->Click();
    world().RunFor(animation->clickDuration + 0.05f);
    EXPECT_FALSE(animation->CurrentTween().IsActive());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIButtonAnimationTest, PlayOncePulsesOnlyWhenTheFirstFrameFoundItInteractable) {
    struct Case {
        bool interactableAtFirstFrame;
        bool pulses;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.interactableAtFirstFrame ? "interactable" : "not interactable");
        // Each case needs a new start, as the choice is made once, on the first frame.
        Restart();
        Make(true, c.interactableAtFirstFrame);
        EXPECT_EQ(Pulsing(), c.pulses);
        // Later changes neither start nor stop anything.
        button->SetInteractable(!c.interactableAtFirstFrame);
        EXPECT_EQ(Pulsing(), c.pulses);
        button->SetInteractable(c.interactableAtFirstFrame);
        EXPECT_EQ(Pulsing(), c.pulses);

        // A click ends still, at full size, whatever the state.
        button->Click();
        Frames(2);
        EXPECT_LT(Scale(), 1.0f);
        world().RunFor(animation->clickDuration + 0.05f);
        EXPECT_FALSE(animation->CurrentTween().IsActive());
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        Frames(30);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
    }
}

TEST_F(UIButtonAnimationTest, ARefusedTapShakesTheButtonAndItAlwaysComesHome) {
    Make(false, false);
    const glm::vec2 home = Position();
    Tap();
    Frames(3);
    EXPECT_NE(Position().x, home.x) << "no shake";
    EXPECT_EQ(Position().y, home.y);
    world().RunFor(0.5f);
    // Exact equality: a shake ending slightly off would let the button drift with each refused
    // tap.
    EXPECT_EQ(Position(), home);
    EXPECT_FALSE(animation->CurrentTween().IsActive()) << "still without an interactable button";

    // Cut short by the button becoming interactable: home at once, and pulsing.
    Tap();
    Frames(3);
    ASSERT_NE(Position().x, home.x);
    button->SetInteractable(true);
    // No frame has passed since the change, so the position is put back by the change itself and
    // not by the shake running out.
    EXPECT_EQ(Position(), home);
    EXPECT_TRUE(Pulsing());

    // Taps on an interactable button click; they never shake it.
    Tap();
    Frames(3);
    EXPECT_EQ(Position(), home);
}

TEST_F(UIButtonAnimationTest, AnAttentionPulseReturnsToTheIdlePulse) {
    Make(false);
    Frames(20);
    animation->PlayAttention();
    // Read before any frame runs: the attention pulse starts from 1, wherever the idle pulse had
    // taken the scale.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Pulsing());
    Frames(6);
    EXPECT_GT(Scale(), 1.05f);
    world().RunFor(0.4f);
    EXPECT_TRUE(Pulsing());
    EXPECT_EQ(world().tweens().ActiveCount(), 1);
}

}  // namespace
