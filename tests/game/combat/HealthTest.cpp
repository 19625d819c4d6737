/*
 * Pins down how health is lost, restored and ended, what each call answers and which events it
 * raises, first on Health itself and then through a HitBox that passes calls on to the nearest
 * owner. Each test builds a Fighter with a world of its own, acts on its Health and compares the
 * answer, the recorded events and the remaining numbers. Two tables cover the single hits and
 * heals, and separate tests cover sequences of calls. Current health, the reported percentage and
 * the alive flag are separate pieces of state and do not always move together, so they are checked
 * separately.
 */
#include "game/combat/Health.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/combat/HitBox.h"

namespace {

// One fighter with a Health after its first frame, and a log of every event it raised.
struct Fighter {
    engine::World world;
    engine::GameObject* root = nullptr;
    Health* health = nullptr;
    std::vector<std::string> events;
    std::vector<float> percents;

    // Maximum, immortality and team are set before the tick because the first frame fills current
    // health from the maximum. Listening starts after it, so the log begins empty. The listeners
    // keep a pointer to this Fighter, so it must stay where it was built.
    explicit Fighter(TeamEnum team = TeamEnum::team1, float maxHealth = 100.0f,
                     bool immortal = false) {
        root = world.CreateGameObject("Fighter");
        health = root->AddComponent<Health>();
        health->maxHealth = maxHealth;
        health->isImmortal = immortal;
        health->SetTeam(team);
        world.Tick(1.0f / 60.0f);
        Listen(*health);
    }

    void Listen(Health& h) {
        h.OnHurt.Add([this](DamageStruct ds) { Record("hurt", ds.percent); });
        h.OnDeath.Add([this](DamageStruct ds) { Record("death", ds.percent); });
        h.OnFriendlyFire.Add([this](DamageStruct ds) { Record("friend", ds.percent); });
        // Heal events carry no percentage; recording 0 keeps percents in step with events, index
        // for index.
        h.OnHeal.Add([this](HealStruct) { Record("heal", 0.0f); });
        h.OnFullHeal.Add([this](HealStruct) { Record("fullHeal", 0.0f); });
        h.OnResurrect.Add([this](HealStruct) { Record("resurrect", 0.0f); });
    }
    void Record(const char* name, float percent) {
        events.emplace_back(name);
        percents.push_back(percent);
    }
    // Joins the names in the order raised, such as "hurt,death". No events gives an empty string,
    // which the tables use for a silent answer.
    std::string Events() const {
        std::string all;
        for (const auto& e : events) all += (all.empty() ? "" : ",") + e;
        return all;
    }
};

// A hit with no causer, mass 1 and direction +z. Its percent starts at 0 and is filled in by Hurt
// on a mortal victim.
DamageStruct Damage(TeamEnum team, float damage) {
    return DamageStruct(nullptr, team, damage, 1.0f, glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

TEST(Health, FirstFrameFillsUp) {
    Fighter f(TeamEnum::team1, 80.0f);
    EXPECT_TRUE(f.health->IsAlive());
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), 80.0f);
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), 1.0f);
}

// One hit on a fighter with 100 health, and the state expected after it.
struct HurtCase {
    const char* name;
    TeamEnum victimTeam;
    TeamEnum attackerTeam;
    float damage;
    bool immortal;
    // Kills the victim before the hit. The events field then covers only what the hit itself
    // raises, and healthAfter is not used.
    bool killFirst;
    HurtResultEnum result;
    const char* events;
    // Raw health, which may be negative after an overkill, while the percentage below stops at 0.
    float healthAfter;
    float healthPercentAfter;
};

class HealthHurt : public testing::TestWithParam<HurtCase> {};

TEST_P(HealthHurt, AnswersAndRaises) {
    const HurtCase& c = GetParam();
    Fighter f(c.victimTeam, 100.0f, c.immortal);
    if (c.killFirst) {
        f.health->Kill();
        // Drops the death raised by the preparation, so the comparison sees only the events of the
        // hit.
        f.events.clear();
    }
    const float before = f.health->CurrentHealth();
    EXPECT_EQ(f.health->Hurt(Damage(c.attackerTeam, c.damage)), c.result);
    EXPECT_EQ(f.Events(), c.events);
    // Kill leaves the health number as it was, so a fighter killed at 100 still reads 100 and a
    // hit on the dead must not change that. The table's 0 would be wrong here.
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), c.killFirst ? before : c.healthAfter);
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), c.healthPercentAfter);
}

