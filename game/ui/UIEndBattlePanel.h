#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/effects/EffectDynamic.h"
#include "game/flow/ILevelPanel.h"
#include "game/phases/main/Panel.h"

class BattleMaster;
class Character;
class MoneyAnimation;
class UIButton;

// The panel of a result screen: every dead enemy vanishes in an effect and turns into a short
// stream of coins that credit the balance one by one as they reach the counter; the rest of
// its value is credited at once. The next button credits whatever is still owed, so every
// unit of the reward is credited exactly once whenever it is pressed.
class UIEndBattlePanel final : public Orlath::UI::Main::Panel, public ILevelPanel {
    RAGMERGE_TYPE(UIEndBattlePanel)
public:
    engine::Ref<BattleMaster> battleMaster;
    engine::Ref<UIButton> nextButton;
    engine::Ref<MoneyAnimation> moneyAnimation;
    engine::Ref<EffectDynamic> effectTemplate;
    int visibleAnimatedMoney = 5;
    bool skipAnim = false;
    int moneyInAnim = 0;
    int totalMoney = 0;
    std::vector<engine::Ref<Character>> characters;

    UIEndBattlePanel() { characters.reserve(32); }

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDisable() override;
    void ShowPanel(bool animate) override;
    // The placed level, handed over by its level master.
    void SetLevel(LevelMaster* level) override;

    void GetDeadCharaters();
    void OnMoneyAnimationEnd();
    void CharacterAnim(Character* character);
    void OnNextButtonClick();

    bool SequenceRunning() const { return static_cast<bool>(moneyAnimSequence); }
    // The reward of the last showing, for the panel's own counter.
    int RewardShown() const { return rewardShown_; }

private:
    engine::Ref<LevelMaster> level_;
    engine::Coroutine MoneyAnimSequence();

    engine::CoroutineHandle moneyAnimSequence;
    int rewardShown_ = 0;
};
