#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// One call of Play, as the null device saw it.
struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float clipLength = 0.0f;
    float startSeconds = 0.0f;
};

// Makes no sound but keeps time as a real device would: a voice advances by the frame's real
// seconds times its pitch and ends at the clip's end unless it loops. Records every play while
// recording is on (the default; runs that never read the records turn it off, so that a long
// headless run does not grow the list and a play allocates nothing).
class NullAudioDevice : public AudioDevice {
public:
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, float startSeconds) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) override;
    float Time(VoiceId voice) override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
    void Advance(float realSeconds) override;

    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    void SetRecording(bool on) { recording_ = on; }
    int playingCount() const { return static_cast<int>(voices_.size()); }
    const glm::vec3& listenerPosition() const { return listenerPosition_; }

private:
    struct Voice {
        VoiceId id = 0;
        float length = 0.0f;
        float time = 0.0f;
        VoiceSettings settings;
    };
    Voice* Find(VoiceId voice);

    // A few dozen at most: a flat list, whose room is kept, beats a node per voice.
    std::vector<Voice> voices_;
    std::vector<PlayRecord> plays_;
    bool recording_ = true;
    VoiceId next_ = 1;
    glm::vec3 listenerPosition_{0.0f};
};

}  // namespace engine
