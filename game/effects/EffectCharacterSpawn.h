/*
 * Declares the link between a battlefield's spawn event and the shared fighter feedback, with the
 * look set by tunable values.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "game/effects/EffectDynamic.h"

class BattlefieldArea;
class Character;

// Pops an effect and plays the grow-and-spin on every fighter its battlefield spawns.
class EffectCharacterSpawn final : public engine::Behaviour {
    RAGMERGE_TYPE(EffectCharacterSpawn)
public:
    // Found in Awake, so it is not among the visited fields.
    engine::Ref<BattlefieldArea> area;
    engine::Ref<EffectDynamic> effectTemplate;
    // With the defaults a fighter grows from half size to full size over one second.
    float startScale = 0.5f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::OutBack;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnCharacterSpawn(Character* character);

private:
    engine::ScopedConnection spawned_;
};
