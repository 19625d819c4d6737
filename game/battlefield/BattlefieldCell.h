#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "game/characters/Character.h"

// One grid position of a battlefield and the fighter standing on it. Fighters do not know
// their cell; this record is the only link.
struct BattlefieldCell {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<Character> character;
    bool hasCharacter = false;

    BattlefieldCell() = default;
    BattlefieldCell(const glm::vec3& position, const glm::quat& rotation)
        : position(position), rotation(rotation) {}

    void Clear() {
        hasCharacter = false;
        character.Reset();
    }
    void Set(Character* newCharacter) {
        hasCharacter = true;
        character = newCharacter;
    }
};
