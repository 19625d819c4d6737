#include "game/weapons/WeaponHolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/MathUtil.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/weapons/HitscanWeapon.h"
#include "game/weapons/WeaponPoser.h"

namespace {

using battle_test::BattleTest;
using battle_test::FighterOptions;
using battle_test::RecordingWeapon;

class WeaponTest : public BattleTest {
protected:
    Character* Fighter(FighterOptions options = {}, glm::vec3 position = glm::vec3(0.0f)) {
        Character* fighter = Pop(Template("f", options), position);
        Frames(1);
        return fighter;
    }
};

TEST_F(WeaponTest, DeadHolderNeitherPressesNorReleasesButStopDoes) {
    FighterOptions options;
    options.recording = true;
    Character* fighter = Fighter(options);
    WeaponHolder* holder = HolderOf(fighter);
    holder->SetFire(true);
    EXPECT_TRUE(holder->ReadyToShoot());
    Kill(fighter);
    holder->SetFire(false);
    EXPECT_TRUE(holder->Weapon()->IsFire());
    EXPECT_FALSE(holder->ReadyToShoot());
    EXPECT_EQ(holder->Shoot(glm::vec3(0, 0, 5)), Weapon::ShootStateEnum::none);
    holder->Stop();
    EXPECT_FALSE(holder->Weapon()->IsFire());
    EXPECT_EQ(holder->Weapon()->ShootState(), Weapon::ShootStateEnum::none);
}

TEST_F(WeaponTest, UnarmedHolderNeverShoots) {
    FighterOptions options;
    options.armed = false;
    WeaponHolder* holder = HolderOf(Fighter(options));
    holder->SetFire(true);
    EXPECT_FALSE(holder->ReadyToShoot());
    EXPECT_EQ(holder->Shoot(), Weapon::ShootStateEnum::none);
    holder->Stop();
}

TEST_F(WeaponTest, ShotsKeepTheRateAndReRaiseBothEventsInOrder) {
    FighterOptions options;
    options.recording = true;
    options.fireRate = 2.0f;
    Character* fighter = Fighter(options, {1, 0, 0});
    WeaponHolder* holder = HolderOf(fighter);
    std::vector<std::string> events;
    holder->OnInitShoot.Add([&] { events.push_back("init"); });
    holder->OnShoot.Add([&] { events.push_back("shoot"); });
    holder->SetFire(true);
    EXPECT_EQ(holder->Shoot(), Weapon::ShootStateEnum::process);
    EXPECT_EQ(holder->Shoot(), Weapon::ShootStateEnum::unready);  // cool-down of 0.5 s
    EXPECT_EQ(events, (std::vector<std::string>{"init", "shoot"}));
    // No arguments: 100 units along the shoot point's forward axis.
    auto* weapon = dynamic_cast<RecordingWeapon*>(holder->Weapon());
    EXPECT_EQ(weapon->targets.front(), weapon->ShootPoint().position() + glm::vec3(0, 0, 100));
    Frames(29);
    EXPECT_FALSE(holder->ReadyToShoot());
    Frames(2);
    EXPECT_TRUE(holder->ReadyToShoot());

    // A semi-automatic weapon lets go of its trigger with every shot.
    weapon->isAutomatic = false;
    holder->Shoot();
    EXPECT_FALSE(weapon->IsFire());
}

TEST_F(WeaponTest, HitscanHurtsTheTrackedEnemyAndMissesWithoutOne) {
    FighterOptions options;
    options.damage = 40.0f;
    Character* shooter = Fighter(options);
    Character* enemy = Fighter({}, {0, 0, 5});
    HealthOf(shooter)->SetTeam(TeamEnum::team0);
    HealthOf(enemy)->SetTeam(TeamEnum::team1);
    auto* weapon = dynamic_cast<HitscanWeapon*>(HolderOf(shooter)->Weapon());
    ASSERT_NE(weapon, nullptr);
    HolderOf(shooter)->SetFire(true);
    HolderOf(shooter)->Shoot(enemy->Center());
    EXPECT_EQ(weapon->LastResult(), HurtResultEnum::miss);
    EXPECT_FLOAT_EQ(HealthOf(enemy)->CurrentHealth(), 100.0f);

    HolderOf(shooter)->Stop();  // no cool-down
    AiOf(shooter)->SetTarget(enemy);
    Frames(1);  // the tracker fires as soon as it faces its target
    EXPECT_EQ(weapon->LastResult(), HurtResultEnum::enemy);
    EXPECT_FLOAT_EQ(HealthOf(enemy)->CurrentHealth(), 60.0f);
}

class WeaponPoserTest : public BattleTest {
protected:
    // A live weapon with a model (right hand) and an ammo model (stays put), and two hands.
    void SetUp() override {
        root = world().CreateGameObject("Fighter");
        left = world().CreateGameObject("HandL", &root->transform());
        right = world().CreateGameObject("HandR", &root->transform());
        right->transform().SetPosition({0.5f, 1, 0});
        weaponObject = world().CreateGameObject("Weapon", &root->transform());
        weaponObject->SetActive(false);
        weapon = weaponObject->AddComponent<RecordingWeapon>();
        weapon->isAutomatic = true;
        weapon->fireRate = 10.0f;
        model = world().CreateGameObject("Model", &weaponObject->transform());
        model->transform().SetLocalPosition({0, 0.2f, 0});
        ammo = world().CreateGameObject("Ammo", &weaponObject->transform());
        poser = weaponObject->AddComponent<WeaponPoser>();
        poser->weaponModel = &model->transform();
        poser->weaponModelPos = WeaponPoser::WeaponPartPos::right;
        poser->hideWeaponModelOnShoot = true;
        poser->weaponAmmoModel = &ammo->transform();
        poser->hideWeaponModelAmmoOnShoot = true;
        poser->timeToShowHidenModel = 1.0f;
        weaponObject->SetActive(true);
        weapon->SetOwner(nullptr, &left->transform(), &right->transform());
        weapon->SetFire(true);
    }

