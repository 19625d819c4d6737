#pragma once

#include <string>
#include <vector>

#include "game/props/TriggerForCharacter.h"

// A pit's trigger: every fighter that falls in screams once. The list of those heard stays for
// the trigger's life, so a pooled and reused fighter does not scream again here.
class TriggerScream final : public TriggerForCharacter {
    RAGMERGE_TYPE(TriggerScream)
public:
    std::string sound = "CharacterFall";
    std::vector<engine::Ref<Character>> ignore;

    void Fields(engine::FieldVisitor& v) override;

    int Screams() const { return screams_; }

protected:
    void CharacterEnter(Character& character) override;

private:
    int screams_ = 0;
};
