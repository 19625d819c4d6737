#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/DataHolder.h"

namespace engine {
class AudioSource;
class Transform;
class World;
}  // namespace engine

// The game's sound effects by name: packs of options, one picked at random per play. Each play
// is an "AudioPlayer" object under the main camera that goes once its clip is over: a one-shot
// player is deactivated and used again by a later play (a battle plays hundreds of sounds, and
// a warm frame allocates nothing); a looping one is its own until its caller destroys it.
// Nothing starts while the player has sound effects off.
class SoundHolder final : public DataHolder {
    RAGMERGE_TYPE(SoundHolder)
public:
    struct SoundOption {
        engine::Ref<engine::AudioClip> clip;
        float volume = 1.0f;
        void Fields(engine::FieldVisitor& v);
    };
    struct SoundPack {
        std::string key;
        std::vector<SoundOption> sounds;
        void Fields(engine::FieldVisitor& v);
    };

    static SoundHolder* Default() { return default_.Get(); }
    void Init() override { default_ = this; }
    void Fields(engine::FieldVisitor& v) override;

    // The first pack whose key equals `packName` exactly (case-sensitive); null if none.
    SoundPack* GetSoundPack(const std::string& packName);
    // A random option of the pack played; null without such a pack, options or clip, or while
    // effects are off. A looping source lives until its caller destroys it.
    engine::AudioSource* PlayFromSoundPack(const std::string& packName, bool isLoop = false);
    // The option at `id` (callers pass a valid index; others play nothing).
    engine::AudioSource* PlayFromSoundPack(const std::string& packName, int id,
                                           bool isLoop = false);
    // At volume 1, not looping.
    void PlayClip(engine::AudioClip* clip);
    // A random option of the pack; null without such a pack or options.
    SoundOption* GetRandomSound(const std::string& key);

    // Sounds started since the asset was loaded, by pack name.
    const std::map<std::string, int>& startedCounts() const { return startedCounts_; }
    // "CharacterHit 41, Shoot_Bow 12, …", most started first; "none" when nothing started.
    std::string StartedSummary() const;

    std::vector<SoundPack> soundPacks;

private:
    engine::AudioSource* PlayOption(const SoundOption& option, bool isLoop,
                                    const std::string& packName);

    // An idle one-shot player under `parent`, or a new one.
    engine::AudioSource* OneShotPlayer(engine::World& world, engine::Transform* parent);

    std::map<std::string, int> startedCounts_;
    std::vector<engine::Ref<engine::AudioSource>> oneShotPlayers_;
    static inline engine::Ref<SoundHolder> default_;
};
