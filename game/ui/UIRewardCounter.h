#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichTextLabel.h"

class UIEndBattlePanel;
class UIProcessPanel;

// The result screen's line of what the battle earned: the hits' rewards, then counting up by
// what the screen itself has credited, so it climbs as the coins land and jumps to the whole
// when the player moves on.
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

    engine::Ref<UIProcessPanel> battlePanel_;
    float shown_ = 0.0f;
    int written_ = -1;
};
