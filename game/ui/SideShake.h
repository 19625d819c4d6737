#pragma once

#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
class TweenManager;
}  // namespace engine

// A "no" shake: the rect swings sideways `moves` times, each swing narrower, and comes to rest
// where it started. The sequence is built, not started; a rect gone mid-shake is left alone.
engine::Sequence BuildSideShake(engine::TweenManager& tweens, engine::RectTransform& rect,
                                float width, int moves, float seconds);
