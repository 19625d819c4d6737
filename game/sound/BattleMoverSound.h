/*
 * Declares the listener that links a mover's merge event to a sound pack.
 */
#pragma once

#include "engine/core/Event.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BattleMover;
class Character;
struct BattlefieldCell;

// Plays its pack when the mover completes a merge.
class BattleMoverSound final : public engine::Behaviour {
    RAGMERGE_TYPE(BattleMoverSound)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    // Filled in by Awake from the same object.
    engine::Ref<BattleMover> mover;
    std::string soundMerge = "CharacterMerge";

private:
    // Held as a member so that the connection ends with this component.
    engine::ScopedConnection merged_;
    void OnMergeComplete(Character* character, BattlefieldCell* cell);
};