// Listings and failure messages show the case by its name, not as raw bytes.
void PrintTo(const HurtCase& c, std::ostream* os) {
    *os << c.name;
}

// The order of the tests inside Hurt shows in the cases: death is decided before team, or a dead
// fighter hit by its own side would answer friend_. World on either side switches friendly fire
// off. Health of 100 - 100 = 0 already kills, and a killing hit raises death without hurt. An
// immortal answers enemy and raises hurt but stays at 100. Case names become test names, so they
// must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthHurt,
    testing::Values(HurtCase{"DeadAnswersDeadWhateverTeam", TeamEnum::team1, TeamEnum::team2, 10,
                             false, true, HurtResultEnum::dead, "", 0, 0},
                    HurtCase{"DeadAnswersDeadToOwnTeam", TeamEnum::team1, TeamEnum::team1, 10,
                             false, true, HurtResultEnum::dead, "", 0, 0},
                    HurtCase{"SameTeamIsFriendlyFire", TeamEnum::team1, TeamEnum::team1, 30, false,
                             false, HurtResultEnum::friend_, "friend", 100, 1},
                    HurtCase{"WorldDamageHurtsAnyTeam", TeamEnum::team1, TeamEnum::world, 30, false,
                             false, HurtResultEnum::enemy, "hurt", 70, 0.7f},
                    HurtCase{"WorldFighterHurtByAnyTeam", TeamEnum::world, TeamEnum::team0, 30,
                             false, false, HurtResultEnum::enemy, "hurt", 70, 0.7f},
                    HurtCase{"WorldHurtsWorld", TeamEnum::world, TeamEnum::world, 30, false, false,
                             HurtResultEnum::enemy, "hurt", 70, 0.7f},
                    HurtCase{"ExactlyZeroKillsWithoutHurt", TeamEnum::team1, TeamEnum::team2, 100,
                             false, false, HurtResultEnum::kill, "death", 0, 0},
                    HurtCase{"OverkillKeepsNegativeHealth", TeamEnum::team1, TeamEnum::team2, 250,
                             false, false, HurtResultEnum::kill, "death", -150, 0},
                    HurtCase{"ImmortalTakesNothing", TeamEnum::team1, TeamEnum::team2, 500, true,
                             false, HurtResultEnum::enemy, "hurt", 100, 1}),
    [](const testing::TestParamInfo<HurtCase>& info) { return std::string(info.param.name); });

// 100 - 60 leaves 40, or 0.4; the next hit leaves -20, reported as 0.
TEST(Health, TwoHitsOfSixtyHurtThenKill) {
    Fighter f;
    EXPECT_EQ(f.health->Hurt(Damage(TeamEnum::team2, 60)), HurtResultEnum::enemy);
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), 0.4f);
    EXPECT_EQ(f.health->Hurt(Damage(TeamEnum::team2, 60)), HurtResultEnum::kill);
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), -20.0f);
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), 0.0f);
    EXPECT_FALSE(f.health->IsAlive());
    ASSERT_EQ(f.Events(), "hurt,death");
    EXPECT_FLOAT_EQ(f.percents[0], 0.6f);
    // The event's percent is damage over maximum health, 60 / 100, even though only 40 was left to
    // lose.
    EXPECT_FLOAT_EQ(f.percents[1], 0.6f);
}

TEST(Health, ImmortalPassesPercentUnchangedAndStillDiesByKill) {
    Fighter f(TeamEnum::team1, 100.0f, true);
    DamageStruct ds = Damage(TeamEnum::team2, 40);
    // A mortal victim would have this overwritten with 40 / 100 = 0.4. An immortal one skips that
    // calculation, so the caller's 0.25 reaches the subscribers.
    ds.percent = 0.25f;
    EXPECT_EQ(f.health->Hurt(ds), HurtResultEnum::enemy);
    ASSERT_EQ(f.percents.size(), 1u);
    EXPECT_FLOAT_EQ(f.percents[0], 0.25f);
    // Immortality stops Hurt but not Kill. The second Kill answers dead and raises nothing.
    EXPECT_EQ(f.health->Kill(), HurtResultEnum::kill);
    EXPECT_FALSE(f.health->IsAlive());
    EXPECT_EQ(f.health->Kill(), HurtResultEnum::dead);
    EXPECT_EQ(f.Events(), "hurt,death");
}

