/*
 * Pops the effect at the fighter's position, then starts a tween from 0 to 1 that drives the
 * fighter's scale and rotation together. Without a template or a pool manager the effect is
 * skipped, but the tween still runs.
 */
#include "game/effects/EffectCharacterFeedback.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/Character.h"

void EffectCharacterFeedback::Play(engine::World& world, Character& character,
                                   EffectDynamic* effectTemplate, float startScale, float duration,
                                   engine::Ease ease) {
    if (effectTemplate != nullptr)
        if (PoolManager* pool = PoolManager::Default())
            pool->Pop(effectTemplate, character.transform().position(),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    engine::Ref<Character> fighter(&character);
    // Shared by both callbacks, which outlive this call.
    auto value = std::make_shared<float>(0.0f);
    world.tweens()
        .To([value] { return *value; },
            [value, fighter, startScale](float v) {
                *value = v;
                if (!fighter)
                    return;
                const float t = std::clamp(v, 0.0f, 1.0f);
                // From a startScale of 0.5, t = 0.5 gives scale 0.75 and a turn of 180 degrees.
                fighter->SetScale(startScale + (1.0f - startScale) * t);
                fighter->SetRotation(engine::Euler(0.0f, 360.0f * t, 0.0f));
            },
            1.0f, duration)
        .SetEase(ease);
}
