/*
 * Common base of the sound tests: it sets up a world with generated clips and helpers to advance
 * it and see what was played. A test makes clips with Clip, groups them under a key with Pack,
 * creates the components it needs and calls Run. Played then lists the clips the null device was
 * given, while Started counts the holder's starts for one pack.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/settings/SoundSettings.h"
#include "game/soundbank/SoundHolder.h"

namespace sound_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world with a main camera and a live SoundHolder whose packs hold silent clips made in code,
// on an empty in-memory store.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        // The store is installed before the world is built, so nothing in the world reads other
        // preferences.
        engine::PlayerPrefs::SetCurrent(prefs.get());
        world = std::make_unique<engine::World>(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 5});
        world->CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        holder.Init();
    }
    ~SoundTest() override {
        // The world goes first, while the holder and the store that its components use still
        // exist. PlayerPrefs lets go of the store before that is freed.
        world.reset();
        SoundSettings::SetSessionMute(false);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    engine::AudioClip* Clip(const std::string& name, float seconds) {
        // One channel at 1000 samples a second, so 0.2 s becomes 200 samples.
        std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f), 0.1f);
        // The world's assets hold the clip; the pointer is good only as long as the world.
        return static_cast<engine::AudioClip*>(&world->assets().Add(
            "generated/" + name, engine::AudioClip::Create(name, std::move(samples), 1, 1000)));
    }
    void Pack(const std::string& key, const std::vector<engine::AudioClip*>& clips) {
        SoundHolder::SoundPack pack;
        pack.key = key;
        for (engine::AudioClip* clip : clips) {
            SoundHolder::SoundOption option;
            option.clip = clip;
            pack.sounds.push_back(option);
        }
        holder.soundPacks.push_back(pack);
    }
    engine::NullAudioDevice& device() {
        return world->GetSystem<engine::AudioSystem>().nullDevice();
    }
    // The clip names the device was asked to play, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        // Keeps what follows the last slash: "generated/hit" gives "hit". With no slash, npos + 1
        // wraps to 0 and the whole name is kept.
        for (const engine::PlayRecord& play : device().plays())
            names.push_back(play.clip.substr(play.clip.rfind('/') + 1));
        return names;
    }
    int Started(const std::string& pack) {
        auto it = holder.startedCounts().find(pack);
        return it == holder.startedCounts().end() ? 0 : it->second;
    }
    void Run(float seconds) { world->RunFor(seconds, kFrame); }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    std::unique_ptr<engine::World> world;
    SoundHolder holder;
};

}  // namespace sound_test
