#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace Orlath::UI::Camera {

// The full-screen cover that closes over the view while a level is replaced. It sits just in
// front of the rendering camera's near plane; the hole (a mask child of the cover) shows the
// scene through the cover: at local scale 1 the whole view, at 0 nothing.
class LevelTransitionEffect final : public engine::Behaviour {
    RAGMERGE_TYPE(LevelTransitionEffect)
public:
    static constexpr float kHalfDurationSeconds = 0.5f;

    static LevelTransitionEffect* Default() { return default_.Get(); }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    // Places the cover in front of the main camera, scaled to fill the widest view it can show.
    void Start() override;
    void OnDestroy() override;

    // Closes the hole over 0.5 s, runs onComplete (if any) while the view is fully covered,
    // then opens it again over 0.5 s. Not guarded against overlapping calls.
    void DoTransition(std::function<void()> onComplete = {});

    // Uniform cover scale for a view of verticalFovDegrees and aspect (width / height) at
    // `distance` in front of the camera: the back (backSize local units) covers the view, and
    // the hole's disc (holeRadius local units) at hole scale 1 contains the whole view, with a
    // small margin.
    static float CoverScale(float verticalFovDegrees, float aspect, float distance,
                            glm::vec2 backSize, float holeRadius);

    engine::Ref<engine::SpriteRenderer> _back;
    engine::Ref<engine::SpriteMask> _hole;

private:
    static inline engine::Ref<LevelTransitionEffect> default_;
};

}  // namespace Orlath::UI::Camera
