/*
 * Compares the size of the party's waiting list with the last count shown each frame, and rewrites
 * the label only when it differs.
 */
#include "game/ui/UIWaitingFighters.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/flow/PartyManager.h"

RAGMERGE_REGISTER_COMPONENT(UIWaitingFighters)

void UIWaitingFighters::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, label);
}

void UIWaitingFighters::Awake() {
    if (!label)
        label = GetComponentInChildren<engine::RichTextLabel>(true);
}

// Polled: the waiting list changes on level loads and merges, both far from the interface.
void UIWaitingFighters::LateUpdate() {
    const PartyManager* party = PartyManager::Default();
    // Without a PartyManager the count is 0, which hides the label.
    const int count = party != nullptr ? static_cast<int>(party->Waiting().size()) : 0;
    // shown_ starts at -1, so even a first count of 0 gets through and hides the label. While the
    // label is missing shown_ stays unchanged, so the text is still written once one is set.
    if (count == shown_ || !label)
        return;
    shown_ = count;
    label->SetText(Format(count));
    label->gameObject().SetActive(count > 0);
}

std::string UIWaitingFighters::Format(int count) {
    return std::to_string(count) + (count == 1 ? " FIGHTER WAITING" : " FIGHTERS WAITING") +
           "\n<size=44>THEY JOIN WHEN A CELL IS FREE</size>";
}
