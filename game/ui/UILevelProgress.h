#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RichTextLabel;
}
namespace Orlath::UI::Main {
class Panel;
}

// The start screen's road through the levels: one dot per level of the current stretch of five,
// the finished ones green, the one to play now gold and larger, the rest grey.
class UILevelProgress final : public engine::Behaviour {
    RAGMERGE_TYPE(UILevelProgress)
public:
    static constexpr int kStretch = 5;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // `level` is the one-based number of the level to play.
    static std::string Format(int level);

private:
    void HandleOnPanelShow();

    engine::Ref<Orlath::UI::Main::Panel> panel_;
    engine::Ref<engine::RichTextLabel> label_;
    bool subscribed_ = false;
};
