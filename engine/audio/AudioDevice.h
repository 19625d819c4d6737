#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

// How one voice sounds; positions are world space (engine frame).
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // 0: plain stereo, 1: placed at `position` around the listener.
    bool spatial = false;
    glm::vec3 position{0.0f};
};

using VoiceId = std::uint32_t;

// Plays clips. A voice lives from Play until it ends (a non-looping clip ran out) or Stop;
// afterwards it answers not playing and time 0. Ids are never reused.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the clip `startSeconds` in; the clip must stay alive while the voice plays.
    virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings,
                         float startSeconds) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual bool IsPlaying(VoiceId voice) = 0;
    // Seconds into the clip.
    virtual float Time(VoiceId voice) = 0;
    virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Once a frame with the frame's real seconds; devices that keep their own time ignore it.
    virtual void Advance(float realSeconds) = 0;
};

}  // namespace engine
