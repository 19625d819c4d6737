#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// The scene's directional light, shining along its transform's forward axis. Only the first
// active and enabled light is used.
class Light : public Behaviour {
    RAGMERGE_TYPE(Light)
public:
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = true;
    // 0: shadows invisible, 1: shadowed surfaces get ambient light only.
    float shadowStrength = 0.75f;
    // Shadow casters farther than this from the camera (metres) cast no shadow.
    float shadowDistance = 60.0f;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
