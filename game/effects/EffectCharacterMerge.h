/*
 * Declares the link between a battle mover's merge event and the shared fighter feedback, with the
 * look set by tunable values.
 */
#pragma once

#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "game/effects/EffectDynamic.h"

class BattleMover;
class Character;
struct BattlefieldCell;

// Pops an effect and plays the grow-and-spin on every fighter its battle mover merges.
class EffectCharacterMerge final : public engine::Behaviour {
    RAGMERGE_TYPE(EffectCharacterMerge)
public:
    // Found in Awake, so it is not among the visited fields.
    engine::Ref<BattleMover> battleMover;
    engine::Ref<EffectDynamic> effectTemplate;
    // With the defaults a fighter grows from half size to full size over one second.
    float startScale = 0.5f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::OutBack;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnCharacterMerge(Character* character, BattlefieldCell* cell);

private:
    engine::ScopedConnection merged_;
};
