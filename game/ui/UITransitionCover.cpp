#include "game/ui/UITransitionCover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/phases/camera/LevelTransitionEffect.h"

RAGMERGE_REGISTER_COMPONENT(UITransitionCover)

namespace {
// Matches the world cover's margin, which never opens less than this.
constexpr float kMargin = 1.05f;
}  // namespace

void UITransitionCover::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, iris);
}

float UITransitionCover::IrisDiameter(float holeScale, glm::vec2 canvasSize) {
    return std::max(holeScale, 0.0f) * std::hypot(canvasSize.x, canvasSize.y) * kMargin;
}

void UITransitionCover::LateUpdate() {
    auto* effect = Orlath::UI::Camera::LevelTransitionEffect::Default();
    engine::Canvas* canvas = iris ? iris->canvas() : nullptr;
    if (effect == nullptr || !effect->_hole || canvas == nullptr)
        return;
    const float scale = effect->_hole->transform().localScale().x;
    // Fully open: nothing of the cover may show, not even its antialiased rim.
    const bool open = scale >= 1.0f;
    iris->gameObject().SetActive(!open);
    if (open)
        return;
    const float d = IrisDiameter(scale, canvas->SizeInUnits());
    iris->SetSizeDelta({d, d});
}
