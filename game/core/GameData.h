#pragma once

#include <algorithm>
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
    // The configuration in play, or one with every default of this type where none is loaded
    // (a bare world): call sites never restate a default.
    static const GameData& Current();
    void Init() override { default_ = this; }
    void Fields(engine::FieldVisitor& v) override;
    void OnLoaded() override;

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

    // Prices and money amounts of content stay within this.
    static constexpr int kMaxPrice = 1'000'000'000;

    // The price of the next fighter after `boughtCount` purchases, in 64-bit arithmetic clamped
    // to [0, kMaxPrice]: no stored count makes it overflow or go negative.
    int PriceForPurchase(int boughtCount) const {
        const std::int64_t count = std::max(0, boughtCount);
        const std::int64_t price =
            std::int64_t{moneyForStartCharacter} + std::int64_t{moneyForEachAddedCharacter} * count;
        return static_cast<int>(std::clamp<std::int64_t>(price, 0, kMaxPrice));
    }

private:
    static inline engine::Ref<GameData> default_;
};
