/*
 * Chains one tween per swing, sending the rect to alternating sides of its starting position, each
 * tween reading the rect's current position as its own start.
 */
#include "game/ui/SideShake.h"

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

engine::Sequence BuildSideShake(engine::TweenManager& tweens, engine::RectTransform& rect,
                                float width, int moves, float seconds) {
    engine::Ref<engine::RectTransform> moved(&rect);
    const glm::vec2 home = rect.anchoredPosition;
    engine::Sequence shaking = tweens.CreateSequence();
    for (int i = 0; i < moves; ++i) {
        // With width 12 and 4 moves the offsets are +12, -9 and +6; the last swing ignores its
        // side and targets home exactly.
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * width * (1.0f - i / float(moves));
        const glm::vec2 to = i + 1 == moves ? home : home + glm::vec2(side, 0.0f);
        shaking.Append(tweens.To([moved, home] { return moved ? moved->anchoredPosition : home; },
                                 [moved](glm::vec2 p) {
                                     if (moved)
                                         moved->SetAnchoredPosition(p);
                                 },
                                 to, seconds / moves));
    }
    return shaking;
}
