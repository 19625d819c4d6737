/*
 * Works out the next fighter's price from the purchase count and writes it on the button at start
 * and on each click. The label does not follow the count by itself, so code that changes the count
 * must call UpdateText.
 */
#include "game/ui/UIAddCharacterButton.h"

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameData.h"
#include "game/flow/PartyManager.h"

RAGMERGE_REGISTER_COMPONENT(UIAddCharacterButton)

void UIAddCharacterButton::Fields(engine::FieldVisitor& v) {
    UIButton::Fields(v);
    FIELD(v, money);
    FIELD(v, preText);
    FIELD(v, afterText);
}

void UIAddCharacterButton::Start() {
    UpdateText();
}

void UIAddCharacterButton::Click() {
    UpdateText();
    OnClickAction.Invoke();
}

void UIAddCharacterButton::UpdateText() {
    // At a price of 50 the default texts give "ADD 50 <sprite index=0>".
    if (money)
        money->text = preText + std::to_string(Money()) + afterText;
}

int UIAddCharacterButton::Money() const {
    GameData* data = GameData::Default();
    PartyManager* party = PartyManager::Default();
    if (data == nullptr)
        return 0;
    return data->PriceForPurchase(party ? party->GetCharacterBuyCount() : 0);
}
