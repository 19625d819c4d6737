#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/TeamEnum.h"

// A heal attempt, or the health to come back with on resurrection; passed by copy.
struct HealStruct {
    engine::Ref<engine::GameObject> causer;
    TeamEnum team = TeamEnum::world;
    float heal = 0.0f;

    HealStruct() = default;
    HealStruct(engine::GameObject* causer, TeamEnum team, float heal)
        : causer(causer), team(team), heal(heal) {}
};
