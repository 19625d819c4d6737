/*
 * Projects the target into screen space on enable and every late update, and moves the element
 * there. It leaves the element untouched when the camera, the rect or the target is absent.
 */
#include "game/effects/EffectScreenAnchor.h"

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

RAGMERGE_REGISTER_COMPONENT(EffectScreenAnchor)

void EffectScreenAnchor::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, target);
}

void EffectScreenAnchor::Follow() {
    engine::Camera* camera = engine::Camera::main(world());
    auto* rect = GetComponent<engine::RectTransform>();
    if (camera == nullptr || rect == nullptr || !target)
        return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target->position());
    // The z of the screen point is its depth; zero counts as behind.
    const bool inFront = screen.z > 0.0f;
    // Off-screen by scale, not by deactivation: the effect's own actions keep running.
    transform().SetLocalScale(glm::vec3(inFront ? 1.0f : 0.0f));
    if (inFront)
        rect->SetScreenPosition(glm::vec2(screen));
}
