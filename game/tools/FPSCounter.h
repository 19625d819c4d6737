#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RichTextLabel;
}

// Shows how many frames were drawn in the last second of scaled time, on a text label of its
// own object when there is one. Under slow motion a period lasts longer in real time, so the
// count rises accordingly.
class FPSCounter final : public engine::Behaviour {
    RAGMERGE_TYPE(FPSCounter)
public:
    void Start() override;
    void Update() override;

    // The last count shown; -1 before the first second has passed.
    int Shown() const { return shown_; }

private:
    std::int32_t _frames = 0;
    engine::Ref<engine::RichTextLabel> _text;
    float elapsed_ = 0.0f;
    int shown_ = -1;
};
