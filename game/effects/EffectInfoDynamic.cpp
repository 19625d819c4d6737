/*
 * Adds a settable label to the pooled effect; without a label, SetText does nothing.
 */
#include "game/effects/EffectInfoDynamic.h"

#include "engine/core/Fields.h"

RAGMERGE_REGISTER_COMPONENT(EffectInfoDynamic)

void EffectInfoDynamic::Fields(engine::FieldVisitor& v) {
    EffectDynamic::Fields(v);
    FIELD(v, info);
}

void EffectInfoDynamic::SetText(const std::string& text) {
    if (info)
        info->SetText(text);
}
