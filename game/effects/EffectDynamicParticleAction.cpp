/*
 * Plays the linked particle system on pop and clears it on push; with none linked, both do
 * nothing.
 */
#include "game/effects/EffectDynamicParticleAction.h"

#include "engine/core/Fields.h"

RAGMERGE_REGISTER_COMPONENT(EffectDynamicParticleAction)

void EffectDynamicParticleAction::Fields(engine::FieldVisitor& v) {
    EffectDynamicAction::Fields(v);
    FIELD(v, particle);
}

void EffectDynamicParticleAction::Execute() {
    if (particle)
        particle->Play();
}

void EffectDynamicParticleAction::Stop() {
    if (particle)
        particle->Clear();
}
