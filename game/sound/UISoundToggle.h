#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/controls/UIButton.h"

namespace engine {
class Image;
class RichTextLabel;
}  // namespace engine

// A switch for one of the settings panel's choices (sound, music, screen shake,
// vibration): a click flips it
// in the persistent store at once and shows the new state in its label and colour.
class UISoundToggle final : public UIButton {
    RAGMERGE_TYPE(UISoundToggle)
public:
    enum class Setting : int { Effects = 0, Music = 1, ScreenShake = 2, Vibration = 3 };

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Click() override;

    bool IsOn() const;
    void Refresh();

    Setting setting = Setting::Effects;
    std::string title = "SOUND";
    engine::Ref<engine::RichTextLabel> label;
    engine::Ref<engine::Image> image;
    engine::Color onColor;
    engine::Color offColor;
};

RAGMERGE_ENUM(UISoundToggle::Setting, {"Effects", 0}, {"Music", 1}, {"ScreenShake", 2},
              {"Vibration", 3})
