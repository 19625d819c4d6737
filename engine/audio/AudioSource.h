#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSystem;

// Plays a clip through the world's audio device. Field changes (volume, pitch, loop) reach
// a playing voice by the end of the frame. Disabling the source stops it; with playOnAwake it
// starts whenever it is enabled with a clip. Playback runs in real time, not game time.
class AudioSource : public Behaviour {
    RAGMERGE_TYPE(AudioSource)
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    // 0: heard the same wherever it is; 1: placed in the world around the listener.
    float spatialBlend = 0.0f;
    // 0 (most important) to 256: who keeps playing when there are more voices than the device
    // allows (see AudioSystem).
    int priority = 128;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the clip from time() (0 unless set since the last play); restarts if playing.
    // Without a clip it only stops; with every voice taken by more important ones it stays
    // silent (isPlaying false).
    void Play();
    void Stop();
    // A separate voice of `oneShotClip` at volume x volumeScale; not affected by Stop.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip while playing; the start position for the next Play otherwise.
    float time() const;
    void SetTime(float seconds);

    void SetClip(AudioClip* c) { clip = c; }
    void SetVolume(float v) { volume = v; }
    void SetPitch(float p) { pitch = p; }
    void SetLoop(bool l) { loop = l; }

    // Internal: the settings as the device should hear them now.
    VoiceSettings CurrentSettings() const;
    VoiceId voice() const { return voice_; }

private:
    AudioDevice& Device() const;
    AudioSystem& System() const;

    VoiceId voice_ = 0;
    AudioDevice* voiceDevice_ = nullptr;
    float startTime_ = 0.0f;
};

}  // namespace engine
