#pragma once

// Shared pieces of the screenshot tests: run the real executable headless with --screenshot,
// load the PNG it wrote, and measure it against the scene's own camera, sky and UI rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image.h>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/ui/RectTransform.h"

namespace screenshot_support {

namespace fs = std::filesystem;

inline const fs::path kRepo = fs::path(RAGMERGE_TEST_DATA_DIR).parent_path().parent_path();
inline constexpr int kWidth = 540, kHeight = 960;
inline constexpr int kFrames = 90;

// A fresh scratch folder per test process (ctest runs each test in its own process); the
// suite name is shared by every screenshot test so they all run without leak checks.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ragmerge-shot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Screen pixel with a bottom-left origin, as the camera's screen points have.
    const unsigned char* At(int x, int y) const {
        return &rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4)];
    }
};

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Answers false when the file is missing or not an image.
inline bool LoadPng(const fs::path& file, Picture& pic) {
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &pic.w, &pic.h, &channels, 4);
    if (data == nullptr)
        return false;
    pic.rgba.assign(data, data + static_cast<std::size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);
    return true;
}

struct ShotRun {
    int status = 0;
    std::string output;
    // The machine has no offscreen GL at all: the caller skips rather than fails.
    bool NoOffscreenGl() const {
        return status != 0 &&
               output.find("cannot draw the screenshot offscreen") != std::string::npos;
    }
};

// Runs `ragmerge --headless` with no display for kFrames frames at kWidth x kHeight, writing
// `png`; the log lands next to it. An empty contentDir leaves the executable on its default
// content. The leak checker is off for the child: the software GL driver leaks at exit.
inline ShotRun RunHeadlessScreenshot(const fs::path& contentDir, const fs::path& dataDir,
                                     const fs::path& png) {
    const fs::path log = png.parent_path() / (png.stem().string() + "-log.txt");
    std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '") +
        RAGMERGE_BINARY + "' --headless --frames " + std::to_string(kFrames) + " --size " +
        std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --screenshot '" + png.string() +
        "'" + (contentDir.empty() ? std::string() : " --content '" + contentDir.string() + "'") +
        " --data-dir '" + dataDir.string() + "' > '" + log.string() + "' 2>&1";
    ShotRun run;
    run.status = std::system(command.c_str());
    run.output = ReadFile(log);
    return run;
}

// Standard deviation of luminance over the whole picture; a blank or flat frame is near 0.
inline double LuminanceSpread(const Picture& pic) {
    double sum = 0, sum2 = 0;
    const int n = pic.w * pic.h;
    for (int i = 0; i < n; ++i) {
        double l = pic.rgba[i * 4] * 0.3 + pic.rgba[i * 4 + 1] * 0.59 + pic.rgba[i * 4 + 2] * 0.11;
        sum += l;
        sum2 += l * l;
    }
    double mean = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

// Each listed pixel shows the sky's colour along the camera ray through it.
inline void ExpectSkyAlongRays(const Picture& pic, const engine::Camera& camera,
                               const engine::SkyMaterial& sky, const std::vector<int>& rows,
                               const std::vector<int>& columns, float tolerance) {
    for (int y : rows) {
        for (int x : columns) {
            engine::Ray ray = camera.ScreenPointToRay({x + 0.5f, y + 0.5f});
            engine::Color expected = sky.Evaluate(ray.direction.y);
            const unsigned char* p = pic.At(x, y);
            SCOPED_TRACE("sky pixel " + std::to_string(x) + "," + std::to_string(y));
            EXPECT_NEAR(p[0], expected.r * 255.0f, tolerance);
            EXPECT_NEAR(p[1], expected.g * 255.0f, tolerance);
            EXPECT_NEAR(p[2], expected.b * 255.0f, tolerance);
        }
    }
}

// Screen-space box (pixels, bottom-left origin) around the renderers' projected mesh bounds.
inline engine::ScreenRect ProjectedBounds(const engine::Camera& camera,
                                          const std::vector<engine::MeshRenderer*>& parts) {
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (engine::MeshRenderer* m : parts) {
        const engine::MeshData& mesh = engine::MeshData::Primitive(m->mesh);
        for (int c = 0; c < 8; ++c) {
            glm::vec3 local((c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                            (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                            (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            glm::vec3 s = camera.WorldToScreenPoint(m->transform().TransformPoint(local));
            mn = glm::min(mn, glm::vec2(s));
            mx = glm::max(mx, glm::vec2(s));
        }
    }
    return {mn, mx};
}

using PixelTest = std::function<bool(const unsigned char*)>;

struct PixelCount {
    int inside = 0;   // pixels of the rectangle that lie on the picture
    int matched = 0;  // of those, the ones the test accepts
};

inline PixelCount CountPixels(const Picture& pic, const engine::ScreenRect& rect,
                              const PixelTest& test) {
    PixelCount count;
    const int x0 = std::max(0, static_cast<int>(rect.min.x));
    const int x1 = std::min(pic.w, static_cast<int>(rect.max.x));
    const int y0 = std::max(0, static_cast<int>(rect.min.y));
    const int y1 = std::min(pic.h, static_cast<int>(rect.max.y));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++count.inside;
            if (test(pic.At(x, y)))
                ++count.matched;
        }
    }
    return count;
}

inline bool IsRed(const unsigned char* p) {
    return p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50;
}
// Glyph cores; antialiased edges and outlines fall below this.
inline bool IsWhite(const unsigned char* p) {
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}
inline bool IsGold(const unsigned char* p) {
    return p[0] > 200 && p[1] > 120 && p[1] < 220 && p[2] < 90;
}

inline std::string Describe(const engine::ScreenRect& r) {
    return std::to_string(r.min.x) + "," + std::to_string(r.min.y) + " - " +
           std::to_string(r.max.x) + "," + std::to_string(r.max.y);
}

// The main scene as the executable's headless screenshot run played it: its default seed, the
// picture's size, its fixed frame step and frame count, on an empty store. Where the pieces of
// the picture stand is read from this in-process twin.
struct MainSceneReplay {
    static constexpr std::uint32_t kAppSeed = 1;
    static constexpr float kAppFrame = 1.0f / 60.0f;

    MainSceneReplay() {
        engine::PlayerPrefs::SetCurrent(prefs.get());
        engine::Analytics::SetSink(&analytics);
        world = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, kAppSeed, {kWidth, kHeight}});
        world->SetScreenSize({kWidth, kHeight});
    }
    ~MainSceneReplay() {
        // The world goes first: destruction hooks still write to the store.
        world.reset();
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    bool Run(std::string& error) {
        if (!engine::LoadScene(*world, "scenes/main.json", error))
            return false;
        for (int i = 0; i < kFrames; ++i) world->Tick(kAppFrame);
        return true;
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics;
    std::unique_ptr<engine::World> world;
};

}  // namespace screenshot_support
