/*
 * Lists the game's settings for the engine's field visitor, with the range allowed for many of the
 * numbers, and refuses a configuration that lacks a required asset.
 */
#include "game/core/GameData.h"

#include "engine/core/ContentError.h"
#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"

RAGMERGE_REGISTER_ASSET(GameData)

void GameData::Fields(engine::FieldVisitor& v) {
    FIELD(v, startCharacter);
    // This and the next field feed PriceForPurchase: with the defaults 10 and 128, the price after
    // three purchases is 10 + 128 * 3 = 394.
    FIELD_RANGE(v, moneyForStartCharacter, 0, kMaxPrice);
    FIELD_RANGE(v, moneyForEachAddedCharacter, 0, kMaxPrice);
    // Goes up to 100, while characterShootPercentForTeamShoot stops at 1, although both names say
    // percent.
    FIELD_RANGE(v, moneyPercentFromCharacterPriceByHit, 0.0, 100.0);
    FIELD(v, mergeRecipeList);
    FIELD(v, characterList);
    FIELD_RANGE(v, timeToSelect, 0.0, 60.0);
    FIELD_RANGE(v, distanceToRecast, 0.0, 1e4);
    FIELD(v, selectOffset);
    // Both speeds start at 0.001 rather than 0, so content cannot set a speed of zero.
    FIELD_RANGE(v, directMoveSpeed, 1e-3, 1e4);
    FIELD_RANGE(v, directAutoMoveSpeed, 1e-3, 1e4);
    FIELD_RANGE(v, moveDuration, 0.0, 60.0);
    FIELD(v, moveEase);
    FIELD_RANGE(v, characterShootPercentForTeamShoot, 0.0, 1.0);
    FIELD(v, enableSlowmo);
    FIELD(v, firstShootIsSlowmo);
    FIELD_RANGE(v, teamShootBeforSlowmo, 0, 1000);
    FIELD_RANGE(v, timeScale, 0.01, 100.0);
    FIELD_RANGE(v, slowmoTime, 0.0, 60.0);
    FIELD(v, UIColor);
    FIELD(v, UITitleColor);
    FIELD_RANGE(v, timeWhenEndTouchToClick, 0.0, 10.0);
    FIELD(v, enableCursor);
    FIELD(v, enableCreativeMerge);
    FIELD(v, enableCreativeWinFail);
    FIELD_RANGE(v, startMoney, 0, kMaxPrice);
}

// Throws at the first missing asset, so several gaps are reported one load at a time,
// startCharacter first.
void GameData::OnLoaded() {
    // Without it a new player has nothing to buy.
    if (!startCharacter)
        throw engine::FieldProblem{"startCharacter", "a start fighter is required"};
    // The party is saved through the catalogue and grows by merging.
    if (!characterList)
        throw engine::FieldProblem{"characterList", "the fighter catalogue is required"};
    if (!mergeRecipeList)
        throw engine::FieldProblem{"mergeRecipeList", "the merge recipes are required"};
}
