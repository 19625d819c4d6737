/*
 * Loads every JSON file in the animations content folder through the asset database and checks
 * what playback relies on: a positive duration and speed, keyframes in order, known limbs, and
 * names that pair an idle with an attack. It walks the folder instead of a fixed list, so a new
 * animation is checked as soon as its file is there.
 */
#include "game/characters/ActiveRagdollAnimationAsset.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"

namespace {

// Every animation of the game loads, keeps its keyframes in order inside one run, and names only
// real limbs; each kind has its pair: a looping default and a one-shot attack.
TEST(ActiveRagdollAnimationAsset, ContentAnimationsAreWellFormed) {
    engine::World world{engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}};
    const std::filesystem::path dir = std::filesystem::path(RAGMERGE_CONTENT_DIR) / "animations";
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        if (file.path().extension() != ".json")
            continue;
        const std::string path = "animations/" + file.path().filename().string();
        std::string error;
        // The cast also gives null for a file that loads as another type of asset, so the
        // assertion below covers a wrong type as well as a failed load.
        auto* anim =
            dynamic_cast<ActiveRagdollAnimationAsset*>(world.assets().TryLoad(path, error));
        ASSERT_NE(anim, nullptr) << path << ": " << error;
        ++count;
        EXPECT_GT(anim->duration, 0.0f) << path;
        EXPECT_GT(anim->speed, 0.0f) << path;
        ASSERT_FALSE(anim->keyframes.empty()) << path;
        EXPECT_EQ(anim->keyframes.front().time, 0.0f) << path << ": the pose must start at once";
        float previous = 0.0f;
        for (const ActiveRagdollAnimationKeyframe& k : anim->keyframes) {
            // Two keyframes may share a time, but time may not run backwards, and the last must
            // come before the duration.
            EXPECT_GE(k.time, previous) << path;
            EXPECT_LT(k.time, anim->duration) << path;
            previous = k.time;
            for (const ActiveRagdollAnimationPart& p : k.parts) {
                const int limb = static_cast<int>(p.limb);
                EXPECT_TRUE(limb >= 0 && limb <= 4) << path;
                // Within an arm's reach of the hips anchor.
                EXPECT_LT(glm::length(p.offset), 1.0f) << path;
            }
        }
        const std::string stem = file.path().stem().string();
        if (stem.ends_with("_idle")) {
            EXPECT_TRUE(anim->loop) << path;
            // Cutting the five characters of "_idle" leaves the kind, so thrower_idle looks for
            // thrower_attack.json.
            EXPECT_TRUE(
                std::filesystem::exists(dir / (stem.substr(0, stem.size() - 5) + "_attack.json")))
                << path << " has no attack";
        } else {
            EXPECT_TRUE(stem.ends_with("_attack"))
                << path << ": name it <kind>_idle or <kind>_attack";
            EXPECT_FALSE(anim->loop) << path;
        }
    }
    // Without a lower bound an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GE(count, 6);
}

}  // namespace
