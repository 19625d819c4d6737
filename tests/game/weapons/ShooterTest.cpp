/*
 * Drives one WeaponShooter at a time through its firing states, its spread and the launch of its
 * projectiles, on a world whose clock moves only when the test ticks it. A test builds the weapon
 * with Shooter, sets the trigger with SetFire and calls Shoot itself, because time passing alone
 * launches nothing. The weapon's events land in the shared log, and the projectiles are read back
 * from their pool through Shots.
 */
#include "game/weapons/WeaponShooter.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "game/weapons/ProjectilePusher.h"
#include "game/weapons/ProjectileTestSupport.h"

namespace {

using projectile_test::ProjectileTest;
using State = Weapon::ShootStateEnum;

class ShooterTest : public ProjectileTest {
protected:
    void SetUp() override {
        shotTemplate = Template<ProjectilePusher>("probe");
        owner = Create<Health>("Owner", [](Health& h) { h.team = TeamEnum::team1; });
        Frames(1);
    }

    // The delay is the wind-up in seconds and fireRate is shots per second, so a rate of 2 gives a
    // cool-down of 0.5 s. The extra setup runs after the defaults and can therefore override them.
    WeaponShooter* Shooter(float delay, float fireRate = 1.0f,
                           const std::function<void(WeaponShooter&)>& more = {}) {
        return Create<WeaponShooter>("Weapon", [&](WeaponShooter& w) {
            w.projectile = shotTemplate;
            w.delayBeforShoot = delay;
            w.fireRate = fireRate;
            w.isAutomatic = true;
            w.damage = 25.0f;
            w.speed = 12.0f;
            w.owner = owner;
            if (more)
                more(w);
            w.OnInitShoot.Add([this] { log.push_back("init"); });
            w.OnShoot.Add([this] { log.push_back("shoot"); });
        });
    }

    // Every projectile fired so far, oldest first.
    std::vector<Projectile*> Shots() {
        std::vector<Projectile*> shots;
        // The pool's name is the component type followed by the template name given in SetUp, so
        // the two must change together. Without such a pool the list is empty, so a caller must
        // know that a shot was launched before using back().
        if (PoolManager::Pool* pool = pools->FindPool("ProjectilePusherprobe"))
            for (engine::Transform* child : pool->Root()->children())
                shots.push_back(child->gameObject().GetComponent<Projectile>());
        return shots;
    }

    // In frames of at most 0.25 s (longer ones would be clamped by the clock).
    void Advance(float seconds) {
        // The small tolerance keeps a rounding remainder from costing an extra tick. Advance(0.26)
        // ticks 0.25 and then about 0.01, and Advance(0) ticks nothing.
        while (seconds > 1e-6f) {
            const float step = std::min(seconds, 0.25f);
            world().Tick(step);
            seconds -= step;
        }
    }

    Projectile* shotTemplate = nullptr;
    Health* owner = nullptr;
    std::vector<std::string> log;
    // The offset to the aim is (3, 0, 4), so the distance is exactly 5 and the direction is (0.6,
    // 0, 0.8).
    const glm::vec3 from{0.0f, 1.0f, 0.0f};
    const glm::vec3 aim{3.0f, 1.0f, 4.0f};
};

struct Row {
    float advance;  // game seconds ticked before the call
    bool fire;
    State expected;
    std::vector<std::string> events;  // raised by this call
};

// Rows build on each other: the weapon keeps its state, and each advance counts from the row
// before. The log is cleared after the time has passed, so the events compared come from SetFire
// and Shoot alone.
void RunTable(WeaponShooter* w, const std::vector<Row>& rows,
              const std::function<void(float)>& advance, std::vector<std::string>& log,
              const glm::vec3& from, const glm::vec3& aim) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        advance(rows[i].advance);
        log.clear();
        w->SetFire(rows[i].fire);
        EXPECT_EQ(w->Shoot(from, aim), rows[i].expected) << "row " << i;
        EXPECT_EQ(log, rows[i].events) << "row " << i;
    }
}

