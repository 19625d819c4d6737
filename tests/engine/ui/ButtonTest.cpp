/*
 * Builds a small screen with one button and checks how its state changes the drawn colours and
 * which taps it reports. Pointer events go through the world's UI event system, so hit testing and
 * press tracking take part. Looks are read through EffectiveColor, which combines the authored
 * colour with the button's state and the canvas groups above. Expected colours are derived from
 * the button's own settings, so they hold when those are tuned.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/UIEventSystem.h"

namespace {

using engine::Color;

// A 200 x 100 button at (100, 100)-(300, 200) of a reference-size screen, with a blue face and
// a white label below it.
struct ButtonScene : ::testing::Test {
    void SetUp() override {
        // This size gives the canvas a scale of 1, so units and pixels agree and the taps below
        // can use layout numbers.
        world.SetScreenSize({1080, 1920});
        canvas = world.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
        engine::GameObject* object = engine::CreateUIObject(world, "Button", &canvas->transform());
        auto* rect = object->GetComponent<engine::RectTransform>();
        // With anchors and pivot at the corner, the anchored position is the button's lower left
        // corner: 100 + 200 = 300 across and 100 + 100 = 200 up.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({100, 100});
        face = object->AddComponent<engine::Image>();
        face->color = kBlue;
        button = object->AddComponent<engine::Button>();
        engine::GameObject* text = engine::CreateUIObject(world, "Label", &object->transform());
        text->GetComponent<engine::RectTransform>()->Stretch();
        label = text->AddComponent<engine::RichTextLabel>();
        // The label covers the whole face, so it is taken out of hit testing to leave presses to
        // the face.
        label->raycastTarget = false;
        button->onClick.Add([this] { ++clicks; });
        button->onBlockedClick.Add([this] { ++blocked; });
    }
    engine::UIEventSystem& Events() { return world.GetSystem<engine::UIEventSystem>(); }
    // The default point is the centre of the button. Down and up happen at the same spot, with no
    // move between.
    void Tap(glm::vec2 at = {200, 150}) {
        Events().PointerDown(at);
        Events().PointerUp(at);
    }

    static constexpr Color kBlue{0.24f, 0.55f, 0.99f, 1.0f};
    engine::World world;
    engine::Canvas* canvas = nullptr;
    engine::Image* face = nullptr;
    engine::Button* button = nullptr;
    engine::RichTextLabel* label = nullptr;
    int clicks = 0;
    int blocked = 0;
};

// Saturation as in HSV: the spread of the channels over the largest one. Black has no largest
// channel to divide by and counts as 0. For kBlue this is (0.99 - 0.24) / 0.99, about 0.76.
float Saturation(const Color& c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    return hi > 0.0f ? (hi - lo) / hi : 0.0f;
}
float Value(const Color& c) {
    return std::max({c.r, c.g, c.b});
}

TEST_F(ButtonScene, NotInteractableGreysAndDimsTheFaceAndFadesTheLabel) {
    EXPECT_EQ(face->EffectiveColor(), kBlue);
    EXPECT_EQ(label->EffectiveColor(), Color::White());

    button->SetInteractable(false);
    const Color greyed = face->EffectiveColor();
    EXPECT_NEAR(Saturation(greyed), Saturation(kBlue) * button->disabledSaturation, 1e-4f);
    EXPECT_NEAR(Value(greyed), Value(kBlue) * button->disabledValue, 1e-4f);
    EXPECT_FLOAT_EQ(greyed.a, 1.0f);
    EXPECT_FLOAT_EQ(label->EffectiveColor().a, button->disabledLabelAlpha);
    EXPECT_EQ(face->color, kBlue) << "the authored colour is never written";

    // A canvas group that forbids interaction greys it the same way, and its alpha still applies.
    button->SetInteractable(true);
    auto* group = canvas->gameObject().AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    group->alpha = 0.5f;
    // The group's alpha is set aside here so that the grey can be compared alone. The next line
    // checks the alpha: 1 * 0.5.
    EXPECT_EQ(face->EffectiveColor().WithAlpha(1.0f), greyed);
    EXPECT_FLOAT_EQ(face->EffectiveColor().a, 0.5f);

    // Without the state look the button draws its colours as they are.
    button->stateLook = false;
    // Turning the look off drops the grey but not the group's alpha, which is applied separately.
    EXPECT_EQ(face->EffectiveColor(), kBlue.WithAlpha(0.5f));
}

TEST_F(ButtonScene, HeldDownDarkensTheFaceUntilReleased) {
    Events().PointerDown({200, 150});
    EXPECT_TRUE(button->IsPressed());
    const Color held = face->EffectiveColor();
    EXPECT_NEAR(Value(held), Value(kBlue) * button->pressedValue, 1e-4f);
    // Pressing scales brightness alone, so saturation is unchanged, unlike the disabled look. The
    // label keeps its colour too.
    EXPECT_NEAR(Saturation(held), Saturation(kBlue), 1e-4f);
    EXPECT_EQ(label->EffectiveColor(), Color::White());
    Events().PointerUp({200, 150});
    EXPECT_EQ(face->EffectiveColor(), kBlue);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, ANestedButtonLooksAfterItsOwnGraphics) {
    // The inner button is a child of the outer one, so its face lies in the outer button's subtree
    // but must not take the outer look.
    engine::GameObject* inner = engine::CreateUIObject(world, "Inner", &button->transform());
    inner->GetComponent<engine::RectTransform>()->Stretch();
    auto* innerFace = inner->AddComponent<engine::Image>();
    innerFace->color = kBlue;
    inner->AddComponent<engine::Button>();
    // The outer flag is not passed down to the inner button, whose face therefore stays blue.
    button->SetInteractable(false);
    EXPECT_NE(face->EffectiveColor(), kBlue);
    EXPECT_EQ(innerFace->EffectiveColor(), kBlue);
}

TEST_F(ButtonScene, ARefusedTapIsReportedOnlyWhenTheButtonsOwnFlagRefusedIt) {
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(blocked, 0);

    button->SetInteractable(false);
    Tap();
    EXPECT_EQ(clicks, 1);
    // The press is refused but the release over the button still counts as a tap, so it goes to
    // onBlockedClick in place of onClick.
    EXPECT_EQ(blocked, 1);
    EXPECT_FALSE(button->IsPressed()) << "a refused press shows no pressed look";

    // Released off the button: no tap at all.
    Events().PointerDown({200, 150});
    Events().PointerMove({600, 900});
    // The press began on the button but ends far outside it, so the blocked count stays at 1.
    Events().PointerUp({600, 900});
    EXPECT_EQ(blocked, 1);

    // Forbidden by a canvas group above (a panel fading out): silent.
    button->SetInteractable(true);
    canvas->gameObject().AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(blocked, 1);
}

}  // namespace
