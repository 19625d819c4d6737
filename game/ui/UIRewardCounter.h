#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichTextLabel.h"

class UIEndBattlePanel;

// The result screen's reward line: counts up to what the screen has credited so far, so it
// climbs as the coins land and jumps to the whole reward when the player moves on.
class UIRewardCounter final : public engine::Behaviour {
    RAGMERGE_TYPE(UIRewardCounter)
public:
    engine::Ref<UIEndBattlePanel> panel;
    engine::Ref<engine::RichTextLabel> label;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    // What the panel has credited of its reward so far.
    static int Credited(const UIEndBattlePanel& panel);

private:
    void Show();

    float shown_ = 0.0f;
    int written_ = -1;
};
