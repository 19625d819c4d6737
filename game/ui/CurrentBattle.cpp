/*
 * Looks up a fighter's money value in the default game data's character list, with the fighter's
 * specifier as the key.
 */
#include "game/ui/CurrentBattle.h"

#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"

int MoneyValueOf(const Character& character) {
    GameData* data = GameData::Default();
    if (data == nullptr || !data->characterList)
        return 0;
    return data->characterList->GetMoneyForCharacter(character.specifier);
}
