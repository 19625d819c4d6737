// A fresh install's first start screen, drawn by the real executable: the buy lesson's hand taps
// the add button and its title "BUY" stands above it, with the rest of the screen darkened.
// Where the pieces are comes from the same scene loaded in-process for the same frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/UIButton.h"
#include "game/flow/ui_main/UIManager.h"
#include "game/ui/UIStartPanel.h"
#include "game/ui/UITutorialCharacterBuy.h"
#include "integration/ScreenshotSupport.h"

namespace {

namespace shot = screenshot_support;
using shot::kHeight;
using shot::kWidth;
using shot::ScreenshotTest;

constexpr std::uint32_t kAppSeed = 1;
constexpr float kAppFrame = 1.0f / 60.0f;

// The hand sprite's skin tone (tools/spritegen), also when the lesson's fade leaves it a
// little darker.
bool IsSkin(const unsigned char* p) {
    return p[0] > 200 && p[1] > 160 && p[1] < 235 && p[2] > 120 && p[2] < 210 && p[0] > p[2] + 30;
}

struct FreshInstall {
    FreshInstall() {
        engine::PlayerPrefs::SetCurrent(prefs.get());
        engine::Analytics::SetSink(&analytics);
        world = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, kAppSeed, {kWidth, kHeight}});
        world->SetScreenSize({kWidth, kHeight});
    }
    ~FreshInstall() {
        world.reset();
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    bool Run(std::string& error) {
        if (!engine::LoadScene(*world, "scenes/main.json", error))
            return false;
        for (int i = 0; i < shot::kFrames; ++i) world->Tick(kAppFrame);
        return true;
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics;
    std::unique_ptr<engine::World> world;
};

TEST_F(ScreenshotTest, FreshInstallShowsTheBuyLessonOverTheAddButton) {
    const shot::fs::path png = dir_ / "lesson.png";
    shot::ShotRun run = shot::RunHeadlessScreenshot({}, dir_ / "data", png);
    if (run.NoOffscreenGl())
        GTEST_SKIP() << "no offscreen GL here: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    shot::Picture pic;
    ASSERT_TRUE(shot::LoadPng(png, pic)) << "screenshot is not a PNG";

    FreshInstall replay;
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
        SCOPED_TRACE("add button stays lit");
        // The button's blue face, seen through the spotlight rather than the darkened rest.
        const shot::PixelCount blue = shot::CountPixels(
            pic, add, [](const unsigned char* p) { return p[2] > 200 && p[2] > p[0] + 100; });
        EXPECT_GT(blue.matched, blue.inside / 3) << blue.matched << " of " << blue.inside;
    }
}

}  // namespace
