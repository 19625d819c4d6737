// The real executable photographs the start screen of a player who owns a fighter, once with the
// next one out of reach and once with money to spare: the add button must be greyed and dimmed,
// its label faded, in the first, and show its own colour with a white label in the second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/PartyManager.h"
#include "game/ui/UIStartPanel.h"
#include "integration/ScreenshotSupport.h"

namespace {

namespace shot = screenshot_support;
using shot::kHeight;
using shot::kWidth;
using shot::ScreenshotTest;

constexpr const char* kParty = "0.thrower_1,";

// A player past the first two levels: their lessons would clear the board and make the next
// fighter affordable.
void WriteSave(engine::Prefs& prefs, int money) {
    prefs.SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
    prefs.SetInt(MoneyService::PREFS_KEY_MONEY, money);
    prefs.SetString(PartyManager::PREFS_PARTY, kParty);
    prefs.SetInt(PartyManager::PREFS_BUY_COUNT, 1);
}

// What the add button looks like on that save, from the scene loaded in-process: its rectangle,
// its authored face colour and the face colour it shows.
struct ButtonOnSave {
    engine::ScreenRect rect;
    engine::Color authored;
    engine::Color shown;
    bool interactable = false;
};

ButtonOnSave Replay(int money) {
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    WriteSave(*prefs, money);
    engine::MemoryAnalyticsSink analytics;
    engine::PlayerPrefs::SetCurrent(prefs.get());
    engine::Analytics::SetSink(&analytics);
    ButtonOnSave out;
    {
        engine::World world(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {kWidth, kHeight}});
        world.SetScreenSize({kWidth, kHeight});
        std::string error;
        EXPECT_TRUE(engine::LoadScene(world, "scenes/main.json", error)) << error;
        for (int i = 0; i < shot::kFrames; ++i) world.Tick(1.0f / 60.0f);
        auto* panel = world.FindObjectOfType<UIStartPanel>();
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr && panel->AddButton() != nullptr) {
            engine::GameObject& button = panel->AddButton()->gameObject();
            // The idle pulse scales the button; measure it at rest.
            const glm::vec3 scale = button.transform().localScale();
            button.transform().SetLocalScale(glm::vec3(1.0f));
            out.rect = engine::RectTransform::ScreenRectOf(button);
            button.transform().SetLocalScale(scale);
            auto* face = button.GetComponent<engine::Image>();
            out.authored = face->color;
            out.shown = face->EffectiveColor();
            out.interactable = panel->AddButton()->Interactable();
        }
    }
    engine::Analytics::SetSink(nullptr);
    engine::PlayerPrefs::SetCurrent(nullptr);
    return out;
}

bool Near(const unsigned char* p, const engine::Color& c, int tolerance) {
    return std::abs(p[0] - c.r * 255.0f) <= tolerance &&
           std::abs(p[1] - c.g * 255.0f) <= tolerance && std::abs(p[2] - c.b * 255.0f) <= tolerance;
}

// The button's rectangle shrunk towards its centre, clear of the rounded corners and the pulse.
engine::ScreenRect Inner(const engine::ScreenRect& r) {
    const glm::vec2 margin = r.size() * 0.12f;
    return {r.min + margin, r.max - margin};
}

TEST_F(ScreenshotTest, AddButtonGreysOutWhenTheNextFighterIsOutOfReach) {
    struct Case {
        const char* name;
        int money;
        bool affordable;
    };
    for (const Case c : {Case{"short", 5, false}, Case{"rich", 5000, true}}) {
        SCOPED_TRACE(c.name);
        const shot::fs::path data = dir_ / (std::string("data-") + c.name);
        {
            std::string error;
            std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(data, &error);
            ASSERT_NE(prefs, nullptr) << error;
            WriteSave(*prefs, c.money);
        }
        const shot::fs::path png = dir_ / (std::string(c.name) + ".png");
        shot::ShotRun run = shot::RunHeadlessScreenshot({}, data, png);
        if (run.NoOffscreenGl())
            GTEST_SKIP() << "no offscreen GL here: " << run.output;
        ASSERT_EQ(run.status, 0) << run.output;
        shot::Picture pic;
        ASSERT_TRUE(shot::LoadPng(png, pic));
        ASSERT_EQ(pic.w, kWidth);

        const ButtonOnSave button = Replay(c.money);
        ASSERT_EQ(button.interactable, c.affordable);
        const engine::ScreenRect inner = Inner(button.rect);
        SCOPED_TRACE("button " + shot::Describe(inner));
        const shot::PixelCount own = shot::CountPixels(
            pic, inner, [&](const unsigned char* p) { return Near(p, button.authored, 24); });
        const shot::PixelCount label = shot::CountPixels(pic, inner, shot::IsWhite);
        if (c.affordable) {
            EXPECT_GT(own.matched, own.inside / 3) << "the face is not in its own colour";
            EXPECT_GT(label.matched, 300) << "no white label";
            continue;
        }
        EXPECT_LT(own.matched, own.inside / 100) << "the face still shows its own colour";
        const shot::PixelCount greyed = shot::CountPixels(
            pic, inner, [&](const unsigned char* p) { return Near(p, button.shown, 24); });
        EXPECT_GT(greyed.matched, greyed.inside / 3) << "the greyed face is not drawn";
        // Greyed: little colour left, and darker than the face it stands for.
        const engine::Color g = button.shown;
        const float hi = std::max({g.r, g.g, g.b}), lo = std::min({g.r, g.g, g.b});
        const float authoredHi =
            std::max({button.authored.r, button.authored.g, button.authored.b});
        const float authoredLo =
            std::min({button.authored.r, button.authored.g, button.authored.b});
        EXPECT_LT((hi - lo) / hi, 0.5f * (authoredHi - authoredLo) / authoredHi);
        EXPECT_LT(hi, 0.75f * authoredHi);
        EXPECT_LT(label.matched, 20) << "the faded label still reads as full white";
    }
}

}  // namespace
