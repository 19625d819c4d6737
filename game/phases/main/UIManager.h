#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/phases/main/Panel.h"
#include "game/phases/main/UIState.h"

namespace Orlath::UI::Main {

// Holds the game's phase and shows the panel that belongs to it.
class UIManager final : public engine::Behaviour {
    RAGMERGE_TYPE(UIManager)
public:
    static UIManager* Default() { return default_.Get(); }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    UIState CurentState() const { return _curentState; }
    // A repeated value does nothing. Otherwise shows the new phase's panel, hides the old one,
    // raises OnStateChanged(previous, new) and only then stores the new phase, so subscribers
    // still read the previous one.
    void SetCurentState(UIState value);

    // The panel of a phase, or null when the content left it unset.
    Panel* PanelOf(UIState state) const;

    engine::Ref<Panel> _startPanel;
    engine::Ref<Panel> _processPanel;
    engine::Ref<Panel> _winPanel;
    engine::Ref<Panel> _failPanel;

    engine::Event<UIState, UIState> OnStateChanged;

    // Panels the player opens over the phase's own (the settings): the back key closes the one
    // opened last. `close` runs only while `owner` lives; reopening moves a panel to the top.
    void OpenedByPlayer(engine::Behaviour& owner, std::function<void()> close);
    void ClosedByPlayer(const engine::Behaviour& owner);
    // Closes the panel the player opened last; false when none is open.
    bool CloseLastOpened();

private:
    std::map<UIState, engine::Ref<Panel>> _stateToPanel;
    UIState _curentState = UIState::Start;
    struct Opened {
        engine::Ref<engine::Behaviour> owner;
        std::function<void()> close;
    };
    std::vector<Opened> opened_;

    static inline engine::Ref<UIManager> default_;
};

}  // namespace Orlath::UI::Main
