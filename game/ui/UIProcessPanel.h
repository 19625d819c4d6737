#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"
#include "game/effects/EffectInfoDynamic.h"
#include "game/flow/ILevelPanel.h"
#include "game/phases/main/Panel.h"

class BattleMaster;
class BattlefieldArea;
class Character;

// The battle's panel: pays a share of an enemy fighter's value for every hit on it and shows
// the amount floating over its head.
class UIProcessPanel final : public Orlath::UI::Main::Panel, public ILevelPanel {
    RAGMERGE_TYPE(UIProcessPanel)
public:
    engine::Ref<BattleMaster> master;
    engine::Ref<EffectInfoDynamic> effectTemplate;

    void Fields(engine::FieldVisitor& v) override;
    void OnDestroy() override;
    void ShowPanel(bool animate) override;
    // The placed level, handed over by its level master.
    void SetLevel(LevelMaster* level) override;

    void OnHurt(Character* character, DamageStruct ds);
    void SpawnEffect(Character* character, int money);

    // The hit reward: share x value x percent in single precision, nearest integer with
    // halves to even.
    static int HitReward(float share, int value, float percent);

    // What the hits of the battle under way (or the last one) have paid.
    int EarnedThisBattle() const { return earnedThisBattle_; }

private:
    engine::Ref<LevelMaster> level_;
    engine::ScopedConnections areaEvents_;
    int earnedThisBattle_ = 0;
};
