/*
 * Checks the layout maths that turns anchors, pivots, offsets and canvas scale into pixel
 * rectangles, with the origin at the bottom left. The canvas tests fix the scale factor for
 * different screens. The fixture tests build on that and follow rectangles through parents, plain
 * nodes and local scale. The last test covers how canvas groups combine alpha and interaction down
 * the hierarchy. Most expected numbers come from a 1080 x 1920 screen, where one unit is one
 * pixel.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using engine::Canvas;
using engine::CreateUIObject;
using engine::RectTransform;
using engine::ScreenRect;

// Compares edge by edge within a thousandth of a pixel. The label names the case, since many
// rectangles are checked from one loop.
void ExpectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

// Match 0 takes the width ratio, 1 the height ratio, and values between blend their logarithms.
// For 1536 x 2048 the ratios are 1.4222 and 1.0667, so match 0.5 gives the square root of their
// product, about 1.232. At 540 x 960 both ratios are 0.5 and the match has no effect.
TEST(Canvas, ScaleMatchesWidthHeightOrBetweenInLogSpace) {
    struct Case {
        glm::ivec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{1080, 1920}, 1.0f, 1.0f},
        {{2160, 3840}, 0.0f, 2.0f},
        {{1080, 2340}, 0.0f, 1.0f},
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{1536, 2048}, 0.0f, 1536.0f / 1080.0f},
        {{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)},
        {{540, 960}, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        engine::World world;
        world.SetScreenSize(c.screen);
        auto* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

// Expand fits the whole reference rectangle: the tighter of the two ratios wins, so a 4:3
// tablet scales by its height and a tall phone by its width.
TEST(Canvas, ExpandFitsTheWholeReferenceOnEveryScreen) {
    struct Case {
        glm::ivec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f},
        {{540, 960}, 0.5f},
        {{1536, 2048}, 2048.0f / 1920.0f},
        {{1440, 3120}, 1440.0f / 1080.0f},
        {{1920, 1080}, 1080.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        engine::World world;
        world.SetScreenSize(c.screen);
        auto* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        canvas->expand = true;
        // An uneven match is set on purpose: with expand on it must not influence the scale.
        canvas->matchWidthOrHeight = 0.7f;
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        const glm::vec2 units = canvas->SizeInUnits();
        // The canvas may be larger than the reference but not smaller. A 1536 x 2048 screen at
        // scale 1.0667 is 1440 x 1920 units, so the spare room is in the width.
        EXPECT_GE(units.x, 1080.0f - 1e-2f);
        EXPECT_GE(units.y, 1920.0f - 1e-2f);
    }
}

TEST(Canvas, BrokenReferenceFallsBackToScaleOne) {
    engine::World world;
    auto* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
    // A zero width would mean dividing by zero, so the scale must fall back to 1 and not become
    // infinite.
    canvas->referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    // The reference is made valid again so that the NaN match is the one thing wrong in the second
    // check.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = NAN;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

// Leaves the screen at its default size of 1080 x 1920, which the expected rectangles rely on.
struct RectFixture : ::testing::Test {
    engine::World world;
    Canvas* canvas = nullptr;
    void SetUp() override { canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>(); }
    // No parent here means the canvas, so an object outside any canvas has to be made with
    // CreateUIObject directly.
    RectTransform& Make(const char* name, engine::Transform* parent = nullptr) {
        return *CreateUIObject(world, name, parent != nullptr ? parent : &canvas->transform())
                    ->GetComponent<RectTransform>();
    }
};

// The size is the anchor span plus the size delta, and the pivot sits at its place between the
// anchors plus the position. Centred: 540 - 50 = 490 and 960 - 50 = 910. Stretched: 1080 - 40 =
// 1040 wide, centred, so x runs from 20 to 1060. With pivot (0, 1) the top left corner lies on the
// centre point, so the rectangle runs from (540, 860) to (640, 960).
TEST_F(RectFixture, RectFollowsAnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {490, 910},
         {590, 1010}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20}, {210, 70}},
        {"top-right, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {100, 40},
         {975, 1875},
         {1075, 1915}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -100},
         {20, 50},
         {1060, 1870}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 200}, {0, 30}, {1080, 230}},
        {"offset pivot moves the rect",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {540, 860},
         {640, 960}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Make(c.what);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.size);
        ExpectRect(rt.GetScreenRect(), c.min, c.max, c.what);
    }
}

TEST_F(RectFixture, CanvasScaleAndParentChainCompose) {
    world.SetScreenSize({2160, 3840});  // scale 2
    RectTransform& panel = Make("Panel");
    panel.SetAnchors({0, 0}, {0, 0});
    panel.SetPivot({0, 0});
    panel.SetAnchoredPosition({100, 200});
    panel.SetSizeDelta({400, 300});
    // Units double into pixels: the corner (100, 200) lands on (200, 400), and 400 x 300 units
    // cover 800 x 600 pixels.
    ExpectRect(panel.GetScreenRect(), {200, 400}, {1000, 1000}, "panel");

    RectTransform& child = Make("Child", &panel.transform());
    child.SetAnchors({1, 1}, {1, 1});
    child.SetPivot({1, 1});
    child.SetSizeDelta({50, 50});
    // Anchor and pivot both sit at the upper right, so the child's 100 pixels extend back from
    // 1000 to 900.
    ExpectRect(child.GetScreenRect(), {900, 900}, {1000, 1000}, "child at the panel's corner");

    // A plain object between them fills its parent.
    engine::GameObject* plain = world.CreateGameObject("Plain", &panel.transform());
    RectTransform& grandchild = Make("Grandchild", &plain->transform());
    grandchild.Stretch();
    ExpectRect(grandchild.GetScreenRect(), {200, 400}, {1000, 1000}, "through a plain node");

    // Scale on the panel scales its subtree about the panel's pivot.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel.GetScreenRect(), {200, 400}, {600, 700}, "scaled panel");
    // The child keeps its place at the panel's corner, now (600, 700), and halves from 100 to 50
    // pixels.
    ExpectRect(child.GetScreenRect(), {550, 650}, {600, 700}, "scaled child");
    // The canvas scale of 2 times the panel's 0.5 leaves one pixel per unit.
    EXPECT_FLOAT_EQ(child.PixelScale().x, 1.0f);
}

TEST_F(RectFixture, ScreenPositionRoundTripsThroughAnchoredPosition) {
    RectTransform& panel = Make("Panel");
    // The panel spans x from 216 to 864 and y from 192 to 960, so the icon's anchor falls at (378,
    // 960). Neither the parent's corner nor the anchor is at the origin, and the setter has to
    // allow for both.
    panel.SetAnchors({0.2f, 0.1f}, {0.8f, 0.5f});
    panel.SetSizeDelta({0, 0});
    RectTransform& icon = Make("Icon", &panel.transform());
    icon.SetAnchors({0.25f, 1}, {0.25f, 1});
    icon.SetScreenPosition({333, 444});
    EXPECT_NEAR(icon.ScreenPosition().x, 333.0f, 1e-3f);
    EXPECT_NEAR(icon.ScreenPosition().y, 444.0f, 1e-3f);
    // Local points are measured from the icon's own screen position: 343 - 333 = 10 at scale 1.
    EXPECT_NEAR(icon.ScreenToLocalPoint({343, 444}).x, 10.0f, 1e-3f);
}

TEST_F(RectFixture, OffsetsEditTheCornersOnly) {
    RectTransform& rt = Make("Bar");
    rt.SetAnchors({0, 0}, {1, 1});
    // An off-centre pivot shows that the offsets place the corners whatever the pivot is.
    rt.SetPivot({0.3f, 0.7f});
    rt.SetOffsetMin({10, 20});
    // Setting the upper corner must leave the lower one at (10, 20). The upper one lands at 1080 -
    // 30 = 1050 and 1920 - 40 = 1880.
    rt.SetOffsetMax({-30, -40});
    ExpectRect(rt.GetScreenRect(), {10, 20}, {1050, 1880}, "offsets");
    EXPECT_NEAR(rt.offsetMin().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().y, -40.0f, 1e-4f);
}

TEST_F(RectFixture, TheRootCanvasCoversTheScreenAndObjectsOutsideACanvasUsePixels) {
    RectTransform& canvasRect = RectTransform::Of(canvas->gameObject());
    canvasRect.SetSizeDelta({5, 5});  // driven by the canvas, ignored
    ExpectRect(canvasRect.GetScreenRect(), {0, 0}, {1080, 1920}, "canvas");
    // A second call to Of returns the same component and does not add another.
    EXPECT_EQ(&RectTransform::Of(canvas->gameObject()), &canvasRect);
    EXPECT_EQ(canvasRect.canvas(), canvas);

    // With no parent and no canvas the rectangle is laid out against the screen in pixels: 10 x 10
    // around the centre (540, 960).
    RectTransform& loose = *CreateUIObject(world, "Loose", nullptr)->GetComponent<RectTransform>();
    loose.SetSizeDelta({10, 10});
    ExpectRect(loose.GetScreenRect(), {535, 955}, {545, 965}, "no canvas");
    EXPECT_EQ(loose.canvas(), nullptr);
}

TEST(CanvasGroup, AlphaMultipliesDownAndIgnoreParentGroupsStops) {
    engine::World world;
    auto* root = world.CreateGameObject("Root");
    auto* mid = world.CreateGameObject("Mid", &root->transform());
    auto* leaf = world.CreateGameObject("Leaf", &mid->transform());
    auto* rootGroup = root->AddComponent<engine::CanvasGroup>();
    auto* midGroup = mid->AddComponent<engine::CanvasGroup>();
    rootGroup->alpha = 0.5f;
    midGroup->alpha = 0.4f;
    // Groups multiply down the chain: 0.5 * 0.4 = 0.2. The image's own alpha of 0.5 then brings it
    // to 0.1.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(*leaf), 0.2f);
    auto* image = leaf->AddComponent<engine::Image>();
    image->color = engine::Color(1, 1, 1, 0.5f);
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.1f);

    rootGroup->interactable = false;
    EXPECT_FALSE(engine::CanvasGroup::EffectiveInteractable(*leaf));
    // Cuts the chain at the middle group, so the leaf sees alpha 0.4 alone and no longer inherits
    // the root's ban on interaction.
    midGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(*leaf), 0.4f);
    EXPECT_TRUE(engine::CanvasGroup::EffectiveInteractable(*leaf));
    // Disabling the middle group removes its ignore flag along with its alpha, so the root's 0.5
    // reaches the leaf again.
    midGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(*leaf), 0.5f)
        << "disabled counts as absent";
}

}  // namespace
