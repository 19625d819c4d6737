/*
 * Sets the text's alpha from the curve, first on pop and then every late update, using the seconds
 * since startTime.
 */
#include "game/effects/EffectDynamicTextFadeAction.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

RAGMERGE_REGISTER_COMPONENT(EffectDynamicTextFadeAction)

void EffectDynamicTextFadeAction::Fields(engine::FieldVisitor& v) {
    EffectDynamicAction::Fields(v);
    FIELD(v, text);
    FIELD(v, fadeCurve);
}

void EffectDynamicTextFadeAction::SetAlpha(float alpha) {
    if (!text)
        return;
    // Works on a copy of the colour so that only alpha changes.
    engine::Color c = text->color;
    c.a = alpha;
    text->SetColor(c);
}

void EffectDynamicTextFadeAction::Execute() {
    SetEnabled(true);
    // Applied at once, so the text does not show its old alpha before the first LateUpdate.
    SetAlpha(fadeCurve.Evaluate(0.0f));
    startTime = world().time().time;
}

void EffectDynamicTextFadeAction::Stop() {
    SetAlpha(1.0f);
}

void EffectDynamicTextFadeAction::LateUpdate() {
    SetAlpha(fadeCurve.Evaluate(world().time().time - startTime));
}
