#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/controls/UIButton.h"

namespace engine {
class RichTextLabel;
}

// The buy button, labelled with the price of the next fighter.
class UIAddCharacterButton final : public UIButton {
    RAGMERGE_TYPE(UIAddCharacterButton)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    // Relabels and raises the click event; the base click is not called.
    void Click() override;

    void UpdateText();
    int Money() const;

    engine::Ref<engine::RichTextLabel> money;
    std::string preText = "ADD ";
    std::string afterText = " <sprite index=0>";
};
