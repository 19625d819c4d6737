#pragma once

#include "game/props/Trigger.h"

class Character;

// A trigger that reports the fighters entering it (any limb of the fighter counts).
class TriggerForCharacter : public Trigger {
    RAGMERGE_TYPE(TriggerForCharacter)
public:
    engine::Event<Character&> OnCharacterAction;

protected:
    void Execute(engine::Collider& other) override;
    virtual void CharacterEnter(Character& character);
};
