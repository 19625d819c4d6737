#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Character;
class BattlefieldArea;

// A designer aid: puts `count` fighters of one kind on the player's board when asked.
class StartPanelSpawner final : public engine::Behaviour {
    RAGMERGE_TYPE(StartPanelSpawner)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Spawn();

    engine::Ref<Character> character;
    int count = 0;

private:
    engine::Ref<BattlefieldArea> area;
};
