#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Keeps a screen-overlay element (a label of a world effect) over the screen point of a
// world transform, so texts of world effects are drawn by the canvas at a readable size.
// Hidden while the point is behind the camera.
class EffectScreenAnchor final : public engine::Behaviour {
    RAGMERGE_TYPE(EffectScreenAnchor)
public:
    engine::Ref<engine::Transform> target;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};
