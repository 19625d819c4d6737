// Runs the real executable headless with --screenshot on the game's own content, as a fresh
// install sees it, and checks the picture against the same scene loaded in-process and run for
// the same frames: sky, ground, the enemy fighter on its board, and the add button's coin label.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/characters/FighterTint.h"
#include "game/combat/Health.h"
#include "game/core/LevelManager.h"
#include "game/flow/LevelMaster.h"
#include "game/ui/UITutorialCharacterBuy.h"
#include "integration/ScreenshotSupport.h"

namespace {

namespace shot = screenshot_support;
using shot::kHeight;
using shot::kWidth;
using shot::ScreenshotTest;

using shot::MainSceneReplay;

// The grass texture's mean brightness (tools/texturegen).
constexpr float kGrassMeanBrightness = 0.94f;

TEST_F(ScreenshotTest, MainSceneShowsSkyGroundEnemyFighterAndCoinLabel) {
    const shot::fs::path png = dir_ / "main.png";
    shot::ShotRun run = shot::RunHeadlessScreenshot({}, dir_ / "data", png);
    if (run.NoOffscreenGl())
        GTEST_SKIP() << "no offscreen GL here: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    shot::Picture pic;
    ASSERT_TRUE(shot::LoadPng(png, pic)) << "screenshot is not a PNG";
    ASSERT_EQ(pic.w, kWidth);
    ASSERT_EQ(pic.h, kHeight);

    MainSceneReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Run(error)) << error;
    engine::World& world = *replay.world;
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);

    EXPECT_GT(shot::LuminanceSpread(pic), 10.0) << "blank picture";

    auto* sky = world.assets().LoadAs<engine::SkyMaterial>("materials/sky_day.json");
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(LevelManager::Default(), nullptr);
    engine::GameObject* level = LevelManager::Default()->CurrentLevelRoot();
    ASSERT_NE(level, nullptr) << "no level placed";

    {
        // The start camera looks down on the meadow; wherever a row still sees above the
        // horizon, it shows the sky's colour along the ray.
        SCOPED_TRACE("sky");
        std::vector<int> skyRows;
        for (int y : {kHeight - 3, kHeight - 30, kHeight - 60})
            if (camera->ScreenPointToRay({0.5f, y + 0.5f}).direction.y > 0.02f)
                skyRows.push_back(y);
        shot::ExpectSkyAlongRays(pic, *camera, *sky, skyRows, {10, kWidth / 2, kWidth - 10}, 4.0f);
    }

    {
        // The cameras look down on the boards, so the bottom rows show the ground, not the
        // sky's bottom colour: there the pixels must be the ground's sunlit colour, its base
        // colour times the sky's ambient from straight up plus the sun's light on a flat floor.
        SCOPED_TRACE("ground");
        engine::Transform* ground = level->transform().Find("Ground/Surface");
        ASSERT_NE(ground, nullptr);
        auto* surface = ground->gameObject().GetComponent<engine::MeshRenderer>();
        engine::GameObject* sun = world.Find("Sun");
        ASSERT_TRUE(surface != nullptr && sun != nullptr && sun->GetComponent<engine::Light>());
        const engine::Light& light = *sun->GetComponent<engine::Light>();
        const engine::Color base = surface->EffectiveColor();
        const float sunOnFloor = std::max(0.0f, -light.transform().forward().y) * light.intensity;
        const glm::vec3 lit =
            glm::min(glm::vec3(base.r, base.g, base.b) *
                         (glm::vec3(sky->topColor.r, sky->topColor.g, sky->topColor.b) *
                              sky->ambientIntensity +
                          glm::vec3(light.color.r, light.color.g, light.color.b) * sunOnFloor),
                     glm::vec3(1.0f)) *
            255.0f;
        // A fresh install meets the buy lesson: its backdrop darkens the screen by its alpha
        // everywhere but the spotlight around the add button (the middle tenth of its image),
        // where the hand also moves. Patches there are not plain ground any more.
        auto* lesson = world.FindObjectOfType<UITutorialCharacterBuy>();
        ASSERT_TRUE(lesson != nullptr && lesson->background) << "no buy lesson on level 1";
        const engine::ScreenRect dimmed =
            engine::RectTransform::ScreenRectOf(lesson->background->gameObject());
        const glm::vec2 spotHalf = dimmed.size() * 0.05f;
        const engine::ScreenRect spot{dimmed.center() - spotHalf, dimmed.center() + spotHalf};
        const float keep = 1.0f - lesson->background->EffectiveColor().a;
        EXPECT_GT(keep, 0.3f) << "the lesson hides the scene";
        int checked = 0;
        // The grass texture varies the brightness around its mean by about a tenth, so a patch's
        // mean is compared, within the texture's spread.
        for (int x : {40, kWidth / 2, kWidth - 40}) {
            SCOPED_TRACE("ground patch at " + std::to_string(x));
            if (x + 16 > spot.min.x && x - 16 < spot.max.x)
                continue;
            ++checked;
            ASSERT_LT(camera->ScreenPointToRay({x + 0.5f, 20.5f}).direction.y, 0.0f)
                << "looks above the horizon";
            glm::vec3 mean(0.0f);
            int n = 0;
            for (int y = 4; y < 36; ++y)
                for (int dx = -16; dx < 16; ++dx, ++n) {
                    const unsigned char* p = pic.At(x + dx, y);
                    mean += glm::vec3(p[0], p[1], p[2]);
                }
            mean /= static_cast<float>(n);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(mean[c], lit[c] * keep * kGrassMeanBrightness, lit[c] * keep * 0.12f)
                    << "channel " << c;
            EXPECT_GT(mean.y, mean.x * 1.2f) << "grass reads green";
        }
        EXPECT_EQ(checked, 2) << "the patches beside the spotlight";
    }

    {
        SCOPED_TRACE("enemy fighter");
        auto* master = level->GetComponentInChildren<LevelMaster>();
        ASSERT_NE(master, nullptr);
        BattlefieldArea* enemyField = master->GetBattlefield(1);
        ASSERT_NE(enemyField, nullptr);
        ASSERT_EQ(enemyField->CharactersCount(), 1) << "the first level has one enemy";
        Character* enemy = enemyField->GetCharacter(0);
        ASSERT_NE(enemy, nullptr);
        auto* tint = enemy->gameObject().GetComponentInChildren<FighterTint>();
        ASSERT_TRUE(tint != nullptr && tint->health);
        const TeamEnum team = tint->health->Team();
        ASSERT_TRUE(team != TeamEnum::team0 && team != TeamEnum::world)
            << "the enemy board's fighter does not fight for the enemy";
        std::vector<engine::MeshRenderer*> parts;
        for (auto& r : tint->body)
            if (r)
                parts.push_back(r.Get());
        ASSERT_EQ(parts.size(), 15u);
        const engine::ScreenRect box = shot::ProjectedBounds(*camera, parts);
        const shot::PixelCount red = shot::CountPixels(pic, box, shot::IsRed);
        ASSERT_GT(red.inside, 1000) << "fighter box " << shot::Describe(box);
        // The lesson's trainee is the smallest kind: its thin limbs, dimmed by the lesson, fill
        // about a quarter of its box.
        EXPECT_GT(red.matched, red.inside / 5) << red.matched << " red of " << red.inside;
    }

    {
        SCOPED_TRACE("add button label");
        engine::GameObject* label = world.Find("Canvas/StartPanel/AddButton/Label");
        ASSERT_NE(label, nullptr);
        const engine::ScreenRect rect = engine::RectTransform::ScreenRectOf(*label);
        const int white = shot::CountPixels(pic, rect, shot::IsWhite).matched;
        const int gold = shot::CountPixels(pic, rect, shot::IsGold).matched;
        EXPECT_GT(white, 800) << "text pixels";
        EXPECT_GT(gold, 400) << "coin pixels";
    }
}

}  // namespace
