#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}

// An on-screen finger for screen recordings: follows the pointer and pops from half size back
// to full on every press. Its object stays inactive unless the configuration's enableCursor is
// set, so a disabled cursor never runs.
class UICursor final : public engine::Behaviour {
    RAGMERGE_TYPE(UICursor)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    engine::Ref<engine::Transform> cursor;
    float time = 0.75f;
    engine::Ease ease = engine::Ease::OutElastic;

private:
    void Pop();

    engine::Sequence _anim;
    float pop_ = 0.0f;
};
