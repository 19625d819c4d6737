/*
 * Keeps the panel and its open button in step with the UI state. State changes go through ShowFor,
 * which uses SetOpen to close the panel, and SetOpen also reports opening and closing to the
 * UIManager.
 */
#include "game/sound/UISoundSettings.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/phases/main/UIManager.h"

RAGMERGE_REGISTER_COMPONENT(UISoundSettings)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void UISoundSettings::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, openButton);
    FIELD(v, panel);
}

void UISoundSettings::Start() {
    // Done before the manager is looked up, so the panel starts closed even without one.
    SetOpen(false);
    UIManager* manager = UIManager::Default();
    if (manager == nullptr)
        return;
    stateChanged_ = manager->OnStateChanged.Connect(this, &UISoundSettings::OnStateChanged);
    // Applies the present state without waiting for the next change.
    ShowFor(manager->CurentState());
}

void UISoundSettings::OnStateChanged(UIState, UIState to) {
    ShowFor(to);
}

void UISoundSettings::ShowFor(UIState state) {
    const bool start = state == UIState::Start;
    if (!start)
        SetOpen(false);
    // Must follow SetOpen(false), which shows the button again; outside the start phase this hides
    // it.
    if (openButton)
        openButton->SetActive(start && !IsOpen());
}

void UISoundSettings::SetOpen(bool open) {
    if (panel)
        panel->SetActive(open);
    if (openButton)
        openButton->SetActive(!open);
    if (UIManager* ui = UIManager::Default()) {
        // The callback lets the manager close the panel through the same path as a button does.
        if (open)
            ui->OpenedByPlayer(*this, [this] { SetOpen(false); });
        else
            ui->ClosedByPlayer(*this);
    }
}

bool UISoundSettings::IsOpen() const {
    return panel && panel->activeSelf();
}
