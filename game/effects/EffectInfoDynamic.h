#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/RichTextLabel.h"
#include "game/effects/EffectDynamic.h"

// A pooled effect that also shows a text (sprite tags included), such as the money a hit
// earned.
class EffectInfoDynamic : public EffectDynamic {
    RAGMERGE_TYPE(EffectInfoDynamic)
public:
    engine::Ref<engine::RichTextLabel> info;

    void Fields(engine::FieldVisitor& v) override;
    void SetText(const std::string& text);
};
