#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/phases/main/UIManager.h"

namespace test_support {

inline constexpr float kFrame = 1.0f / 60.0f;

// The real main scene, headless, on an in-memory store and a recording analytics sink that
// outlive program restarts (a new world on the same store).
class MainSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetCurrent(prefs.get());
        engine::Analytics::SetSink(&analytics);
    }
    void TearDown() override {
        // The world goes first: destruction hooks still write to the store.
        world.reset();
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    void LoadMainScene(std::uint32_t seed = 7) {
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldSettings{RAGMERGE_CONTENT_DIR, seed});
        std::string error;
        ASSERT_TRUE(engine::LoadScene(*world, "scenes/main.json", error)) << error;
    }

    void Run(float seconds) { world->RunFor(seconds, kFrame); }
    engine::InputDriver& input() { return world->GetSystem<engine::InputDriver>(); }
    Orlath::UI::Main::UIState State() {
        return Orlath::UI::Main::UIManager::Default()->CurentState();
    }
    glm::vec2 ScreenOf(const glm::vec3& point) {
        return glm::vec2(engine::Camera::main(*world)->WorldToScreenPoint(point));
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics;
    std::unique_ptr<engine::World> world;
};

}  // namespace test_support
