/*
 * Drives one main voice for a clip through the AudioSystem, which decides whether the voice may
 * start. The source remembers the voice's id together with the device that issued it, since an id
 * means nothing to another device. Later field changes are not sent from here: the system reads
 * CurrentSettings() when it renders.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(AudioSource)

void AudioSource::Fields(FieldVisitor& v) {
    FIELD(v, clip);
    FIELD(v, volume);
    FIELD(v, pitch);
    FIELD(v, loop);
    FIELD(v, playOnAwake);
    FIELD(v, mute);
    FIELD(v, spatialBlend);
    FIELD(v, priority);
}

AudioSystem& AudioSource::System() const {
    return world().GetSystem<AudioSystem>();
}

AudioDevice& AudioSource::Device() const {
    return System().device();
}

void AudioSource::OnEnable() {
    world().GetSystem<AudioSystem>().Add(*this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    world().GetSystem<AudioSystem>().Remove(*this);
}

void AudioSource::OnDestroy() {
    Stop();
}

VoiceSettings AudioSource::CurrentSettings() const {
    VoiceSettings s;
    // Muting sends volume 0 and leaves the voice running, so unmuting picks the clip up further
    // on.
    s.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    s.pitch = pitch;
    s.loop = loop;
    // The device knows only on or off, so the blend is cut at the middle: 0.4 plays as plain
    // stereo, 0.5 is placed in the world.
    s.spatial = spatialBlend >= 0.5f;
    s.position = transform().position();
    return s;
}

void AudioSource::Play() {
    Stop();
    if (!clip)
        return;
    voice_ = System().StartVoice(*clip, CurrentSettings(), startTime_, priority);
    voiceDevice_ = voice_ != 0 ? &Device() : nullptr;
    // The start position serves one Play, even a refused one; the next starts from 0 unless
    // SetTime is called again.
    startTime_ = 0.0f;
}

void AudioSource::Stop() {
    // An id from a device no longer in use is just dropped, as it could name someone else's voice
    // on the current one.
    if (voice_ != 0 && voiceDevice_ == &Device())
        System().StopVoice(voice_);
    voice_ = 0;
    voiceDevice_ = nullptr;
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    if (oneShotClip == nullptr)
        return;
    VoiceSettings s = CurrentSettings();
    // The scale applies after mute and the first clamp: volume 0.8 at scale 2 gives 1.6, held to
    // 1, and a muted source stays at 0. The id is not kept, so loop has to be off for the voice to
    // end by itself.
    s.volume = std::clamp(s.volume * volumeScale, 0.0f, 1.0f);
    s.loop = false;
    System().StartVoice(*oneShotClip, s, 0.0f, priority);
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && voiceDevice_ == &Device() && voiceDevice_->IsPlaying(voice_);
}

float AudioSource::time() const {
    if (isPlaying())
        return voiceDevice_->Time(voice_);
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    if (isPlaying()) {
        // Devices seek by restarting the voice at the new position.
        VoiceSettings s = CurrentSettings();
        System().StopVoice(voice_);
        // Stopping first frees this voice's slot, yet the restart can still be refused, for
        // example when the limit was lowered below the number of voices still playing.
        voice_ = System().StartVoice(*clip, s, seconds, priority);
        if (voice_ == 0)
            voiceDevice_ = nullptr;
        return;
    }
    startTime_ = seconds;
}

}  // namespace engine
