/*
 * Keeps the current phase, a map from phase to panel built in Awake(), and a stack of panels the
 * player has opened. A phase change swaps the mapped panels and notifies subscribers. The stack is
 * separate: OpenedByPlayer() and ClosedByPlayer() maintain it, and CloseLastOpened() pops it from
 * the back.
 */
#include "game/phases/main/UIManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace Orlath::UI::Main {

RAGMERGE_REGISTER_COMPONENT(UIManager)

void UIManager::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _startPanel);
    FIELD(v, _processPanel);
    FIELD(v, _winPanel);
    FIELD(v, _failPanel);
}

void UIManager::Awake() {
    default_ = this;
    _stateToPanel = {{UIState::Start, _startPanel},
                     {UIState::Process, _processPanel},
                     {UIState::Win, _winPanel},
                     {UIState::Fail, _failPanel}};
    for (const auto& [state, panel] : _stateToPanel) {
        // A missing panel is only logged: its phase can still be entered, because SetCurentState()
        // skips null panels.
        if (panel)
            panel->manager_ = this;
        else
            engine::LogError("UIManager '" + gameObject().name() + "': no panel set for phase " +
                             std::to_string(static_cast<int>(state)));
    }
}

Panel* UIManager::PanelOf(UIState state) const {
    auto it = _stateToPanel.find(state);
    return it == _stateToPanel.end() ? nullptr : it->second.Get();
}

void UIManager::SetCurentState(UIState value) {
    // The phase begins as Start, so asking for Start before any other phase returns here and does
    // not show its panel.
    if (value == _curentState)
        return;
    const UIState previous = _curentState;
    if (Panel* next = PanelOf(value))
        next->ShowPanel(true);
    if (Panel* current = PanelOf(previous))
        current->HidePanel();
    OnStateChanged.Invoke(previous, value);
    _curentState = value;
}

void UIManager::OpenedByPlayer(engine::Behaviour& owner, std::function<void()> close) {
    // Removing the old entry first keeps one entry per owner: with A then B open, reopening A
    // leaves B, A.
    ClosedByPlayer(owner);
    opened_.push_back({engine::Ref<engine::Behaviour>(&owner), std::move(close)});
}

void UIManager::ClosedByPlayer(const engine::Behaviour& owner) {
    std::erase_if(opened_,
                  [&owner](const Opened& o) { return !o.owner || o.owner.Get() == &owner; });
}

bool UIManager::CloseLastOpened() {
    while (!opened_.empty()) {
        // Taken off before it runs: the close may open or close others.
        Opened top = std::move(opened_.back());
        opened_.pop_back();
        // An entry whose owner has gone is dropped without running its close, and the loop tries
        // the one below.
        if (top.owner) {
            top.close();
            return true;
        }
    }
    return false;
}

}  // namespace Orlath::UI::Main
