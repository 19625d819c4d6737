#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(AudioDevice* device) {
    std::vector<AudioSource*> list = sources_;
    for (AudioSource* s : list) s->Stop();
    device_ = device;
}

void AudioSystem::Render() {
    AudioDevice& d = device();
    const Transform* ear = nullptr;
    if (!listeners_.empty()) {
        ear = &listeners_.front()->transform();
    } else if (Camera* cam = Camera::main(world())) {
        ear = &cam->transform();
    }
    if (ear != nullptr)
        d.SetListener(ear->position(), ear->rotation());
    for (AudioSource* s : sources_)
        if (s->voice() != 0)
            d.Update(s->voice(), s->CurrentSettings());
    d.Advance(world().time().unscaledDeltaTime);
}

}  // namespace engine