// Without a record, Kill describes the fighter as its own killer: its root as causer, its own
// team, and the 70 left of 100 as the damage, so the percent is 0.7. There is no direction, and
// the hit is placed at the root.
TEST(Health, KillBuildsItsOwnRecord) {
    Fighter f;
    f.root->transform().SetPosition({1, 2, 3});
    f.root->transform().SetRotation(engine::Euler(0, 90, 0));
    f.health->Hurt(Damage(TeamEnum::team2, 30));
    DamageStruct seen;
    f.health->OnDeath.Add([&seen](DamageStruct ds) { seen = ds; });
    EXPECT_EQ(f.health->Kill(), HurtResultEnum::kill);
    EXPECT_EQ(seen.causer.Get(), f.root);
    EXPECT_EQ(seen.team, TeamEnum::team1);
    EXPECT_FLOAT_EQ(seen.damage, 70.0f);
    EXPECT_FLOAT_EQ(seen.mass, 1.0f);
    EXPECT_FLOAT_EQ(seen.percent, 0.7f);
    EXPECT_EQ(seen.direction, glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(seen.hit.point, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The hit normal is the root's forward: +z turned by a yaw of 90 degrees gives +x.
    EXPECT_NEAR(glm::distance(seen.hit.normal, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), 70.0f);  // not clamped, not zeroed
}

TEST(Health, KillWithRecordTakesTheRemainingHealthAsDamage) {
    Fighter f;
    f.health->Hurt(Damage(TeamEnum::team2, 10));
    DamageStruct seen;
    f.health->OnDeath.Add([&seen](DamageStruct ds) { seen = ds; });
    // The 5 in the record is replaced by the remaining 90, and the matching team does not turn the
    // call into friendly fire.
    EXPECT_EQ(f.health->Kill(Damage(TeamEnum::team1, 5)), HurtResultEnum::kill);
    EXPECT_FLOAT_EQ(seen.damage, 90.0f);
    EXPECT_FLOAT_EQ(seen.percent, 0.9f);
    EXPECT_EQ(f.Events(), "hurt,death");
    EXPECT_EQ(f.health->Kill(Damage(TeamEnum::team1, 5)), HurtResultEnum::dead);
}

// One heal on a fighter with a maximum of 100, hurt and perhaps killed beforehand. When dead is
// set, healthAfter is not used, because Kill leaves the number at whatever the damage left.
struct HealCase {
    const char* name;
    float damageFirst;
    TeamEnum healerTeam;
    float heal;
    bool dead;
    HealResultEnum result;
    const char* events;
    float healthAfter;
};

class HealthHeal : public testing::TestWithParam<HealCase> {};

TEST_P(HealthHeal, AnswersAndRaises) {
    const HealCase& c = GetParam();
    Fighter f;
    // A damage of 0 means no hit at all, which keeps the fighter untouched.
    if (c.damageFirst > 0)
        f.health->Hurt(Damage(TeamEnum::team2, c.damageFirst));
    if (c.dead)
        f.health->Kill();
    const float percentBefore = f.health->HealthPercent();
    const float healthBefore = f.health->CurrentHealth();
    // Removes the hurt and death raised while preparing, so only the heal's events are compared.
    f.events.clear();
    EXPECT_EQ(f.health->Heal(HealStruct(nullptr, c.healerTeam, c.heal)), c.result);
    EXPECT_EQ(f.Events(), c.events);
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), c.dead ? healthBefore : c.healthAfter);
    // The percentage is a stored value, not a live ratio: after losing 30 and healing 30, health
    // is 100 but the percentage still reads 0.7.
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), percentBefore);  // heals never touch it
}

// Listings and failure messages show the case by its name, not as raw bytes.
void PrintTo(const HealCase& c, std::ostream* os) {
    *os << c.name;
}

