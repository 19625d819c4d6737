#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "engine/ui/Slider.h"
#include "game/phases/main/UIState.h"

namespace Orlath::UI::Elements {

// The player's health slider: slides in (horizontal scale 0 to 1) when the battle starts and
// out when it ends.
class PlayerHealthBar final : public engine::Behaviour {
    RAGMERGE_TYPE(PlayerHealthBar)
public:
    static PlayerHealthBar* Default() { return _default.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void HandleOnUIStateChanged(Orlath::UI::Main::UIState o, Orlath::UI::Main::UIState n);
    void Init(float value);
    void ChangeValue(float value);

    engine::Slider* Slider() const { return _slider.Get(); }

private:
    void TweenWidth(float to, engine::Ease ease);

    static inline engine::Ref<PlayerHealthBar> _default;
    engine::Ref<engine::Slider> _slider;
    engine::ScopedConnection stateChanged_;
};

}  // namespace Orlath::UI::Elements
