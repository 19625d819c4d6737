#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "game/effects/EffectDynamic.h"

class Character;
namespace engine {
class World;
}

// What spawn and merge feedback share: pop the effect at the fighter and grow it from
// `startScale` while turning it once about world up, held at full size and 360 degrees through
// the ease's overshoot, so it ends at full size facing world forward. The tween is not tied to
// the fighter's life; it runs to its end and only skips the fighter once it is gone.
struct EffectCharacterFeedback {
    static void Play(engine::World& world, Character& character, EffectDynamic* effectTemplate,
                     float startScale, float duration, engine::Ease ease);
};
