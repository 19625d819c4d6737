#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

// The world's sound: the device in use (a null device unless one is attached), the registered
// sources and the listener, which sits on the first enabled AudioListener, else on the main
// camera. Once a frame (render phase) it moves the listener, pushes each playing source's
// volume, pitch, loop and position to the device and advances the device's clock.
//
// Voices are a bounded resource, whatever the device: at most voiceLimit() play at once. A new
// voice beyond the limit takes the place of the oldest playing voice among the least important
// ones (highest priority number) when that one is no more important than the new voice;
// otherwise the new voice is not started. So a burst of effects replaces older effects and
// never silences the music (a more important priority).
class AudioSystem : public WorldSystem {
public:
    static constexpr int kDefaultVoiceLimit = 32;
    // Priorities run from 0 (most important) to 256 (least); sources default to the middle.
    static constexpr int kDefaultPriority = 128;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    void Render() override;

    // Not owned; null returns to the built-in null device. Sources playing on the previous
    // device are stopped.
    void SetDevice(AudioDevice* device);
    AudioDevice& device() { return device_ ? *device_ : null_; }
    // The built-in null device (what plays when no device is attached).
    NullAudioDevice& nullDevice() { return null_; }

    // Plays through the device within the voice limit; 0 when the voice was refused.
    VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings, float startSeconds,
                       int priority);
    void StopVoice(VoiceId voice);
    // At least 1.
    void SetVoiceLimit(int limit) { voiceLimit_ = std::max(1, limit); }
    int voiceLimit() const { return voiceLimit_; }
    int voicesPlaying();
    // Voices ended early to make room, and voices refused for want of room.
    int voicesReplaced() const { return voicesReplaced_; }
    int voicesRefused() const { return voicesRefused_; }

    // A generator for sound choices (which option, what pitch), apart from the world's, so that
    // what is heard never changes how the game plays. Seeded from the world's seed.
    Random& random() { return random_; }

    void Add(AudioSource& s) { sources_.push_back(&s); }
    void Remove(AudioSource& s) {
        sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
    }
    void Add(AudioListener& l) { listeners_.push_back(&l); }
    void Remove(AudioListener& l) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
    }

private:
    struct ActiveVoice {
        VoiceId id;
        int priority;
        std::uint64_t order;
    };
    void ForgetEndedVoices();

    std::vector<ActiveVoice> voices_;
    std::uint64_t nextOrder_ = 0;
    int voiceLimit_ = kDefaultVoiceLimit;
    int voicesReplaced_ = 0;
    int voicesRefused_ = 0;
    Random random_;
    AudioDevice* device_ = nullptr;
    NullAudioDevice null_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace engine
