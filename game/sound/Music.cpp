/*
 * Updates the music's volume and track once a frame. PlayNext picks a track and its starting
 * volume, Follow changes volume_ by the setting and the playing position, and LateUpdate then
 * applies the pause share duck_. Keeping the two factors apart lets a pause overlap a fade without
 * altering volume_.
 */
#include "game/sound/Music.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/settings/SoundSettings.h"

RAGMERGE_REGISTER_COMPONENT(Music)

namespace {
// Lerp covers part of the remaining gap per frame, so a fade counts as finished within this
// distance of its goal.
constexpr float kSilentVolume = 0.01f;
// Share of the music's volume while the game is paused.
constexpr float kPausedShare = 0.35f;
}  // namespace

void Music::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, percentToFade);
    FIELD(v, lerpScale);
}

void Music::Awake() {
    source = GetComponent<engine::AudioSource>();
}

void Music::Start() {
    if (SoundHolder* holder = SoundHolder::Default())
        musics = holder->GetSoundPack("Music");
    // Starting silenced lets Follow begin a track once music is switched on.
    if (SoundSettings::MusicOn())
        PlayNext();
    else
        silenced_ = true;
}

void Music::PlayNext() {
    if (!source || musics == nullptr || musics->sounds.empty())
        return;
    source->Stop();
    const int n = static_cast<int>(musics->sounds.size());
    int r = world().GetSystem<engine::AudioSystem>().random().Range(0, n);
    // A repeat moves on by one, wrapping at the end: with 3 tracks, drawing 2 again gives 0. A
    // single track repeats.
    if (r == current)
        r = r + 1 >= n ? 0 : r + 1;
    current = r;
    const SoundHolder::SoundOption& track = musics->sounds[r];
    source->SetTime(0.0f);
    source->clip = track.clip;
    trackVolume_ = track.volume;
    volume_ = fadingIn_ ? 0.0f : track.volume;
    source->volume = volume_ * duck_;
    // A 100-second clip with percentToFade 0.8 starts fading at 80 seconds.
    timeToFade = track.clip ? track.clip->length() * percentToFade : 0.0f;
    source->Play();
}

void Music::LateUpdate() {
    if (!source)
        return;
    const engine::Time& time = world().time();
    const float duckGoal = time.paused ? kPausedShare : 1.0f;
    duck_ = engine::Lerp(duck_, duckGoal, time.unscaledDeltaTime * lerpScale);
    if (std::abs(duck_ - duckGoal) < kSilentVolume)
        duck_ = duckGoal;
    Follow(time);
    source->volume = volume_ * duck_;
}

void Music::Follow(const engine::Time& time) {
    if (!SoundSettings::MusicOn()) {
        FadeOutForSettings(time.unscaledDeltaTime);
        return;
    }
    if (silenced_) {
        silenced_ = false;
        // Set before PlayNext, which then starts the track at volume 0 instead of its full volume.
        fadingIn_ = true;
        PlayNext();
        return;
    }
    if (fadingIn_)
        FadeInForSettings(time.unscaledDeltaTime);
    if (source->time() < timeToFade && source->isPlaying())
        return;
    // Ends any fade-in still running, which would otherwise pull the volume back up against this
    // fade-out.
    fadingIn_ = false;
    volume_ = engine::Lerp(volume_, 0.0f, time.deltaTime * lerpScale);
    if (volume_ <= kSilentVolume || !source->isPlaying())
        PlayNext();
}

void Music::FadeOutForSettings(float unscaledDelta) {
    if (silenced_)
        return;
    volume_ = engine::Lerp(volume_, 0.0f, unscaledDelta * lerpScale);
    // A source that has already stopped has nothing left to fade, so it counts as silent at once.
    if (volume_ <= kSilentVolume || !source->isPlaying()) {
        volume_ = 0.0f;
        source->Stop();
        silenced_ = true;
        fadingIn_ = false;
    }
}

void Music::FadeInForSettings(float unscaledDelta) {
    volume_ = engine::Lerp(volume_, trackVolume_, unscaledDelta * lerpScale);
    if (volume_ >= trackVolume_ - kSilentVolume) {
        volume_ = trackVolume_;
        fadingIn_ = false;
    }
}
