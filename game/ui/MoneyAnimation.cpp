/*
 * Flies coins across the screen with chained tweens. GetCoin supplies a hidden coin from the idle
 * queue or a new instance, PlaceAtScreen puts it at its start, and the flight tween's completion
 * starts a shrink whose completion calls Arrive. Arrive runs the callbacks and puts the coin back
 * in the queue, where a later GetCoin finds it. The tween lambdas hold engine::Ref handles and
 * test them before use, because the coin or this component may be gone before a tween ends.
 */
#include "game/ui/MoneyAnimation.h"

#include <algorithm>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/PerlinNoise.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/UISounds.h"

RAGMERGE_REGISTER_COMPONENT(MoneyAnimation)

namespace {

// Used both for the pop at the start of a targeted flight and for the shrink at its end.
constexpr float kPopSeconds = 0.25f;
constexpr float kFlightSeconds = 1.0f;
constexpr float kWobbleFrequency = 1.2f;
constexpr float kTwoPointSeconds = 0.25f;
constexpr float kTwoPointShrinkSeconds = 0.5f;

void SetScale(const engine::Ref<engine::Image>& coin, glm::vec3 s) {
    if (coin)
        coin->transform().SetLocalScale(s);
}

glm::vec3 ScaleOf(const engine::Ref<engine::Image>& coin) {
    return coin ? coin->transform().localScale() : glm::vec3(0.0f);
}

}  // namespace

void MoneyAnimation::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _moneyTarget);
    FIELD(v, _arcAnchor);
    FIELD(v, _moneyImage);
    FIELD(v, _scaleOverLifetime);
    FIELD(v, _alphaOverLifetime);
}

// Quadratic Bezier curve by repeated interpolation: it starts at a, ends at c and is pulled toward
// b. For a = (0,0), b = (10,20), c = (20,0) and t = 0.5, p is (5,10), q is (15,10) and the result
// is (10,10).
glm::vec2 MoneyAnimation::QuadraticLerp(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec2 p = a + (b - a) * t;
    const glm::vec2 q = b + (c - b) * t;
    return p + (q - p) * t;
}

// Queued coins may have been destroyed while idle, so dead references are popped and dropped until
// a live one turns up or the queue is empty. Returns null when there is no prefab or the instance
// carries no Image, so callers must check.
engine::Image* MoneyAnimation::GetCoin() {
    engine::Image* coin = nullptr;
    while (coin == nullptr && !coins.empty()) {
        coin = coins.front().Get();
        coins.pop();
    }
    if (coin != nullptr) {
        coin->gameObject().SetActive(true);
    } else {
        if (!_moneyImage)
            return nullptr;
        engine::GameObject* made = world().Instantiate(*_moneyImage);
        coin = made ? made->GetComponent<engine::Image>() : nullptr;
        if (coin == nullptr)
            return nullptr;
        // Counted only here, so reusing a queued coin leaves the total unchanged.
        ++created_;
    }
    // A reused coin still has the scale its last flight ended with; zero keeps it unseen until a
    // tween grows it.
    coin->transform().SetLocalScale(glm::vec3(0.0f));
    if (_moneyTarget) {
        coin->transform().SetParent(&_moneyTarget->transform(), true);
        // Laid out from the target's pivot, so local positions are offsets from it.
        auto& rect = engine::RectTransform::Of(coin->gameObject());
        rect.SetAnchors(_moneyTarget->pivot, _moneyTarget->pivot);
    }
    return coin;
}

// Without a main camera a world position comes back unconverted.
glm::vec3 MoneyAnimation::ToScreen(glm::vec3 position, bool worldPosition) const {
    if (!worldPosition)
        return position;
    engine::Camera* camera = engine::Camera::main(world());
    return camera ? camera->WorldToScreenPoint(position) : position;
}

void MoneyAnimation::PlaceAtScreen(engine::Image& coin, glm::vec2 screen) {
    engine::RectTransform::Of(coin.gameObject()).SetScreenPosition(screen);
}

