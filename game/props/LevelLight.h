#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Light;
}

// A level's time of day: while the level is placed, the scene's sun takes this colour,
// intensity and angle; when the level goes, the sun gets back what it had, so a level without
// one is lit as the scene is.
class LevelLight final : public engine::Behaviour {
    RAGMERGE_TYPE(LevelLight)
public:
    engine::Color color = engine::Color::White();
    float intensity = 1.0f;
    // Degrees above the horizon and compass bearing of the light's direction.
    float elevation = 50.0f;
    float bearing = 30.0f;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Light> sun_;
    engine::Color savedColor_;
    float savedIntensity_ = 1.0f;
    glm::quat savedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
