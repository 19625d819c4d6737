/*
 * Keeps a short list of the object's recent positions and copies it into the line renderer every
 * LateUpdate. A moving object adds a point at the front, a slow one loses a point from the back,
 * and both enabling and disabling empty the list.
 */
#include "game/effects/ProjectileTrail.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileTrail)

void ProjectileTrail::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, length);
    FIELD(v, minSpeed);
}

void ProjectileTrail::Awake() {
    line_ = GetComponent<engine::LineRenderer>();
    // One over the length: a new point goes in before the oldest comes out.
    points_.reserve(static_cast<std::size_t>(std::max(length, 2)) + 1);
    if (line_)
        line_->positions.reserve(points_.capacity());
}

void ProjectileTrail::OnEnable() {
    points_.clear();
    if (line_)
        line_->positions.clear();
}

void ProjectileTrail::OnDisable() {
    OnEnable();
}

void ProjectileTrail::LateUpdate() {
    if (!line_)
        return;
    const glm::vec3 here = transform().position();
    const float dt = world().time().deltaTime;
    // Compares distances, so a frame time of zero is never divided by: at 2 m/s and 0.02 s the
    // object must have moved more than 0.04 m.
    const bool moving =
        points_.empty() || dt <= 0.0f || glm::length(here - points_.front()) > minSpeed * dt;
    if (moving) {
        points_.insert(points_.begin(), here);
        // A length below 2 counts as 2, as in Awake's reservation.
        if (static_cast<int>(points_.size()) > std::max(length, 2))
            points_.pop_back();
    } else if (!points_.empty()) {
        points_.pop_back();  // the streak catches up with a stopped projectile
    }
    line_->positions.assign(points_.begin(), points_.end());
}
