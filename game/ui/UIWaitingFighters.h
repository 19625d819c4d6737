#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RichTextLabel;
}

// Tells the player on the start screen that fighters of their party found no cell on this
// board and wait for one: the label shows while any wait and counts them.
class UIWaitingFighters final : public engine::Behaviour {
    RAGMERGE_TYPE(UIWaitingFighters)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    // "1 FIGHTER WAITING" / "3 FIGHTERS WAITING", and when they come.
    static std::string Format(int count);

    engine::Ref<engine::RichTextLabel> label;

private:
    int shown_ = -1;
};
