#pragma once

#include "engine/core/Component.h"

namespace engine {

// Where the world is heard from. Optional: without one the main camera listens.
class AudioListener : public Behaviour {
    RAGMERGE_TYPE(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
