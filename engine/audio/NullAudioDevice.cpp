/*
 * Plays clips without making a sound: a voice is just a position that Advance moves along the
 * clip's length. Voices are removed when they run out or are stopped, so being in the list is what
 * playing means. It needs a clip's length but not its samples, so nothing is decoded here.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// The pointer goes into voices_, so it is good only until a voice is added or removed.
NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice)
            return &v;
    return nullptr;
}

VoiceId NullAudioDevice::Play(const AudioClip& clip, const VoiceSettings& settings,
                              float startSeconds) {
    // Records the request as it came, before the start time is clamped and even if no voice
    // results.
    if (recording_)
        plays_.push_back({clip.path().empty() ? clip.name() : clip.path(), settings.volume,
                          settings.pitch, settings.loop, clip.length(), startSeconds});
    VoiceId id = next_++;
    Voice v;
    v.id = id;
    v.length = clip.length();
    v.time = std::max(0.0f, startSeconds);
    v.settings = settings;
    // A non-looping start at or past the end still yields an id, but one that is not playing. The
    // length check also keeps fmod from dividing by zero; a loop of 2 seconds started at 5 begins
    // at 1.
    if (v.length > 0.0f && (v.time < v.length || settings.loop)) {
        if (settings.loop)
            v.time = std::fmod(v.time, v.length);
        voices_.push_back(v);
    }
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

void NullAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice))
        v->settings = settings;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) {
    return Find(voice) != nullptr;
}

float NullAudioDevice::Time(VoiceId voice) {
    const Voice* v = Find(voice);
    return v == nullptr ? 0.0f : v->time;
}

void NullAudioDevice::SetListener(const glm::vec3& position, const glm::quat&) {
    listenerPosition_ = position;
}

void NullAudioDevice::Advance(float realSeconds) {
    if (realSeconds <= 0.0f)
        return;
    for (Voice& v : voices_) {
        // Pitch scales the clock, and a negative pitch holds the voice still. At pitch 2, a step
        // of 0.1 takes a 2-second loop from 1.9 to 2.1, which wraps to 0.1.
        v.time += realSeconds * std::max(0.0f, v.settings.pitch);
        if (v.time >= v.length && v.settings.loop)
            v.time = std::fmod(v.time, v.length);
    }
    // Loops were wrapped below their length above, so this removes only voices that ran out.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.time >= v.length; }),
                  voices_.end());
}

}  // namespace engine
