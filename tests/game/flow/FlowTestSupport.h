#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"

namespace flow_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A fresh world on the real content folder, with an empty in-memory store and a recording
// analytics sink installed for its lifetime.
class FlowTest : public ::testing::Test {
protected:
    FlowTest() { Install(); }
    ~FlowTest() override {
        // The world goes first: destruction hooks still write to the store.
        world_.reset();
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    engine::World& world() { return *world_; }
    engine::Prefs& prefs() { return *prefs_; }

    // Simulates an application restart: the world goes, the store stays.
    void Restart(std::uint32_t seed = 1, glm::ivec2 screen = {1080, 1920}) {
        world_.reset();
        world_ = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, seed, screen});
    }

    void NewScreen(glm::ivec2 screen) { Restart(1, screen); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_->Tick(kFrame);
    }

    // A new object whose component is configured before its creation code runs, as the
    // scene loader does with authored fields.
    template <class T>
    T* Create(const std::string& name, const std::function<void(T&)>& setup = {},
              engine::Transform* parent = nullptr) {
        engine::GameObject* object = world_->CreateGameObject(name, parent);
        object->SetActive(false);
        T* component = object->AddComponent<T>();
        if (setup)
            setup(*component);
        object->SetActive(true);
        return component;
    }

    std::unique_ptr<engine::Prefs> prefs_ = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics_;
    std::unique_ptr<engine::World> world_;

private:
    void Install() {
        engine::PlayerPrefs::SetCurrent(prefs_.get());
        engine::Analytics::SetSink(&analytics_);
        world_ = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}});
    }
};

// Collects log lines instead of printing them while alive.
class LogLines {
public:
    LogLines() {
        previous_ = engine::SetLogHandler(
            [this](engine::LogLevel, std::string_view message) { lines_.emplace_back(message); });
    }
    ~LogLines() { engine::SetLogHandler(previous_); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    engine::LogHandler previous_;
    std::vector<std::string> lines_;
};

}  // namespace flow_test
