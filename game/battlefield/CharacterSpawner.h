#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Character;

// A marker inside an enemy battlefield: the fighter to stand on the nearest cell.
class CharacterSpawner : public engine::Behaviour {
    RAGMERGE_TYPE(CharacterSpawner)
public:
    // "template" in content.
    engine::Ref<Character> template_;

    engine::Event<Character*> OnSpawn;

    void Fields(engine::FieldVisitor& v) override;

    // Pops the template from the pool at the marker's pose; null when the pool yields no fighter.
    Character* Spawn();
};
