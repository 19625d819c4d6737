/*
 * Keeps the listener in the world's AudioSystem exactly while it is enabled; the earliest one
 * added is the one heard.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(AudioListener)

void AudioListener::OnEnable() {
    world().GetSystem<AudioSystem>().Add(*this);
}
void AudioListener::OnDisable() {
    world().GetSystem<AudioSystem>().Remove(*this);
}

}  // namespace engine
