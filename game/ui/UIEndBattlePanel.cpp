/*
 * Pays out the reward for the dead characters of a battle, partly as animated coins, with
 * totalMoney as the amount still owed. ShowPanel collects the dead, adds their value and starts
 * MoneyAnimSequence, which works through the list with short waits. Each payment lowers totalMoney
 * and is followed by SetRewardOwed, so the amount held by won_level follows the panel's own.
 * OnNextButtonClick ends the animation early and pays the remainder in one sum.
 */
#include "game/ui/UIEndBattlePanel.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/core/MoneyService.h"
#include "game/core/PoolManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/WonLevel.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/MoneyAnimation.h"
#include "game/ui/UISounds.h"

RAGMERGE_REGISTER_COMPONENT(UIEndBattlePanel)

namespace {

constexpr float kStartWaitSeconds = 0.3f;
constexpr float kCoinIntervalSeconds = 0.02f;
constexpr float kFighterIntervalSeconds = 0.05f;
// Below this height a body has fallen off the stage: its coins start at the counter.
constexpr float kFallenHeight = -2.0f;

}  // namespace

void UIEndBattlePanel::Fields(engine::FieldVisitor& v) {
    Panel::Fields(v);
    FIELD(v, nextButton);
    FIELD(v, moneyAnimation);
    FIELD(v, effectTemplate);
    FIELD(v, visibleAnimatedMoney);
}

void UIEndBattlePanel::Start() {
    Panel::Start();
    if (nextButton)
        nextButton->AddListener([this] { OnNextButtonClick(); });
}

void UIEndBattlePanel::OnDisable() {
    // The engine ends a coroutine with its object; what it still owed stays in totalMoney.
    moneyAnimSequence = {};
}

void UIEndBattlePanel::SetLevel(LevelMaster* level) {
    level_ = level;
}

void UIEndBattlePanel::ShowPanel(bool animate) {
    Panel::ShowPanel(animate);
    // Set before GetDeadCharaters, which reads it; without a level the list stays empty and this
    // showing adds nothing.
    battleMaster = level_ ? level_->BattleMaster() : nullptr;
    GetDeadCharaters();
    rewardShown_ = 0;
    for (const engine::Ref<Character>& character : characters)
        if (character)
            rewardShown_ += MoneyValueOf(*character);
    // Added, not assigned, so an amount left over from a showing that was cut short is still owed
    // along with the new one.
    totalMoney += rewardShown_;
    won_level::SetRewardOwed(totalMoney);
    moneyInAnim = 0;
    skipAnim = false;
    if (!moneyAnimSequence)
        moneyAnimSequence = StartCoroutine(MoneyAnimSequence());
}

void UIEndBattlePanel::GetDeadCharaters() {
    characters.clear();
    if (!battleMaster)
        return;
    // Counting starts at 1, so the dead on battlefield 0 bring no reward.
    for (int id = 1; id < battleMaster->GetBattlefieldCount(); ++id) {
        BattlefieldArea* area = battleMaster->GetBattlefield(id);
        if (area == nullptr)
            continue;
        for (int i = 0; i < area->CharactersCount(); ++i) {
            Character* character = area->GetCharacter(i);
            if (character != nullptr && character->Health() != nullptr &&
                !character->Health()->IsAlive())
                characters.emplace_back(character);
        }
    }
}

engine::Coroutine UIEndBattlePanel::MoneyAnimSequence() {
    co_await engine::WaitForSeconds(kStartWaitSeconds);
    for (std::size_t j = 0; j < characters.size(); ++j) {
        Character* character = characters[j].Get();
        if (character == nullptr)
            continue;
        const int value = MoneyValueOf(*character);
        // With visibleAnimatedMoney at 5, a value of 12 sends 5 coins and leaves a rest of 7,
        // while a value of 3 sends 3 coins and leaves none.
        const int animated = std::min(value, visibleAnimatedMoney);
        const int rest = value - animated;
        // Taken before CharacterAnim gives the body to the pool, because the coins still start
        // from where it lay.
        const glm::vec3 start = character->Center();
        CharacterAnim(character);
        for (int i = 0; i < animated; ++i) {
            // Counted before the coin starts: without a moneyAnimation, arrived runs straight away
            // and counts it down again.
            ++moneyInAnim;
            engine::Ref<UIEndBattlePanel> self(this);
            auto arrived = [self] {
                if (self)
                    self->OnMoneyAnimationEnd();
            };
            if (moneyAnimation) {
                // The other branch dereferences MoneyTarget, so a missing target leads here
                // whatever the height.
                if (start.y > kFallenHeight || moneyAnimation->MoneyTarget() == nullptr)
                    moneyAnimation->PlayMoneyUpAnim(start, 1.0f, arrived, true, false);
                else
                    moneyAnimation->PlayMoneyUpAnim(
                        glm::vec3(moneyAnimation->MoneyTarget()->ScreenPosition(), 0.0f), 1.0f,
                        arrived, false, false);
            } else {
                arrived();
            }
            co_await engine::WaitForSeconds(kCoinIntervalSeconds);
        }
        if (rest >= 1) {
            // The rest is paid once this body's coins are launched, whether or not they have
            // landed. For a value of 12, totalMoney drops by 7 here and by 1 for each coin that
            // arrives.
            totalMoney -= rest;
            if (MoneyService* money = MoneyService::Default())
                money->AddMoney(rest);
            won_level::SetRewardOwed(totalMoney);
        }
        co_await engine::WaitForSeconds(kFighterIntervalSeconds);
    }
    // Cleared at the end so that OnNextButtonClick can tell a running sequence from one that has
    // only coins in the air.
    moneyAnimSequence = {};
}

void UIEndBattlePanel::OnMoneyAnimationEnd() {
    // Coins in the air at a skip were paid with the remainder, so their arrival is ignored.
    if (skipAnim)
        return;
    --moneyInAnim;
    --totalMoney;
    if (MoneyService* money = MoneyService::Default())
        money->AddMoney(1);
    won_level::SetRewardOwed(totalMoney);
    PlayUISound("UICoin");
}

void UIEndBattlePanel::CharacterAnim(Character* character) {
    PoolManager* pool = PoolManager::Default();
    if (character == nullptr || pool == nullptr)
        return;
    // glm takes w first, so this quaternion means no rotation.
    if (effectTemplate)
        pool->Pop(effectTemplate.Get(), character->Center() + glm::vec3(0.5f),
                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    pool->Push(character, true);
}

void UIEndBattlePanel::OnNextButtonClick() {
    // A sequence still launching coins is stopped, coins that are only in the air are written off,
    // and with neither the click does nothing.
    if (moneyAnimSequence) {
        skipAnim = true;
        StopCoroutine(moneyAnimSequence);
    } else if (moneyInAnim <= 0) {
        return;
    } else {
        skipAnim = true;
    }
    moneyAnimSequence = {};
    // Covers coins in the air as well as bodies not reached yet: if a single body is worth 12 and
    // 2 of its coins have landed, a click before the rest is paid credits 10.
    if (totalMoney > 0)
        if (MoneyService* money = MoneyService::Default())
            money->AddMoney(totalMoney);
    totalMoney = 0;
    won_level::SetRewardOwed(0);
}
