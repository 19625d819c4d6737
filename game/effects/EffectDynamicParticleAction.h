#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectDynamicAction.h"

class EffectDynamicParticleAction final : public EffectDynamicAction {
    RAGMERGE_TYPE(EffectDynamicParticleAction)
public:
    engine::Ref<engine::ParticleSystem> particle;

    void Fields(engine::FieldVisitor& v) override;
    void Execute() override;
    // Clears every particle, children included, so a reused effect starts clean.
    void Stop() override;
};
