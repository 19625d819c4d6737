/*
 * Carries one hit from its causer to the health that receives it. The longer constructor does the
 * work and the shorter one delegates to it with an empty raycast hit, so both apply the same floor
 * to mass.
 */
#pragma once

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/combat/TeamEnum.h"

// One hit, passed by copy. `percent` is filled in by the receiving Health; `mass` (the push
// strength) is never below 0.001.
struct DamageStruct {
    engine::Ref<engine::GameObject> causer;
    TeamEnum team = TeamEnum::world;
    float percent = 0.0f;
    float damage = 0.0f;
    float mass = 0.001f;
    glm::vec3 direction{0.0f};
    engine::RaycastHit hit{};

    DamageStruct() = default;
    // A mass of 0 or -2 is stored as 0.001, while 5 stays 5. percent is not a parameter and starts
    // at 0.
    DamageStruct(engine::GameObject* causer, TeamEnum team, float damage, float mass,
                 const glm::vec3& direction, const engine::RaycastHit& hit)
        : causer(causer),
          team(team),
          damage(damage),
          mass(std::max(0.001f, mass)),
          direction(direction),
          hit(hit) {}
    DamageStruct(engine::GameObject* causer, TeamEnum team, float damage, float mass,
                 const glm::vec3& direction)
        : DamageStruct(causer, team, damage, mass, direction, engine::RaycastHit{}) {}
};
