// Runs the real executable headless with --screenshot on a small scene of a fighter on the
// ground under a gradient sky with a coin label, and checks the picture with image statistics
// computed from the scene's own camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/ui/RectTransform.h"
#include "integration/ScreenshotSupport.h"

namespace {

namespace shot = screenshot_support;
using shot::kHeight;
using shot::kWidth;
using shot::ScreenshotTest;

TEST_F(ScreenshotTest, HeadlessRunDrawsFighterSkyAndCoinLabel) {
    const shot::fs::path content = dir_ / "content";
    shot::fs::create_directories(content);
    shot::fs::copy(shot::kRepo / "tests/integration/screenshot_content", content,
                   shot::fs::copy_options::recursive);
    shot::fs::copy(shot::kRepo / "content/sprites", content / "sprites",
                   shot::fs::copy_options::recursive);

    const shot::fs::path png = dir_ / "out.png";
    shot::ShotRun run = shot::RunHeadlessScreenshot(content, dir_ / "data", png);
    if (run.NoOffscreenGl())
        GTEST_SKIP() << "no offscreen GL here: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    shot::Picture pic;
    ASSERT_TRUE(shot::LoadPng(png, pic)) << "screenshot is not a PNG";
    ASSERT_EQ(pic.w, kWidth);
    ASSERT_EQ(pic.h, kHeight);

    // The same scene in-process gives the camera, the sky and the label's rectangle.
    engine::World world({content, 1, {kWidth, kHeight}});
    std::string error;
    ASSERT_TRUE(engine::LoadScene(world, "scenes/main.json", error)) << error;
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    auto* sky = world.assets().LoadAs<engine::SkyMaterial>("materials/sky.json");
    ASSERT_NE(sky, nullptr);

    EXPECT_GT(shot::LuminanceSpread(pic), 10.0) << "blank picture";

    // Sky along the top and the bottom rows, away from the label and the ground.
    shot::ExpectSkyAlongRays(pic, *camera, *sky, {kHeight - 3, 2}, {10, kWidth / 2, kWidth - 10},
                             4.0f);

    // The fighter's red fills a good share of its projected bounding box.
    engine::GameObject* fighter = world.Find("Fighter");
    ASSERT_NE(fighter, nullptr);
    std::vector<engine::MeshRenderer*> parts;
    fighter->GetComponentsInChildren(parts);
    ASSERT_EQ(parts.size(), 11u);
    const engine::ScreenRect box = shot::ProjectedBounds(*camera, parts);
    const shot::PixelCount red = shot::CountPixels(pic, box, shot::IsRed);
    ASSERT_GT(red.inside, 2000) << "fighter box " << shot::Describe(box);
    EXPECT_GT(red.matched, red.inside * 3 / 10) << red.matched << " red of " << red.inside;

    // White glyphs and the golden coin inside the label's rectangle.
    engine::GameObject* label = world.Find("Canvas/Money");
    ASSERT_NE(label, nullptr);
    const engine::ScreenRect rect = engine::RectTransform::ScreenRectOf(*label);
    EXPECT_GT(shot::CountPixels(pic, rect, shot::IsWhite).matched, 800) << "text pixels";
    EXPECT_GT(shot::CountPixels(pic, rect, shot::IsGold).matched, 400) << "coin pixels";
}

}  // namespace
