#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Ref.h"

namespace engine {

// Sound through OpenAL Soft. Clips are uploaded once (16-bit) on first play; each voice is one
// OpenAL source, released once it has ended.
class OpenAlDevice : public AudioDevice {
public:
    // The default output device; null (with `error`) when there is none.
    static std::unique_ptr<OpenAlDevice> Open(std::string& error);
    // A device without output that mixes only when RenderSamples is called (stereo float at
    // `frequency`); null (with `error`) when the OpenAL library lacks loopback support.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int frequency, std::string& error);
    ~OpenAlDevice() override;

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, float startSeconds) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) override;
    float Time(VoiceId voice) override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
    void Advance(float realSeconds) override;

    // Loopback only: mixes `frames` stereo frames into `out` (2 floats a frame).
    void RenderSamples(float* out, int frames);
    const std::string& deviceName() const { return name_; }

private:
    OpenAlDevice() = default;
    bool MakeContext(const int* attributes, std::string& error);
    // Makes this device's context the current one.
    void Use();
    std::uint32_t BufferFor(const AudioClip& clip);
    void Apply(std::uint32_t source, const VoiceSettings& settings);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    struct Buffer {
        Ref<AudioClip> clip;
        std::uint32_t id = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    // Voice and its AL source; a few dozen at most, so a flat list (no node per play).
    std::vector<std::pair<VoiceId, std::uint32_t>> voices_;
    std::pair<VoiceId, std::uint32_t>* Find(VoiceId voice);
    VoiceId next_ = 1;
    bool loopback_ = false;
    std::string name_;
};

}  // namespace engine