    engine::GameObject *root, *left, *right, *weaponObject, *model, *ammo;
    RecordingWeapon* weapon;
    WeaponPoser* poser;
};

TEST_F(WeaponPoserTest, ModelsGoToTheirHandsKeepingTheirLocalPose) {
    EXPECT_EQ(model->transform().parent(), &right->transform());
    EXPECT_EQ(model->transform().localPosition(), glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(ammo->transform().parent(), &weaponObject->transform());  // position none
}

TEST_F(WeaponPoserTest, HiddenAfterAShotUntilAfterTheLastShotTheyShowAgain) {
    weapon->Shoot({}, {0, 0, 1});
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(ammo->activeSelf());
    Frames(30);
    weapon->Shoot({}, {0, 0, 1});  // pushes the reappearance out
    Frames(45);
    EXPECT_FALSE(model->activeSelf());
    Frames(20);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(ammo->activeSelf());
    EXPECT_FALSE(poser->enabled());

    // Deactivation (the pool taking the fighter) shows them at once.
    weapon->Shoot({}, {0, 0, 1});
    root->SetActive(false);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(ammo->activeSelf());
    EXPECT_FLOAT_EQ(poser->nextShow, 0.0f);
}

// A second shot before the models are back pushes their return out to timeToShowHidenModel
// after that shot. The shots start late in the run and the gaps differ from each other and from
// the hide time, so a push counted from the first shot, from time zero or by adding to the old
// deadline all show the models at the wrong frame.
struct ReShotCase {
    int framesBeforeFirst;
    int framesToReShot;
};

void PrintTo(const ReShotCase& c, std::ostream* out) {
    *out << c.framesBeforeFirst << " frames, then a re-shot after " << c.framesToReShot;
}

class WeaponPoserReShotTest : public WeaponPoserTest,
                              public ::testing::WithParamInterface<ReShotCase> {};

TEST_P(WeaponPoserReShotTest, ReturnIsCountedFromTheLastShot) {
    const ReShotCase c = GetParam();
    poser->timeToShowHidenModel = 0.7f;  // 42 frames
    Frames(c.framesBeforeFirst);
    EXPECT_TRUE(model->activeSelf());
    weapon->Shoot({}, {0, 0, 1});
    Frames(c.framesToReShot);
    ASSERT_FALSE(model->activeSelf());
    // After the weapon's cool-down of 0.1 s, so the second shot leaves.
    ASSERT_EQ(weapon->Shoot({}, {0, 0, 1}), Weapon::ShootStateEnum::process);
    const float reShotAt = world().time().time;
    EXPECT_FLOAT_EQ(poser->nextShow, reShotAt + 0.7f);
    Frames(40);
    EXPECT_FALSE(model->activeSelf()) << "shown before the hide time after the re-shot";
    EXPECT_FALSE(ammo->activeSelf());
    Frames(4);
    EXPECT_TRUE(model->activeSelf()) << "still hidden after the hide time after the re-shot";
    EXPECT_TRUE(ammo->activeSelf());
    EXPECT_FALSE(poser->enabled());
}

INSTANTIATE_TEST_SUITE_P(Gaps, WeaponPoserReShotTest,
                         ::testing::Values(ReShotCase{25, 12}, ReShotCase{50, 30},
                                           ReShotCase{7, 8}));

}  // namespace
