#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class RichTextLabel;
}
namespace Orlath::UI::Main {
class Panel;
}

namespace Orlath::UI::Elements {

// The level number on a panel: "{before} {number} {after}", rewritten every time the panel
// shows, with the level manager's one-based level count.
class LevelTitle final : public engine::Behaviour {
    RAGMERGE_TYPE(LevelTitle)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleOnPanelShow();
    // The label's text for a level: the three parts joined by single blanks, kept even when a
    // part is empty.
    static std::string Format(const std::string& before, int number, const std::string& after);

    std::string _titleTextBeforeNum;
    std::string _titleTextAfterNum;
    engine::Ref<Orlath::UI::Main::Panel> _panel;
    engine::Ref<engine::RichTextLabel> _titleUI;

private:
    engine::ScopedConnection panelShow_;
};

}  // namespace Orlath::UI::Elements
