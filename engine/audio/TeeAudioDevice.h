#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays on a main device (the speakers) and, while a copy is attached (a loopback device mixing
// for a recording), on the copy too. Ids and answers are the main device's. Voices already
// playing when a copy is attached join it where they are, so a recording started mid-song has
// the song.
class TeeAudioDevice : public AudioDevice {
public:
    explicit TeeAudioDevice(AudioDevice& main) : main_(main) {}

    // Null detaches (stopping the copy's voices).
    void SetCopy(AudioDevice* copy);
    AudioDevice* copy() const { return copy_; }

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, float startSeconds) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) override { return main_.IsPlaying(voice); }
    float Time(VoiceId voice) override { return main_.Time(voice); }
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
    void Advance(float realSeconds) override;

private:
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        VoiceId copy = 0;
    };
    Voice* Find(VoiceId voice);

    AudioDevice& main_;
    AudioDevice* copy_ = nullptr;
    std::vector<Voice> voices_;
    glm::vec3 listenerPosition_{0.0f};
    glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
