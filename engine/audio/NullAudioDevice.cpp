#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioDevice::Play(const AudioClip& clip, const VoiceSettings& settings,
                              float startSeconds) {
    plays_.push_back({clip.path().empty() ? clip.name() : clip.path(), settings.volume,
                      settings.pitch, settings.loop, clip.length(), startSeconds});
    VoiceId id = next_++;
    Voice v;
    v.length = clip.length();
    v.time = std::max(0.0f, startSeconds);
    v.settings = settings;
    if (v.length > 0.0f && (v.time < v.length || settings.loop)) {
        if (settings.loop)
            v.time = std::fmod(v.time, v.length);
        voices_[id] = v;
    }
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end())
        it->second.settings = settings;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) {
    return voices_.count(voice) != 0;
}

float NullAudioDevice::Time(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.time;
}

void NullAudioDevice::SetListener(const glm::vec3& position, const glm::quat&) {
    listenerPosition_ = position;
}

void NullAudioDevice::Advance(float realSeconds) {
    if (realSeconds <= 0.0f)
        return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.time += realSeconds * std::max(0.0f, v.settings.pitch);
        if (v.time >= v.length) {
            if (v.settings.loop) {
                v.time = std::fmod(v.time, v.length);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
