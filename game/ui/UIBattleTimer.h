#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RichTextLabel;
}

// The battle's clock under the team health bar: the time left while a battle runs, red over
// the last seconds, and "TIME UP" on the result screen of a battle the clock decided.
class UIBattleTimer final : public engine::Behaviour {
    RAGMERGE_TYPE(UIBattleTimer)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    // Whole seconds left, rounded up, as "M:SS".
    static std::string Format(float secondsLeft);

    engine::Ref<engine::RichTextLabel> label;
    // From this many seconds left the clock turns red.
    float warnSeconds = 10.0f;

private:
    void Show(const std::string& text, bool warn);
    void Hide();

    std::string shown_;
    bool visible_ = true;
};
