/*
 * Turns hurt and death events on the battlefields numbered from 1 into money for the player.
 * SetLevel has to come before ShowPanel, which reads the battle master from the level, resets the
 * battle's total and subscribes to the areas. From then on OnHurt works out the reward, pays it
 * and passes it to SpawnEffect for display, until OnDestroy drops the subscriptions.
 */
#include "game/ui/UIProcessPanel.h"

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/MathUtil.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/MoneyService.h"
#include "game/core/PoolManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"
#include "game/ui/CoinText.h"
#include "game/ui/CurrentBattle.h"

RAGMERGE_REGISTER_COMPONENT(UIProcessPanel)

void UIProcessPanel::Fields(engine::FieldVisitor& v) {
    Panel::Fields(v);
    FIELD(v, effectTemplate);
}

int UIProcessPanel::HitReward(float share, int value, float percent) {
    // With share 0.5, value 25 and percent 1 the product is 12.5 and the reward 12; value 27 gives
    // 13.5 and so 14.
    return engine::RoundToInt(share * static_cast<float>(value) * percent);
}

void UIProcessPanel::SetLevel(LevelMaster* level) {
    level_ = level;
}

void UIProcessPanel::ShowPanel(bool animate) {
    Panel::ShowPanel(animate);
    earnedThisBattle_ = 0;
    // Battlefields of levels already replaced are gone, and so are their subscriptions.
    areaEvents_.DropEnded();
    master = level_ ? level_->BattleMaster() : nullptr;
    if (!master)
        return;
    // Every show follows a new level instance, so no battlefield is subscribed twice.
    for (int id = 1; id < master->GetBattlefieldCount(); ++id) {
        BattlefieldArea* area = master->GetBattlefield(id);
        if (area == nullptr)
            continue;
        areaEvents_ += area->OnHurt.Connect(this, &UIProcessPanel::OnHurt);
        // Deaths share the handler, so a death event pays by the percent it carries.
        areaEvents_ += area->OnDeath.Connect(this, &UIProcessPanel::OnHurt);
    }
}

void UIProcessPanel::OnDestroy() {
    areaEvents_.DisconnectAll();
    Panel::OnDestroy();
}

void UIProcessPanel::OnHurt(Character* character, DamageStruct ds) {
    GameData* data = GameData::Default();
    if (character == nullptr || data == nullptr)
        return;
    const int money =
        HitReward(data->moneyPercentFromCharacterPriceByHit, MoneyValueOf(*character), ds.percent);
    if (money <= 0)
        return;
    // Counted even without a money service, so the total follows the hits, not the balance.
    earnedThisBattle_ += money;
    if (MoneyService* service = MoneyService::Default())
        service->AddMoney(money);
    SpawnEffect(character, money);
}

void UIProcessPanel::SpawnEffect(Character* character, int money) {
    PoolManager* pool = PoolManager::Default();
    if (!effectTemplate || pool == nullptr || character == nullptr)
        return;
    PoolManager::IPoolObject* popped =
        pool->Pop(effectTemplate.Get(), character->Head() + glm::vec3(0.1f),
                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    // A null result and an object of another type both fail the cast and get no text.
    if (auto* effect = dynamic_cast<EffectInfoDynamic*>(popped)) {
        effect->SetText(EarnedCoinText(money));
    }
}
