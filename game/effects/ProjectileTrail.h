#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

// A faint streak behind a flying projectile: the line renderer on the same object is fed the
// last positions the object passed, newest first, and fades toward the tail. Cleared whenever the
// projectile is parked, so a reused one never draws a line from its last flight.
class ProjectileTrail final : public engine::Behaviour {
    RAGMERGE_TYPE(ProjectileTrail)
public:
    // Points kept, one a frame.
    int length = 8;
    // A projectile slower than this (m/s) leaves no trail: it has landed or stuck.
    float minSpeed = 2.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::LineRenderer> line_;
    std::vector<glm::vec3> points_;
};