// Only going past the maximum counts as full: 70 + 30 = 100 is a plain heal, while 70 + 50 = 120
// is capped to 100 and raises fullHeal. A fighter already at 100 answers heal but raises nothing.
// World gets no exception here, unlike in Hurt: a healer must be of the same team.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthHeal,
    testing::Values(
        HealCase{"FullFighterAnswersHealSilently", 0, TeamEnum::team1, 10, false,
                 HealResultEnum::heal, "", 100},
        HealCase{"LandingExactlyOnMaximumIsAHeal", 30, TeamEnum::team1, 30, false,
                 HealResultEnum::heal, "heal", 100},
        HealCase{"BelowMaximumIsAHeal", 30, TeamEnum::team1, 10, false, HealResultEnum::heal,
                 "heal", 80},
        HealCase{"OverMaximumIsCapped", 30, TeamEnum::team1, 50, false, HealResultEnum::full,
                 "fullHeal", 100},
        HealCase{"OtherTeamIsEnemy", 30, TeamEnum::team2, 10, false, HealResultEnum::enemy, "", 70},
        HealCase{"WorldHealerIsEnemyToo", 30, TeamEnum::world, 10, false, HealResultEnum::enemy, "",
                 70},
        HealCase{"DeadCannotBeHealed", 30, TeamEnum::team1, 10, true, HealResultEnum::dead, "", 0}),
    [](const testing::TestParamInfo<HealCase>& info) { return std::string(info.param.name); });

TEST(Health, ResurrectBringsBackAtFullHealthOnOldTeam) {
    Fighter f(TeamEnum::team2);
    // 120 damage leaves -20, so Resurrect has to replace the number rather than add to it.
    f.health->Hurt(Damage(TeamEnum::team1, 120));
    ASSERT_FALSE(f.health->IsAlive());
    EXPECT_TRUE(f.health->Resurrect());
    EXPECT_TRUE(f.health->IsAlive());
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), 1.0f);
    EXPECT_EQ(f.health->Team(), TeamEnum::team2);
    EXPECT_EQ(f.Events(), "death,resurrect");
}

TEST(Health, ResurrectWithRecordSetsUncappedHealthAndTeam) {
    Fighter f(TeamEnum::team1);
    EXPECT_TRUE(f.health->Resurrect(HealStruct(nullptr, TeamEnum::team0, 150)));
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), 150.0f);
    // The amount in the record is taken as it is, even above the maximum: 150 / 100 gives 1.5. The
    // record's team replaces the old one as well.
    EXPECT_FLOAT_EQ(f.health->HealthPercent(), 1.5f);
    EXPECT_EQ(f.health->Team(), TeamEnum::team0);
    EXPECT_EQ(f.Events(), "resurrect");  // a living fighter is reset and told again
}

TEST(Health, EachSubscriberGetsItsOwnCopy) {
    Fighter f;
    std::vector<float> damages;
    f.health->OnHurt.Add([&damages](DamageStruct ds) {
        damages.push_back(ds.damage);
        // Passing the record by shared reference would let this write reach the next subscriber,
        // which would then log 999 instead of 10.
        ds.damage = 999.0f;
    });
    f.health->OnHurt.Add([&damages](DamageStruct ds) { damages.push_back(ds.damage); });
    f.health->Hurt(Damage(TeamEnum::team2, 10));
    EXPECT_EQ(damages, (std::vector<float>{10.0f, 10.0f}));
    EXPECT_FLOAT_EQ(f.health->CurrentHealth(), 90.0f);
}

TEST(Health, InactiveObjectReportsDeadWithoutChangingState) {
    Fighter f;
    f.root->SetActive(false);
    // IsAlive needs both the alive flag and an active object, so switching the object off reads as
    // dead and switching it on again reads as alive, with no event for either.
    EXPECT_FALSE(f.health->IsAlive());
    // Hurt only tests the flag, not the active state.
    EXPECT_EQ(f.health->Hurt(Damage(TeamEnum::team2, 10)), HurtResultEnum::enemy);
    f.root->SetActive(true);
    EXPECT_TRUE(f.health->IsAlive());
    EXPECT_EQ(f.Events(), "hurt");
}

