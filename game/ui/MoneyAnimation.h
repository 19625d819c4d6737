#pragma once

#include <functional>
#include <queue>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Flies coin images into a target element (the money counter): each pops in where something
// was earned, wobbles along its path, shrinks into the target and dings. Callers learn of each
// arrival through their callback. Idle coins wait in a queue for reuse.
class MoneyAnimation final : public engine::Behaviour {
    RAGMERGE_TYPE(MoneyAnimation)
public:
    engine::Ref<engine::RectTransform> _moneyTarget;
    engine::Ref<engine::RectTransform> _arcAnchor;
    engine::Ref<engine::GameObject> _moneyImage;
    engine::AnimationCurve _scaleOverLifetime;
    engine::AnimationCurve _alphaOverLifetime;

    std::queue<engine::Ref<engine::Image>> coins;
    std::function<void()> onAnimCompleted;

    void Fields(engine::FieldVisitor& v) override;

    engine::RectTransform* MoneyTarget() const { return _moneyTarget.Get(); }

    // One coin into the target in 1 s, wobbling; `position` is a world point when worldPosition,
    // else a screen point.
    void PlayMoneyUpAnim(glm::vec3 position, float scale, std::function<void()> onComplete,
                         bool worldPosition, bool arcTrajectory);
    // One coin from `position` to `end` in 0.25 s, growing; arcTrajectory is not used.
    void PlayMoneyUpAnim(glm::vec3 position, glm::vec3 end, float scale,
                         std::function<void()> onComplete, bool worldPosition, bool arcTrajectory);
    void DoDing();

    static glm::vec2 QuadraticLerp(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t);

    // Coins made so far, idle or flying.
    int CoinsCreated() const { return created_; }

private:
    engine::Image* GetCoin();
    glm::vec3 ToScreen(glm::vec3 position, bool worldPosition) const;
    void PlaceAtScreen(engine::Image& coin, glm::vec2 screen);
    void Arrive(engine::Ref<engine::Image> coin, const std::function<void()>& onComplete);

    int created_ = 0;
};
