#pragma once

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "game/core/DataHolder.h"

class Character;
class RecipeListAsset;
class CharacterListAsset;
RAGMERGE_REF_TARGET_DECLARE(Character)
RAGMERGE_REF_TARGET_DECLARE(RecipeListAsset)
RAGMERGE_REF_TARGET_DECLARE(CharacterListAsset)

// Every tunable number of the game; read through GameData::Default().
class GameData final : public DataHolder {
    RAGMERGE_TYPE(GameData)
public:
    static GameData* Default() { return default_.Get(); }
    void Init() override { default_ = this; }
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<Character> startCharacter;
    int moneyForStartCharacter = 10;
    int moneyForEachAddedCharacter = 128;
    float moneyPercentFromCharacterPriceByHit = 0.5f;
    engine::Ref<RecipeListAsset> mergeRecipeList;
    engine::Ref<CharacterListAsset> characterList;
    float timeToSelect = 0.25f;
    float distanceToRecast = 10.0f;
    glm::vec3 selectOffset{0.0f, 1.0f, 0.0f};
    float directMoveSpeed = 5.0f;
    float directAutoMoveSpeed = 5.0f;
    float moveDuration = 0.5f;
    engine::Ease moveEase = engine::Ease::Linear;
    float characterShootPercentForTeamShoot = 0.75f;
    bool enableSlowmo = true;
    bool firstShootIsSlowmo = true;
    int teamShootBeforSlowmo = 2;
    float timeScale = 0.5f;
    float slowmoTime = 1.0f;
    engine::Color UIColor;
    engine::Color UITitleColor;
    float timeWhenEndTouchToClick = 0.05f;
    bool enableCursor = false;
    bool enableCreativeMerge = false;
    bool enableCreativeWinFail = false;
    int startMoney = 20;

    // The price of the next fighter after `boughtCount` purchases, in 32-bit arithmetic that
    // wraps: an absurd saved count gives an absurd price, never an overflow.
    int PriceForPurchase(int boughtCount) const {
        return static_cast<int>(static_cast<std::uint32_t>(moneyForStartCharacter) +
                                static_cast<std::uint32_t>(moneyForEachAddedCharacter) *
                                    static_cast<std::uint32_t>(boughtCount));
    }

private:
    static inline engine::Ref<GameData> default_;
};
