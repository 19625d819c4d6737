// A fresh install's first start screen, drawn by the real executable: the buy lesson's hand taps
// the add button and its title "BUY" stands above it, with the rest of the screen darkened.
// Where the pieces are comes from the same scene loaded in-process for the same frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCellTiles.h"
#include "game/controls/UIButton.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/LevelTitle.h"
#include "game/ui/UIStartPanel.h"
#include "game/ui/UITutorialCharacterBuy.h"
#include "integration/ScreenshotSupport.h"

namespace {

namespace shot = screenshot_support;
using shot::kHeight;
using shot::kWidth;
using shot::ScreenshotTest;

// The hand sprite's skin tone (tools/spritegen), also when the lesson's fade leaves it a
// little darker.
bool IsSkin(const unsigned char* p) {
    return p[0] > 200 && p[1] > 160 && p[1] < 235 && p[2] > 120 && p[2] < 210 && p[0] > p[2] + 30;
}

double Luma(const unsigned char* p) {
    return p[0] * 0.3 + p[1] * 0.59 + p[2] * 0.11;
}

// A few pixels around a point, so one stray texel of the stone does not decide.
double MeanLuma(const shot::Picture& pic, glm::vec2 at) {
    double sum = 0.0;
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (x < 0 || y < 0 || x >= pic.w || y >= pic.h)
                continue;
            sum += Luma(pic.At(x, y));
            ++n;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

TEST_F(ScreenshotTest, FreshInstallShowsTheBuyLessonOverTheAddButton) {
    const shot::fs::path png = dir_ / "lesson.png";
    shot::ShotRun run = shot::RunHeadlessScreenshot({}, dir_ / "data", png);
    if (run.NoOffscreenGl())
        GTEST_SKIP() << "no offscreen GL here: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    shot::Picture pic;
    ASSERT_TRUE(shot::LoadPng(png, pic)) << "screenshot is not a PNG";

    shot::MainSceneReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Run(error)) << error;
    engine::World& world = *replay.world;
    auto* lesson = world.FindObjectOfType<UITutorialCharacterBuy>();
    ASSERT_NE(lesson, nullptr) << "level 1 has no buy lesson";
    ASSERT_TRUE(lesson->gameObject().activeInHierarchy()) << "a fresh install skipped it";
    ASSERT_TRUE(lesson->_mainGroup && lesson->hand && lesson->_title);
    EXPECT_NEAR(lesson->_mainGroup->alpha, 1.0f, 1e-4f);
    auto* panel = world.FindObjectOfType<UIStartPanel>();
    ASSERT_TRUE(panel != nullptr && panel->AddButton());
    const engine::ScreenRect add =
        engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject());

    {
        SCOPED_TRACE("title");
        EXPECT_EQ(lesson->_title->text, "BUY");
        const engine::ScreenRect title =
            engine::RectTransform::ScreenRectOf(lesson->_title->gameObject());
        EXPECT_GT(title.center().y, add.max.y) << "the title stands above the button";
        const shot::PixelCount gold = shot::CountPixels(pic, title, shot::IsGold);
        EXPECT_GT(gold.matched, 1500) << "title box " << shot::Describe(title);
    }

    {
        SCOPED_TRACE("hand");
        const engine::ScreenRect hand =
            engine::RectTransform::ScreenRectOf(lesson->hand->gameObject());
        EXPECT_GT(engine::CanvasGroup::EffectiveAlpha(lesson->hand->gameObject()), 0.9f);
        // At this moment of its pass the hand has arrived and taps: its fingertip, the pivot,
        // rests on the button.
        const glm::vec2 tip =
            engine::RectTransform::Of(lesson->hand->gameObject()).ScreenPosition();
        EXPECT_TRUE(add.Contains(tip))
            << "fingertip " << tip.x << "," << tip.y << " button " << shot::Describe(add);
        const shot::PixelCount skin = shot::CountPixels(pic, hand, IsSkin);
        EXPECT_GT(skin.matched, skin.inside / 5) << skin.matched << " skin of " << skin.inside;
        const shot::PixelCount elsewhere = shot::CountPixels(
            pic, {{0.0f, kHeight * 0.6f}, {static_cast<float>(kWidth), kHeight - 1.0f}}, IsSkin);
        EXPECT_LT(elsewhere.matched, 50) << "skin where no hand is";
    }

    {
        SCOPED_TRACE("level title");
        auto* title = world.FindObjectOfType<Orlath::UI::Elements::LevelTitle>();
        ASSERT_TRUE(title != nullptr && title->_titleUI);
        EXPECT_EQ(title->_titleUI->text, "LEVEL 1 ");
        // Gold glyphs, dimmed by the lesson's backdrop but still far from the grass and sky.
        const shot::PixelCount glyphs = shot::CountPixels(
            pic, engine::RectTransform::ScreenRectOf(title->_titleUI->gameObject()),
            [](const unsigned char* p) { return p[0] > 110 && p[0] > p[2] + 80; });
        EXPECT_GT(glyphs.matched, 300) << glyphs.matched << " of " << glyphs.inside;
    }

    {
        SCOPED_TRACE("cells drawn on the player's board");
        BattlefieldArea* area = CurrentPlayerArea();
        engine::Camera* camera = engine::Camera::main(world);
        ASSERT_TRUE(area != nullptr && camera != nullptr);
        ASSERT_GE(area->CellCount(), 2);
        auto* tiles = world.FindObjectOfType<BattlefieldCellTiles>();
        ASSERT_NE(tiles, nullptr) << "the board draws no cells";
        EXPECT_EQ(tiles->TileCount(), area->CellCount());
        // Between two neighbouring cells the tiles' dark rims cross the line from one centre to
        // the other: somewhere along it the picture is darker than at both centres.
        int darkSeams = 0, seams = 0;
        for (int i = 0; i + 1 < area->CellCount(); ++i) {
            const glm::vec3 a = area->GetCell(i)->position, b = area->GetCell(i + 1)->position;
            if (glm::distance(a, b) > 2.5f)
                continue;
            const glm::vec2 sa(camera->WorldToScreenPoint(a)), sb(camera->WorldToScreenPoint(b));
            double darkest = 1e9;
            for (float t = 0.2f; t <= 0.8f; t += 0.02f)
                darkest = std::min(darkest, MeanLuma(pic, glm::mix(sa, sb, t)));
            ++seams;
            if (darkest + 15.0 < std::min(MeanLuma(pic, sa), MeanLuma(pic, sb)))
                ++darkSeams;
        }
        ASSERT_GT(seams, 0);
        EXPECT_EQ(darkSeams, seams) << "seams between cells that read darker than the cells";
    }

    {
        SCOPED_TRACE("add button stays lit");
        // The button's blue face, seen through the spotlight rather than the darkened rest.
        const shot::PixelCount blue = shot::CountPixels(
            pic, add, [](const unsigned char* p) { return p[2] > 200 && p[2] > p[0] + 100; });
        EXPECT_GT(blue.matched, blue.inside / 3) << blue.matched << " of " << blue.inside;
    }
}

}  // namespace
