// Runs the real executable headless with --screenshot on a small scene of a fighter on the
// ground under a gradient sky with a coin label, and checks the picture with image statistics
// computed from the scene's own camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image.h>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/ui/RectTransform.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRepo = fs::path(RAGMERGE_TEST_DATA_DIR).parent_path().parent_path();
constexpr int kWidth = 540, kHeight = 960;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Screen pixel with a bottom-left origin.
    const unsigned char* At(int x, int y) const {
        return &rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4)];
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ragmerge-shot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "content");
        fs::copy(kRepo / "tests/integration/screenshot_content", dir_ / "content",
                 fs::copy_options::recursive);
        fs::copy(kRepo / "content/sprites", dir_ / "content/sprites", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ScreenshotTest, HeadlessRunDrawsFighterSkyAndCoinLabel) {
    const fs::path png = dir_ / "out.png";
    const fs::path log = dir_ / "log.txt";
    std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '") +
        RAGMERGE_BINARY + "' --headless --frames 90 --size 540x960 --screenshot '" + png.string() +
        "' --content '" + (dir_ / "content").string() + "' --data-dir '" +
        (dir_ / "data").string() + "' > '" + log.string() + "' 2>&1";
    int rc = std::system(command.c_str());
    std::string output = ReadFile(log);
    if (rc != 0 && output.find("cannot draw the screenshot offscreen") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << output;
    ASSERT_EQ(rc, 0) << output;

    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &pic.w, &pic.h, &channels, 4);
    ASSERT_NE(data, nullptr) << "screenshot is not a PNG";
    pic.rgba.assign(data, data + pic.w * pic.h * 4);
    stbi_image_free(data);
    ASSERT_EQ(pic.w, kWidth);
    ASSERT_EQ(pic.h, kHeight);

    // The same scene in-process gives the camera, the sky and the label's rectangle.
    engine::World world({dir_ / "content", 1, {kWidth, kHeight}});
    std::string error;
    ASSERT_TRUE(engine::LoadScene(world, "scenes/main.json", error)) << error;
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    auto* sky = world.assets().LoadAs<engine::SkyMaterial>("materials/sky.json");
    ASSERT_NE(sky, nullptr);

    {
        SCOPED_TRACE("not blank");
        double sum = 0, sum2 = 0;
        for (int i = 0; i < pic.w * pic.h; ++i) {
            double l =
                pic.rgba[i * 4] * 0.3 + pic.rgba[i * 4 + 1] * 0.59 + pic.rgba[i * 4 + 2] * 0.11;
            sum += l;
            sum2 += l * l;
        }
        double mean = sum / (pic.w * pic.h);
        EXPECT_GT(std::sqrt(sum2 / (pic.w * pic.h) - mean * mean), 10.0);
    }

    // Sky along the top and the bottom rows, away from the label and the ground.
    for (int y : {kHeight - 3, 2}) {
        for (int x : {10, kWidth / 2, kWidth - 10}) {
            engine::Ray ray = camera->ScreenPointToRay({x + 0.5f, y + 0.5f});
            engine::Color expected = sky->Evaluate(ray.direction.y);
            const unsigned char* p = pic.At(x, y);
            SCOPED_TRACE("sky pixel " + std::to_string(x) + "," + std::to_string(y));
            EXPECT_NEAR(p[0], expected.r * 255.0f, 4.0f);
            EXPECT_NEAR(p[1], expected.g * 255.0f, 4.0f);
            EXPECT_NEAR(p[2], expected.b * 255.0f, 4.0f);
        }
    }

    // The fighter's red fills a good share of its projected bounding box.
    glm::vec2 mn(1e9f), mx(-1e9f);
    engine::GameObject* fighter = world.Find("Fighter");
    ASSERT_NE(fighter, nullptr);
    std::vector<engine::MeshRenderer*> parts;
    fighter->GetComponentsInChildren(parts);
    ASSERT_EQ(parts.size(), 11u);
    for (engine::MeshRenderer* m : parts) {
        const engine::MeshData& mesh = engine::MeshData::Primitive(m->mesh);
        for (int c = 0; c < 8; ++c) {
            glm::vec3 local((c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                            (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                            (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            glm::vec3 s = camera->WorldToScreenPoint(m->transform().TransformPoint(local));
            mn = glm::min(mn, glm::vec2(s));
            mx = glm::max(mx, glm::vec2(s));
        }
    }
    int inside = 0, red = 0;
    for (int y = std::max(0, static_cast<int>(mn.y)); y < std::min(kHeight, static_cast<int>(mx.y));
         ++y) {
        for (int x = std::max(0, static_cast<int>(mn.x));
             x < std::min(kWidth, static_cast<int>(mx.x)); ++x) {
            const unsigned char* p = pic.At(x, y);
            ++inside;
            if (p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50)
                ++red;
        }
    }
    ASSERT_GT(inside, 2000) << "fighter box " << mn.x << "," << mn.y << " - " << mx.x << ","
                            << mx.y;
    EXPECT_GT(red, inside * 3 / 10) << red << " red of " << inside;

    // White glyphs and the golden coin inside the label's rectangle.
    engine::GameObject* label = world.Find("Canvas/Money");
    ASSERT_NE(label, nullptr);
    engine::ScreenRect rect = engine::RectTransform::ScreenRectOf(*label);
    int white = 0, gold = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            const unsigned char* p = pic.At(x, y);
            if (p[0] > 235 && p[1] > 235 && p[2] > 235)
                ++white;
            if (p[0] > 200 && p[1] > 120 && p[1] < 220 && p[2] < 90)
                ++gold;
        }
    }
    EXPECT_GT(white, 800) << "text pixels";
    EXPECT_GT(gold, 400) << "coin pixels";
}

}  // namespace