TEST_F(ShooterTest, WindUpStateTable) {
    // Added up, the launch falls at 0.51 s, just past the wind-up, and its cool-down lasts until
    // 1.51 s. The call at 1.01 s is therefore refused and the one at 1.53 s begins again.
    WeaponShooter* w = Shooter(0.5f);  // cool-down 1 s
    RunTable(
        w,
        {
            {0.0f, true, State::initiated, {"init"}},   // ended: the wind-up begins
            {0.25f, true, State::initiated, {}},        // early: nothing
            {0.26f, true, State::process, {"shoot"}},   // launch; cool-down from now
            {0.5f, true, State::unready, {}},           // cool-down running
            {0.52f, true, State::initiated, {"init"}},  // process: a new wind-up
            {0.0f, false, State::unready, {}},          // released: the pending shot is lost
            {0.0f, true, State::initiated, {"init"}},   // unready: begins again
        },
        [this](float s) { Advance(s); }, log, from, aim);
    // Three wind-ups began but just one was carried through to a launch.
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(ShooterTest, NoWindUpLaunchesInTheSameCall) {
    WeaponShooter* w = Shooter(0.0f, 2.0f);  // cool-down 0.5 s
    RunTable(
        w,
        {
            {0.0f, true, State::process, {"init", "shoot"}},
            {0.25f, true, State::unready, {}},
            {0.26f, true, State::process, {"init", "shoot"}},
            {0.5f, false, State::unready, {}},
        },
        [this](float s) { Advance(s); }, log, from, aim);
    // The launches come at 0 s and 0.51 s. The last row is refused because the trigger is up.
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(ShooterTest, InterruptedWindUpLaunchesAtOnceWhenCalledAgain) {
    WeaponShooter* w = Shooter(0.4f);
    w->SetFire(true);
    EXPECT_EQ(w->Shoot(from, aim), State::initiated);
    // The wind-up of 0.4 s has long run out, yet the pending shot is kept: the next call launches
    // it without a second "init".
    Advance(1.0f);  // nobody called Shoot meanwhile
    log.clear();
    EXPECT_EQ(w->Shoot(from, aim), State::process);
    EXPECT_EQ(log, (std::vector<std::string>{"shoot"}));
}

TEST_F(ShooterTest, SemiAutomaticReleasesItsTriggerAtTheLaunchOnly) {
    WeaponShooter* w = Shooter(0.25f, 1.0f, [](WeaponShooter& s) { s.isAutomatic = false; });
    w->SetFire(true);
    w->Shoot(from, aim);
    // Letting go here would lose the pending shot, as the released row of the wind-up table shows.
    EXPECT_TRUE(w->IsFire());  // winding up
    Advance(0.26f);
    EXPECT_EQ(w->Shoot(from, aim), State::process);
    EXPECT_FALSE(w->IsFire());
}

TEST_F(ShooterTest, ProjectileIsPoppedAtTheMuzzleAndArmedWithTheShootersData) {
    WeaponShooter* w = Shooter(0.0f);
    w->SetFire(true);
    // Called directly, without the states of Shoot. The result reports a projectile on its way,
    // not a hit.
    EXPECT_EQ(w->CreateProjectile(from, aim), HurtResultEnum::projectile);
    ASSERT_EQ(Shots().size(), 1u);
    Projectile* shot = Shots().back();
    const glm::vec3 dir = glm::normalize(aim - from);
    EXPECT_NEAR(glm::length(shot->transform().position() - from), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(shot->transform().forward(), dir), 1.0f, 1e-5f);
    EXPECT_EQ(shot->team, TeamEnum::team1);
    // The causer is the owner's object, not the weapon's.
    EXPECT_EQ(shot->causer.Get(), &owner->gameObject());
    EXPECT_FLOAT_EQ(shot->damage, 25.0f);
    EXPECT_FLOAT_EQ(shot->mover->speed, 12.0f);
    EXPECT_NEAR(glm::length(shot->mover->target - aim), 0.0f, 1e-5f);
    // Launched: the straight mover gave it the shooter's speed towards the aim.
    EXPECT_NEAR(glm::length(shot->Rig()->velocity() - dir * 12.0f), 0.0f, 1e-4f);
}

TEST_F(ShooterTest, FirstShotIsExactThenEachIsSpreadByAtMostTheGrownSpreadUpToTheCap) {
    constexpr float kByShoot = 4.0f;
    constexpr float kMax = 10.0f;
    // A rate of 50 gives a cool-down of 0.02 s, shorter than the 0.05 s advanced per round, so
    // every call in the loop can launch.
    WeaponShooter* w = Shooter(0.0f, 50.0f, [&](WeaponShooter& s) {
        s.spreadByShoot = kByShoot;
        s.maxSpread = kMax;
        s.spreadByTime = 100.0f;  // would decay at once if the held trigger did not stop it
    });
    const glm::vec3 aimed = glm::normalize(aim - from);
    const float distance = glm::length(aim - from);
    float largest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        const float before = w->Spread();
        // Spread is read before the shot that uses it and grows afterwards: 0, 4, 8, then 10 for
        // all later shots.
        EXPECT_FLOAT_EQ(before, std::min(kMax, kByShoot * static_cast<float>(i))) << "shot " << i;
        w->SetFire(true);
        ASSERT_EQ(w->Shoot(from, aim), State::process) << "shot " << i;
        Projectile* shot = Shots().back();
        // The factor is sqrt(3) / 2 rounded up, so at the cap of 10 the shot may turn by at most
        // about 8.66.
        const float off = engine::Angle(shot->Direction(), aimed);
        // Three angles within +-spread/2 turn by at most spread * sqrt(3) / 2.
        EXPECT_LE(off, before * 0.8661f + 1e-3f) << "shot " << i;
        if (i == 0) {
            EXPECT_LT(off, 1e-3f);
        }
        largest = std::max(largest, off);
        // The aimed distance, along the spread direction.
        const glm::vec3 target = shot->mover->target;
        EXPECT_NEAR(glm::length(target - from), distance, 1e-4f);
        EXPECT_NEAR(engine::Angle(target - from, shot->Direction()), 0.0f, 0.05f);
        Advance(0.05f);
    }
    // The upper bounds would also hold if no spread were ever applied, so at least one shot must
    // be visibly off.
    EXPECT_GT(largest, 1.0f);
    EXPECT_FLOAT_EQ(w->Spread(), kMax);
    // 10 + 4 is cut back to 10, and the return value reports the cut.
    EXPECT_TRUE(w->IncreaseSpread());  // the sum went past the cap
    EXPECT_FLOAT_EQ(w->Spread(), kMax);
}

// A resting weapon loses spreadByTime per second down to minSpread: 6 - 2 leaves 4, while 6 - 8
// stops at the floor of 1.
struct DecayCase {
    const char* name;
    float spreadByTime;
    float minSpread;
    float startSpread;
    bool triggerHeld;
    float coolDownLeft;
    float after1s;  // spread after one second of game time
    // Reaching the floor switches the component off. Spread that is merely held up, by the
    // trigger, the cool-down or a zero rate, leaves it on.
    bool enabledAfter;
};

TEST_F(ShooterTest, SpreadDecaysOnlyWhileRestingAndStopsUpdatingAtTheFloor) {
    const DecayCase cases[] = {
        {"rest", 2.0f, 1.0f, 6.0f, false, 0.0f, 4.0f, true},
        {"rest to floor", 8.0f, 1.0f, 6.0f, false, 0.0f, 1.0f, false},
        {"trigger held", 2.0f, 1.0f, 6.0f, true, 0.0f, 6.0f, true},
        {"cool-down runs", 2.0f, 1.0f, 6.0f, false, 5.0f, 6.0f, true},
        {"no decay rate", 0.0f, 1.0f, 6.0f, false, 0.0f, 6.0f, true},
        {"at the floor", 2.0f, 6.0f, 6.0f, false, 0.0f, 6.0f, false},
    };
    for (const DecayCase& c : cases) {
        WeaponShooter* w = Shooter(0.0f, 1.0f, [&](WeaponShooter& s) {
            s.spreadByTime = c.spreadByTime;
            s.minSpread = c.minSpread;
            s.maxSpread = 10.0f;
        });
        // The state is written straight into the weapon so that no shot is needed to reach it.
        w->spread = c.startSpread;
        w->SetFire(c.triggerHeld);
        // nextShoot is a point in game time, and the clock runs on from case to case, so the
        // remaining time is added to now. The 5 s outlast the second that is ticked.
        w->nextShoot = world().time().time + c.coolDownLeft;
        for (int i = 0; i < 60; ++i) world().Tick(1.0f / 60.0f);
        // One frame at a rate of 2 is worth about 0.033, so the tolerance forgives a decay that
        // starts a frame early or late.
        EXPECT_NEAR(w->Spread(), c.after1s, 0.05f) << c.name;
        EXPECT_EQ(w->enabled(), c.enabledAfter) << c.name;
        world().Destroy(&w->gameObject());
    }
}

TEST_F(ShooterTest, StopResetsToNoneWithSpreadZeroSoTheNextShotIsExact) {
    WeaponShooter* w = Shooter(0.25f, 1.0f, [](WeaponShooter& s) {
        s.spreadByShoot = 5.0f;
        s.maxSpread = 5.0f;
        // A floor above zero makes a reset to zero distinguishable from a reset to the floor.
        s.minSpread = 2.0f;
    });
    w->SetFire(true);
    w->Shoot(from, aim);
    Advance(0.26f);
    ASSERT_EQ(w->Shoot(from, aim), State::process);
    EXPECT_FLOAT_EQ(w->Spread(), 5.0f);
    w->Stop();
    EXPECT_EQ(w->ShootState(), State::none);
    EXPECT_FALSE(w->IsFire());
    EXPECT_FALSE(w->enabled());
    EXPECT_FLOAT_EQ(w->nextShoot, 0.0f);
    EXPECT_FLOAT_EQ(w->Spread(), 0.0f);  // not minSpread
    Advance(0.5f);                       // disabled: no decay towards the floor either
    EXPECT_FLOAT_EQ(w->Spread(), 0.0f);
    w->SetFire(true);
    // Only 0.5 s of the 1 s cool-down has passed since the launch, so this start depends on Stop
    // having cleared nextShoot.
    EXPECT_EQ(w->Shoot(from, aim), State::initiated);  // at once, no cool-down
    Advance(0.26f);
    ASSERT_EQ(w->Shoot(from, aim), State::process);
    EXPECT_LT(engine::Angle(Shots().back()->Direction(), aim - from), 1e-3f);
}

}  // namespace
