#pragma once

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/RichTextLabel.h"
#include "game/effects/EffectDynamicAction.h"

// Fades a text along a curve of the seconds since the effect was popped.
class EffectDynamicTextFadeAction final : public EffectDynamicAction {
    RAGMERGE_TYPE(EffectDynamicTextFadeAction)
public:
    engine::Ref<engine::RichTextLabel> text;
    engine::AnimationCurve fadeCurve;
    float startTime = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Execute() override;
    // Back to full alpha for the next use.
    void Stop() override;
    void LateUpdate() override;

private:
    void SetAlpha(float alpha);
};
