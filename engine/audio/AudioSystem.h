#pragma once

#include <algorithm>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

// The world's sound: the device in use (a null device unless one is attached), the registered
// sources and the listener, which sits on the first enabled AudioListener, else on the main
// camera. Once a frame (render phase) it moves the listener, pushes each playing source's
// volume, pitch, loop and position to the device and advances the device's clock.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : WorldSystem(world) {}
    ~AudioSystem() override;

    void Render() override;

    // Not owned; null returns to the built-in null device. Sources playing on the previous
    // device are stopped.
    void SetDevice(AudioDevice* device);
    AudioDevice& device() { return device_ ? *device_ : null_; }
    // The built-in null device (what plays when no device is attached).
    NullAudioDevice& nullDevice() { return null_; }

    void Add(AudioSource& s) { sources_.push_back(&s); }
    void Remove(AudioSource& s) {
        sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
    }
    void Add(AudioListener& l) { listeners_.push_back(&l); }
    void Remove(AudioListener& l) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
    }

private:
    AudioDevice* device_ = nullptr;
    NullAudioDevice null_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace engine