TEST(Health, OnlyOwnActiveFlagCounts) {
    Fighter f;
    engine::GameObject* parent = f.world.CreateGameObject("Parent");
    f.root->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    // The parent is off but the fighter's own flag is still on, and only that one is consulted.
    EXPECT_TRUE(f.health->IsAlive());
}

// Mass is raised to at least 0.001, so 0 and -5 both become 0.001 while 3 stays. Percent starts at
// 0, and the constructor without a hit leaves a zeroed one.
TEST(DamageStruct, ConstructorsZeroPercentAndFloorMass) {
    engine::RaycastHit hit{};
    hit.distance = 2.5f;
    DamageStruct withHit(nullptr, TeamEnum::team0, 10, 0.0f, glm::vec3(1, 0, 0), hit);
    DamageStruct withoutHit(nullptr, TeamEnum::team0, 10, -5.0f, glm::vec3(1, 0, 0));
    DamageStruct heavy(nullptr, TeamEnum::team0, 10, 3.0f, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(withHit.mass, 0.001f);
    EXPECT_FLOAT_EQ(withoutHit.mass, 0.001f);
    EXPECT_FLOAT_EQ(heavy.mass, 3.0f);
    EXPECT_FLOAT_EQ(withHit.percent, 0.0f);
    EXPECT_FLOAT_EQ(withHit.hit.distance, 2.5f);
    EXPECT_FLOAT_EQ(withoutHit.hit.distance, 0.0f);
    EXPECT_EQ(withoutHit.hit.point, glm::vec3(0.0f));
}

TEST(HitBox, ForwardsToNearestOwnerHealth) {
    // Two identical fighters, one hurt directly and one through a hit box on a body part:
    // answers, events and health must match hit for hit.
    Fighter direct;
    Fighter boxed;
    // The box sits two levels below the Health, so the search has to go on past the arm, which has
    // none.
    engine::GameObject* arm = boxed.world.CreateGameObject("Arm", &boxed.root->transform());
    engine::GameObject* hand = boxed.world.CreateGameObject("Hand", &arm->transform());
    HitBox* box = hand->AddComponent<HitBox>();
    ASSERT_EQ(box->health.Get(), boxed.health);

    // With 100 health on team1 the sequence goes through four answers: friendly fire, 60 off to
    // leave 40, 50 more from the world to kill at -10, and a last hit on the dead.
    const std::vector<DamageStruct> hits = {
        Damage(TeamEnum::team1, 10), Damage(TeamEnum::team2, 60), Damage(TeamEnum::world, 50),
        Damage(TeamEnum::team2, 5)};
    for (const DamageStruct& ds : hits) {
        EXPECT_EQ(box->Hurt(ds), direct.health->Hurt(ds));
        EXPECT_EQ(box->IsAlive(), direct.health->IsAlive());
    }
    EXPECT_EQ(boxed.Events(), direct.Events());
    EXPECT_EQ(boxed.percents, direct.percents);
    EXPECT_FLOAT_EQ(boxed.health->CurrentHealth(), direct.health->CurrentHealth());

    // The third hit killed both fighters, so the forwarded heal is refused. The team can still be
    // changed through the box on a dead fighter.
    EXPECT_EQ(box->Heal(HealStruct(nullptr, TeamEnum::team1, 5)), HealResultEnum::dead);
    box->SetTeam(TeamEnum::team0);
    EXPECT_EQ(boxed.health->Team(), TeamEnum::team0);
    EXPECT_EQ(box->Team(), TeamEnum::team0);
}

TEST(HitBox, WithoutOwnerMissesAndIsNotAlive) {
    engine::World world;
    HitBox* box = world.CreateGameObject("Loose")->AddComponent<HitBox>();
    EXPECT_FALSE(box->IsAlive());
    // With no Health above it the box answers miss and none, values of its own that differ from a
    // dead fighter's answer.
    EXPECT_EQ(box->Hurt(Damage(TeamEnum::team1, 10)), HurtResultEnum::miss);
    EXPECT_EQ(box->Heal(HealStruct(nullptr, TeamEnum::team1, 10)), HealResultEnum::none);
}
