#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/soundbank/SoundHolder.h"

namespace engine {
class AudioSource;
struct Time;
}  // namespace engine

// Background music from the pack "Music": a random track, faded out after `percentToFade` of
// its length and followed by a different random one, forever. With music turned off in the
// settings it fades to silence and waits; turned on again, a new track fades in. While the game
// is paused it plays on, quieter.
class Music final : public engine::Behaviour {
    RAGMERGE_TYPE(Music)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Stops the source and starts a track other than the one just played (with two or more).
    void PlayNext();

    engine::Ref<engine::AudioSource> source;
    SoundHolder::SoundPack* musics = nullptr;
    int current = -1;
    float percentToFade = 0.8f;
    float lerpScale = 5.0f;
    float timeToFade = 0.0f;

private:
    void Follow(const engine::Time& time);
    // Settings fades run in real time, so they also work while the game is paused.
    void FadeOutForSettings(float unscaledDelta);
    void FadeInForSettings(float unscaledDelta);

    bool silenced_ = false;
    bool fadingIn_ = false;
    float trackVolume_ = 1.0f;
    // The volume before the pause's ducking, and the ducking's share (1 unless paused).
    float volume_ = 1.0f;
    float duck_ = 1.0f;
};
