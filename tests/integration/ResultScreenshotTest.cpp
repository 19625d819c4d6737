// The real executable plays a seeded battle with the scripted player and is photographed on its
// result screen, and again the frame the level transition's cover is fully closed over it. The
// same run replayed in-process gives the frames and the rectangles: the title's glyphs, the
// money counter's coin and the labelled button must be inside theirs, and nothing of the panel
// may show over the closed cover.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/render/TextOutline.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/phases/camera/LevelTransitionEffect.h"
#include "game/phases/main/UIManager.h"
#include "game/tools/Autoplayer.h"
#include "game/ui/UIEndBattlePanel.h"
#include "integration/ScreenshotSupport.h"

namespace {

namespace shot = screenshot_support;
using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;
using shot::kHeight;
using shot::kWidth;
using shot::ScreenshotTest;

// The in-process replay finds out when to take the pictures, and the executable then takes them.
// AutoplayReplay counts its frames, and the counts at the result screen and at the closed cover
// become the --frames values of two RunAutoplayShot calls. That works only while both sides share
// the seed, the frame step, the picture size and an empty store. Rectangles and colours are read
// from the replay at the result frame, before it is stepped on to the cover.
constexpr std::uint32_t kSeed = 7;
// Must equal the executable's own step, or the same frame number would mean another moment of the
// battle. At this step the 64 frames below last about 1.07 s.
constexpr float kAppFrame = 1.0f / 60.0f;
// After the result screen appears: the title and the button have popped in, and the scripted
// player (which waits a little over a second) has not pressed yet.
constexpr int kResultFrames = 64;

// The executable's autoplay run, frame for frame, on an empty store.
struct AutoplayReplay {
    // The store and the sink are set before the world is built, so whatever starts with the world
    // or the scene already finds the in-memory ones.
    AutoplayReplay() {
        engine::PlayerPrefs::SetCurrent(prefs.get());
        engine::Analytics::SetSink(&analytics);
        world = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, kSeed, {kWidth, kHeight}});
        world->SetScreenSize({kWidth, kHeight});
    }
    // The player was built on the world, so it goes first. The world goes while the store and sink
    // are still set, because objects may write to them as they are destroyed.
    ~AutoplayReplay() {
        player.reset();
        world.reset();
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    // Frame uses the player made here, so it may be called only after this has returned true.
    bool Load(std::string& error) {
        if (!engine::LoadScene(*world, "scenes/main.json", error))
            return false;
        player = std::make_unique<Autoplayer>(*world);
        return true;
    }
    // The player acts before the tick; the other order would shift its input by a frame and part
    // the replay from the executable's run. The counter holds finished ticks, which is what
    // --frames asks for.
    void Frame() {
        player->BeforeFrame();
        world->Tick(kAppFrame);
        ++frames;
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<Autoplayer> player;
    int frames = 0;
};

shot::ShotRun RunAutoplayShot(const shot::fs::path& dir, int frames, const shot::fs::path& png) {
    const shot::fs::path log = dir / (png.stem().string() + "-log.txt");
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '") +
        RAGMERGE_BINARY + "' --headless --autoplay --seed " + std::to_string(kSeed) + " --frames " +
        std::to_string(frames) + " --size " + std::to_string(kWidth) + "x" +
        std::to_string(kHeight) + " --screenshot '" + png.string() + "' --data-dir '" +
        (dir / ("data-" + png.stem().string())).string() + "' > '" + log.string() + "' 2>&1";
    shot::ShotRun run;
    run.status = std::system(command.c_str());
    run.output = shot::ReadFile(log);
    return run;
}

// Scales the colour's 0 to 1 channels to bytes and compares each one alone, ignoring alpha. A
// channel of 0.5 is 127.5, so a tolerance of 40 accepts 88 to 167.
bool Near(const unsigned char* p, const engine::Color& c, int tolerance) {
    return std::abs(p[0] - c.r * 255.0f) <= tolerance &&
           std::abs(p[1] - c.g * 255.0f) <= tolerance && std::abs(p[2] - c.b * 255.0f) <= tolerance;
}

// A missing child is recorded as a failure and gives a default rectangle. ASSERT cannot be used
// here, since it returns no value.
engine::ScreenRect RectOf(engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? engine::RectTransform::ScreenRectOf(t->gameObject()) : engine::ScreenRect{};
}

TEST_F(ScreenshotTest, ResultScreenShowsTitleRewardCoinAndButtonAndTheCoverHidesIt) {
    AutoplayReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(error)) << error;
    // The cap of 18000 frames is 300 s of play, so a battle that never ends fails the test instead
    // of hanging it. Either outcome will do.
    while (replay.frames < 60 * 300 && UIManager::Default()->CurentState() != UIState::Win &&
           UIManager::Default()->CurentState() != UIState::Fail)
        replay.Frame();
    const UIState result = UIManager::Default()->CurentState();
    ASSERT_TRUE(result == UIState::Win || result == UIState::Fail) << "no battle ended";
    for (int i = 0; i < kResultFrames; ++i) replay.Frame();
    // A press would have left the result state, and the rectangles below would belong to another
    // screen.
    ASSERT_EQ(UIManager::Default()->CurentState(), result) << "pressed too early";
    const int resultFrame = replay.frames;

    engine::GameObject* panel = replay.world->Find(
        std::string("Canvas/") + (result == UIState::Win ? "WinPanel" : "FailPanel"));
    engine::GameObject* topBar = replay.world->Find("Canvas/TopBar");
    ASSERT_TRUE(panel != nullptr && topBar != nullptr);
    const engine::ScreenRect title = RectOf(*panel, "Title");
    const std::string buttonName = result == UIState::Win ? "NextButton" : "RestartButton";
    const engine::ScreenRect button = RectOf(*panel, buttonName);
    const engine::ScreenRect money = RectOf(*topBar, "Money");
    // Colours come from the live components, so restyling the panel in content needs no change
    // here.
    const engine::Color titleColor =
        panel->transform().Find("Title")->gameObject().GetComponent<engine::RichTextLabel>()->color;
    const engine::Color outlineColor =
        panel->transform().Find("Title")->gameObject().GetComponent<engine::TextOutline>()->color;
    const engine::Color buttonColor = panel->transform()
                                          .Find(buttonName)
                                          ->gameObject()
                                          .GetComponentInChildren<engine::Image>()
                                          ->color;

    // On to the frame the cover is shut.
    auto* cover = Orlath::UI::Camera::LevelTransitionEffect::Default();
    ASSERT_TRUE(cover != nullptr && cover->_hole);
    // Allows 600 more frames, 10 s, for the press and the closing. The loop stops on the first
    // frame with the hole at zero scale, and the check after it tells that from running out of
    // frames.
    while (replay.frames < resultFrame + 600 && cover->_hole->transform().localScale().x > 0.0f)
        replay.Frame();
    ASSERT_EQ(cover->_hole->transform().localScale().x, 0.0f) << "the cover never closed";
    const int closedFrame = replay.frames;
    RecordProperty("resultFrame", resultFrame);
    RecordProperty("closedFrame", closedFrame);

    const shot::fs::path resultPng = dir_ / "result.png";
    shot::ShotRun run = RunAutoplayShot(dir_, resultFrame, resultPng);
    if (run.NoOffscreenGl())
        GTEST_SKIP() << "no offscreen GL here: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    shot::Picture pic;
    ASSERT_TRUE(shot::LoadPng(resultPng, pic));
    ASSERT_EQ(pic.w, kWidth);

    {
        SCOPED_TRACE("title " + shot::Describe(title));
        // The threshold is a share of the title's rectangle: with 14400 pixels inside, more than
        // 1200 must match. A title wholly off the picture has 0 inside and 0 matched, and fails
        // too.
        const shot::PixelCount glyphs = shot::CountPixels(
            pic, title, [&](const unsigned char* p) { return Near(p, titleColor, 40); });
        EXPECT_GT(glyphs.matched, glyphs.inside / 12) << "too little of the title's colour";
        const shot::PixelCount outline = shot::CountPixels(
            pic, title, [&](const unsigned char* p) { return Near(p, outlineColor, 40); });
        EXPECT_GT(outline.matched, outline.inside / 40) << "no dark outline round the glyphs";
    }
    {
        SCOPED_TRACE("money counter " + shot::Describe(money));
        // Unlike the shares used for the title, these counts are absolute, so they depend on the
        // picture's size.
        const shot::PixelCount coin = shot::CountPixels(pic, money, shot::IsGold);
        EXPECT_GT(coin.matched, 150) << "no coin in the counter";
        const shot::PixelCount digits = shot::CountPixels(pic, money, shot::IsWhite);
        EXPECT_GT(digits.matched, 60) << "no number in the counter";
    }
    {
        SCOPED_TRACE("button " + shot::Describe(button));
        const shot::PixelCount face = shot::CountPixels(
            pic, button, [&](const unsigned char* p) { return Near(p, buttonColor, 30); });
        EXPECT_GT(face.matched, face.inside / 2) << "the button is not drawn";
        const shot::PixelCount label = shot::CountPixels(pic, button, shot::IsWhite);
        EXPECT_GT(label.matched, label.inside / 40) << "the button has no label";
    }

    const shot::fs::path coverPng = dir_ / "cover.png";
    // Plays the whole battle again from its first frame. The first run has already shown that
    // offscreen GL works, so any failure here is a real one.
    run = RunAutoplayShot(dir_, closedFrame, coverPng);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(shot::LoadPng(coverPng, pic));
    const engine::Color coverColor(16.0f / 255.0f, 16.0f / 255.0f, 24.0f / 255.0f, 1.0f);
    const shot::PixelCount covered =
        shot::CountPixels(pic, {{0.0f, 0.0f}, {float(kWidth), float(kHeight)}},
                          [&](const unsigned char* p) { return Near(p, coverColor, 6); });
    // Of 540 x 960 = 518400 pixels, at least 517881 must match, which leaves room for 519 strays.
    // The product stays within int at this size.
    EXPECT_GE(covered.matched, covered.inside * 999 / 1000)
        << "something shows over the closed cover";
}

}  // namespace
