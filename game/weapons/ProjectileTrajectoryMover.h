#pragma once

#include <array>

#include "engine/core/Event.h"
#include "game/weapons/ProjectileMover.h"

class Projectile;

// Arc flight: a quadratic Bezier from the launch point to the target, raised by
// distance × 0.5 × trajectoryHeightScale at its handle, sampled into 16 points and flown point
// to point at constant speed with gravity off. The end of the path, or any hit that is not
// `none`, `friend` or `projectile`, hands the body back to ordinary physics along its last
// direction; from then on it moves as the straight mover does.
class ProjectileTrajectoryMover : public ProjectileMover {
    RAGMERGE_TYPE(ProjectileTrajectoryMover)
public:
    static constexpr int kPointCount = 16;

    float trajectoryHeightScale = 1.0f;
    bool lookAlongPath = true;
    engine::Ref<::Projectile> projectile;
    std::array<glm::vec3, kPointCount> points{};
    // Unit direction of the current path segment.
    glm::vec3 direction{0.0f};
    int currentPoint = 0;
    bool moveByTrajectory = false;

    void Fields(engine::FieldVisitor& v) override;

    // Finds the projectile, listens to its hits and lays a first path towards its target.
    void Awake() override;
    void OnDisable() override;

    glm::vec3 GetVelocity() const override;
    void SetTarget(const glm::vec3& newTarget) override;
    void Move() override;
    void Stop(HurtResultEnum hurtResult) override;

private:
    void OnProjectileHit(HurtResultEnum hurtResult) { Stop(hurtResult); }

    engine::ScopedConnection hit_;
};
