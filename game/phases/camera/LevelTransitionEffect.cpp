#include "game/phases/camera/LevelTransitionEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrainSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Ease.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"

namespace Orlath::UI::Camera {

RAGMERGE_REGISTER_COMPONENT(LevelTransitionEffect)

namespace {

constexpr float kCoverMargin = 1.05f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void LevelTransitionEffect::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _back);
    FIELD(v, _hole);
}

void LevelTransitionEffect::Awake() {
    default_ = this;
}

void LevelTransitionEffect::OnDestroy() {
    world().tweens().Kill(this);
}

float LevelTransitionEffect::CoverScale(float verticalFovDegrees, float aspect, float distance,
                                        glm::vec2 backSize, float holeRadius) {
    const float fov = std::clamp(verticalFovDegrees, 1e-3f, 179.0f);
    const float halfHeight = distance * std::tan(fov * kDegToRad * 0.5f);
    const float halfWidth = halfHeight * std::max(aspect, 1e-3f);
    float scale = 0.0f;
    if (backSize.x > 0.0f)
        scale = std::max(scale, 2.0f * halfWidth / backSize.x);
    if (backSize.y > 0.0f)
        scale = std::max(scale, 2.0f * halfHeight / backSize.y);
    // The hole is round: at scale 1 it has to reach the view's corners.
    if (holeRadius > 0.0f)
        scale = std::max(scale, std::hypot(halfWidth, halfHeight) / holeRadius);
    return scale * kCoverMargin;
}

void LevelTransitionEffect::Start() {
    engine::Camera* camera = engine::Camera::main(world());
    if (camera == nullptr) {
        engine::LogError("LevelTransitionEffect '" + gameObject().name() +
                         "': no main camera to cover");
        return;
    }
    transform().SetParent(&camera->transform(), true);
    const float distance = camera->nearClipPlane + 0.01f;
    transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f) * distance);
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // The brain blends the camera's lens to whichever virtual camera is live, so the cover has
    // to fill the widest of them, not only the view of this frame.
    float fov = camera->fieldOfView;
    if (auto* cameras = world().FindSystem<engine::CameraBrainSystem>())
        for (const engine::VirtualCamera* virtualCamera : cameras->virtualCameras())
            fov = std::max(fov, virtualCamera->fieldOfView);
    const glm::vec2 backSize = _back ? _back->DrawnSize() : glm::vec2(1.0f);
    const float holeRadius = _hole ? _hole->radius : 0.5f;
    const float scale = CoverScale(fov, camera->aspect(), distance, backSize, holeRadius);
    transform().SetLocalScale(glm::vec3(scale));
}

void LevelTransitionEffect::DoTransition(std::function<void()> onComplete) {
    engine::TweenManager& tweens = world().tweens();
    engine::Ref<engine::SpriteMask> hole = _hole;
    if (!hole) {
        // Without the hole there is nothing to animate, but the level still has to change.
        engine::LogError("LevelTransitionEffect '" + gameObject().name() + "': no hole set");
        tweens
            .DelayedCall(kHalfDurationSeconds,
                         [onComplete] {
                             if (onComplete)
                                 onComplete();
                         })
            .SetUpdate(engine::UpdateType::Unscaled)
            .SetTarget(this);
        return;
    }
    auto scaleOf = [hole] { return hole ? hole->transform().localScale() : glm::vec3(1.0f); };
    auto setScale = [hole](glm::vec3 s) {
        if (hole)
            hole->transform().SetLocalScale(s);
    };
    engine::Ref<LevelTransitionEffect> self(this);
    // On the real clock: a level can be replaced while the game is paused (a restart from the
    // pause menu), and everywhere else the transition runs at time scale 1 anyway.
    tweens.To(scaleOf, setScale, glm::vec3(0.0f), kHalfDurationSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetTarget(this)
        .OnComplete([self, onComplete, scaleOf, setScale] {
            if (onComplete)
                onComplete();
            if (!self)
                return;
            self->world()
                .tweens()
                .To(scaleOf, setScale, glm::vec3(1.0f), kHalfDurationSeconds)
                .SetEase(engine::Ease::InQuad)
                .SetUpdate(engine::UpdateType::Unscaled)
                .SetTarget(self.Get());
        });
}

}  // namespace Orlath::UI::Camera