void MoneyAnimation::PlayMoneyUpAnim(glm::vec3 position, float scale,
                                     std::function<void()> onComplete, bool worldPosition,
                                     bool arcTrajectory) {
    // The seed picks this flight's own row of the noise, so coins flying at the same moment tend
    // to wobble differently.
    const int seed = world().random().Range(0, 10000);
    engine::Image* made = GetCoin();
    if (made == nullptr || !_moneyTarget) {
        // Nothing can fly, but the caller still counts on its arrival.
        if (onAnimCompleted)
            onAnimCompleted();
        if (onComplete)
            onComplete();
        return;
    }
    engine::Ref<engine::Image> coin(made);
    PlaceAtScreen(*made, glm::vec2(ToScreen(position, worldPosition)));
    engine::TweenManager& tweens = world().tweens();
    tweens
        .To([coin] { return ScaleOf(coin); }, [coin](glm::vec3 s) { SetScale(coin, s); },
            glm::vec3(scale), kPopSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(made);

    auto& rect = engine::RectTransform::Of(made->gameObject());
    // Read after PlaceAtScreen, when the anchored position is the coin's offset from the target's
    // pivot. The flight therefore ends at (0,0).
    const glm::vec2 startLocalPos = rect.anchoredPosition;
    // Without an anchor the control point is the target itself. The arc then becomes a straight
    // line along which startLocalPos shrinks by (1 - value) squared: at value 0.5 a quarter of the
    // way is left.
    const glm::vec2 arcAnchorPosition =
        _arcAnchor ? _moneyTarget->ScreenToLocalPoint(_arcAnchor->ScreenPosition()) : glm::vec2(0);
    // The tween's progress lives on the heap because the getter and setter share it long after
    // this method has returned.
    auto v = std::make_shared<float>(0.0f);
    engine::Ref<MoneyAnimation> self(this);
    tweens
        .To([v] { return *v; },
            [v, coin, self, scale, seed, arcTrajectory, startLocalPos,
             arcAnchorPosition](float value) {
                *v = value;
                if (!coin || !self)
                    return;
                glm::vec2 p;
                if (arcTrajectory)
                    p = QuadraticLerp(startLocalPos, arcAnchorPosition, glm::vec2(0.0f), value);
                else
                    p = startLocalPos + std::clamp(value, 0.0f, 1.0f) * (-startLocalPos);
                // Subtracting 0.5 centres the noise, so the coin can swing to either side of its
                // path.
                float w = engine::PerlinNoise(self->world().time().time * kWobbleFrequency,
                                              static_cast<float>(seed)) -
                          0.5f;
                // Fades the wobble in and out: the factor is 0 at value 0, 0.5 at 0.25, 1 at 0.5,
                // 0.5 at 0.75 and 0 at 1. Without it the coin would jump off its start and miss
                // the target.
                w *= value <= 0.5f ? 2.0f * value : 1.0f - (value - 0.5f) * 2.0f;
                // The offset (y, -x) is at right angles to the line from start to target and grows
                // with its length. A start of (100,0) with w = 0.2 moves the coin by (0,-20).
                engine::RectTransform::Of(coin->gameObject())
                    .SetAnchoredPosition({p.x + startLocalPos.y * w, p.y - startLocalPos.x * w});
                // Both curves are sampled at the eased value, not at elapsed time: with InQuad,
                // half the flight time gives 0.25.
                SetScale(coin, glm::vec3(1.0f) * self->_scaleOverLifetime.Evaluate(value) * scale);
                engine::Color c = coin->color;
                c.a = self->_alphaOverLifetime.Evaluate(value);
                coin->SetColor(c);
            },
            1.0f, kFlightSeconds)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(made)
        .OnComplete([self, coin, scale, onComplete] {
            if (!self || !coin)
                return;
            // Arrival is reported after this shrink, so the callbacks run about 1.25 s after
            // launch: 1 s of flight and 0.25 s here.
            self->world()
                .tweens()
                .To([coin] { return ScaleOf(coin); }, [coin](glm::vec3 s) { SetScale(coin, s); },
                    glm::vec3(scale * 0.25f), kPopSeconds)
                .SetEase(engine::Ease::InBack)
                .SetTarget(coin.Get())
                .OnComplete([self, coin, onComplete] {
                    if (self)
                        self->Arrive(coin, onComplete);
                });
        });
}

// Needs no money target, since it moves the coin in screen coordinates throughout. Both ends are
// converted once at launch, so a camera that moves during the flight does not bend the path.
void MoneyAnimation::PlayMoneyUpAnim(glm::vec3 position, glm::vec3 end, float scale,
                                     std::function<void()> onComplete, bool worldPosition,
                                     bool /*arcTrajectory*/) {
    engine::Image* made = GetCoin();
    if (made == nullptr) {
        if (onAnimCompleted)
            onAnimCompleted();
        if (onComplete)
            onComplete();
        return;
    }
    engine::Ref<engine::Image> coin(made);
    const glm::vec3 start = ToScreen(position, worldPosition);
    const glm::vec3 finish = ToScreen(end, worldPosition);
    PlaceAtScreen(*made, glm::vec2(start));
    auto v = std::make_shared<float>(0.0f);
    engine::Ref<MoneyAnimation> self(this);
    world()
        .tweens()
        .To([v] { return *v; },
            [v, coin, start, finish, scale](float value) {
                *v = value;
                if (!coin)
                    return;
                // The same clamped t drives position and size, so the coin is at half its scale
                // midway and never overshoots the end point.
                const float t = std::clamp(value, 0.0f, 1.0f);
                engine::RectTransform::Of(coin->gameObject())
                    .SetScreenPosition(glm::vec2(start + (finish - start) * t));
                SetScale(coin, glm::vec3(scale) * t);
            },
            1.0f, kTwoPointSeconds)
        .SetTarget(made)
        .OnComplete([self, coin, onComplete] {
            if (!self || !coin)
                return;
            // The shrink adds 0.5 s to the 0.25 s flight, so the callbacks run about 0.75 s after
            // launch.
            self->world()
                .tweens()
                .To([coin] { return ScaleOf(coin); }, [coin](glm::vec3 s) { SetScale(coin, s); },
                    glm::vec3(0.0f), kTwoPointShrinkSeconds)
                .SetEase(engine::Ease::InElastic)
                .SetTarget(coin.Get())
                .OnComplete([self, coin, onComplete] {
                    if (self)
                        self->Arrive(coin, onComplete);
                });
        });
}

// The shared callback runs before the caller's own. The coin joins the queue only after both, so a
// flight started from inside a callback cannot take this coin while it is still being retired. A
// coin destroyed by now is not queued, but the callbacks and the sound still happen.
void MoneyAnimation::Arrive(engine::Ref<engine::Image> coin,
                            const std::function<void()>& onComplete) {
    if (onAnimCompleted)
        onAnimCompleted();
    if (onComplete)
        onComplete();
    if (coin) {
        coin->gameObject().SetActive(false);
        coins.push(coin);
    }
    DoDing();
}

void MoneyAnimation::DoDing() {
    PlayUISound("CoinDing");
}
