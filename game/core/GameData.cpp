#include "game/core/GameData.h"

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"

RAGMERGE_REGISTER_ASSET(GameData)

void GameData::Fields(engine::FieldVisitor& v) {
    FIELD(v, startCharacter);
    FIELD(v, moneyForStartCharacter);
    FIELD(v, moneyForEachAddedCharacter);
    FIELD(v, moneyPercentFromCharacterPriceByHit);
    FIELD(v, mergeRecipeList);
    FIELD(v, characterList);
    FIELD(v, timeToSelect);
    FIELD(v, distanceToRecast);
    FIELD(v, selectOffset);
    FIELD(v, directMoveSpeed);
    FIELD(v, directAutoMoveSpeed);
    FIELD(v, moveDuration);
    FIELD(v, moveEase);
    FIELD(v, characterShootPercentForTeamShoot);
    FIELD(v, enableSlowmo);
    FIELD(v, firstShootIsSlowmo);
    FIELD(v, teamShootBeforSlowmo);
    FIELD(v, timeScale);
    FIELD(v, slowmoTime);
    FIELD(v, UIColor);
    FIELD(v, UITitleColor);
    FIELD(v, timeWhenEndTouchToClick);
    FIELD(v, enableCursor);
    FIELD(v, enableCreativeMerge);
    FIELD(v, enableCreativeWinFail);
    FIELD(v, startMoney);
}
