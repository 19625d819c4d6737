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

// Up to three stars on the victory screen, for how much of the party lived through the battle:
// three when nobody fell, two when at least half stood, one otherwise.
class UIWinStars final : public engine::Behaviour {
    RAGMERGE_TYPE(UIWinStars)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static int Stars(int alive, int total);
    // Three star glyphs, the earned ones gold and the rest grey.
    static std::string Format(int stars);
    int Shown() const { return shown_; }

private:
    void HandleOnPanelShow();

    engine::Ref<Orlath::UI::Main::Panel> panel_;
    engine::Ref<engine::RichTextLabel> label_;
    bool subscribed_ = false;
    int shown_ = 0;
};
