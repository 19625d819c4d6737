/*
 * Copies a colour from the game data to the Graphic on the same object, once, in Start; without
 * game data or a graphic nothing is changed and the object keeps its own colour.
 */
#include "game/ui/UIColorBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameData.h"

RAGMERGE_REGISTER_COMPONENT(UIColorBehaviour)
RAGMERGE_REGISTER_COMPONENT(UITitleColorBehaviour)

void UIColorBehaviour::Start() {
    const GameData* data = GameData::Default();
    if (auto* graphic = GetComponent<engine::Graphic>(); graphic != nullptr && data != nullptr)
        graphic->SetColor(data->UIColor);
}

void UITitleColorBehaviour::Start() {
    const GameData* data = GameData::Default();
    if (auto* graphic = GetComponent<engine::Graphic>(); graphic != nullptr && data != nullptr)
        graphic->SetColor(data->UITitleColor);
}
