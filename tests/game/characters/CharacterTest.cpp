/*
 * Takes one pooled fighter, and now and then a plain Character, through selection, scaling,
 * turning, death and the return to the pool, and checks what a caller can read afterwards. Game
 * time moves when Frames ticks the world, so each wait is a frame count at 60 per second. A return
 * comes about in three ways here: the life cycle's countdown after a death, the level manager's
 * OnLevelPreLoad event, or a direct Push. The later pop hands out the same object again, so state
 * left over from its earlier life would show.
 */
#include "game/characters/Character.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/CharacterLifeCycle.h"
#include "game/characters/DeathLayerChanger.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "tests/game/characters/FighterTestWorld.h"

namespace {

// The services a fighter talks to: configuration, pool and level manager (with no levels), and
// one fighter popped from its pool as the battlefields do it.
class CharacterTest : public testing::Test {
protected:
    // The in-memory preferences and the silent log handler go in before any game object exists, so
    // set-up already runs against them. The lift offset is set before Init; the selection test
    // expects exactly this (0, 1, 0).
    CharacterTest() {
        engine::PlayerPrefs::SetCurrent(prefs_.get());
        previousLog_ = engine::SetLogHandler([](engine::LogLevel, std::string_view) {});
        data_.selectOffset = {0.0f, 1.0f, 0.0f};
        data_.Init();
        levels_ = world().CreateGameObject("Levels")->AddComponent<LevelManager>();
        pool_ = world().CreateGameObject("Pool")->AddComponent<PoolManager>();
        fighter_ = PopFighter({0, 0, 0});
        // Health fills up on the first frame, so without this tick the tests would start with a
        // fighter that has not finished setting up.
        Frames(1);
    }
    ~CharacterTest() override {
        // The world goes first, while the preferences, the game data and the silent log handler
        // are still in place for whatever its objects do on destruction. Left to member order,
        // data_ would die before scene_, because it is declared later.
        scene_.reset();
        // The preferences object is freed after this body, so the global pointer has to be cleared
        // here or it would dangle.
        engine::PlayerPrefs::SetCurrent(nullptr);
        engine::SetLogHandler(previousLog_);
    }

    engine::World& world() { return scene_->world; }
    void Frames(int count) {
        // A fixed step keeps runs repeatable: Frames(60) is one second of game time.
        for (int i = 0; i < count; ++i) world().Tick(1.0f / 60.0f);
    }
    ActiveRagdollCharacter* Template() {
        return world()
            .assets()
            .LoadPrefab(fighter_test::kFighterPrefab)
            .GetComponent<ActiveRagdollCharacter>();
    }
    ActiveRagdollCharacter* PopFighter(const glm::vec3& at) {
        // The cast gives null when the popped object is of another class, so a test has to check
        // the result before using it.
        return dynamic_cast<ActiveRagdollCharacter*>(
            pool_->Pop(Template(), at, glm::quat(1, 0, 0, 0), true));
    }
    ActiveRagdoll& Ragdoll() { return *fighter_->activeRagdoll; }
    int Layer(const char* name) { return world().layers().NameToLayer(name); }

    std::unique_ptr<engine::Prefs> prefs_ = engine::Prefs::OpenInMemory();
    engine::LogHandler previousLog_;
    std::unique_ptr<fighter_test::FighterWorld> scene_ =
        std::make_unique<fighter_test::FighterWorld>();
    GameData data_;
    // These three point into the world owned by scene_ and are invalid once it is reset.
    LevelManager* levels_ = nullptr;
    PoolManager* pool_ = nullptr;
    ActiveRagdollCharacter* fighter_ = nullptr;
};

}  // namespace

TEST_F(CharacterTest, SelectLiftsOnceAndUnselectUndoesIt) {
    ASSERT_NE(fighter_, nullptr);
    // The fighter's own targetPosition is the resting place; the lift shows only in the ragdoll's
    // target, which is why the two are compared before anything else.
    const glm::vec3 home = fighter_->targetPosition;
    EXPECT_EQ(home, Ragdoll().GetTargetPosition());

    fighter_->Unselect();  // without a prior Select: nothing
    EXPECT_EQ(Ragdoll().GetTargetPosition(), home);
    EXPECT_FALSE(fighter_->inSelect);

    fighter_->Select();
    // The repeated call must not add the offset again: the target stays at home + (0, 1, 0), not
    // home + (0, 2, 0). One Unselect is then enough to get back.
    fighter_->Select();
    EXPECT_EQ(Ragdoll().GetTargetPosition(), home + glm::vec3(0, 1, 0));
    EXPECT_EQ(Ragdoll().FootLScale(), 0.25f);
    EXPECT_EQ(Ragdoll().FootRScale(), 0.25f);
    EXPECT_EQ(Ragdoll().SpineScale(), 1.0f);
    EXPECT_TRUE(fighter_->inSelect);

    fighter_->Unselect();
    EXPECT_EQ(Ragdoll().GetTargetPosition(), home);
    EXPECT_EQ(Ragdoll().FootLScale(), 1.0f);
    EXPECT_EQ(Ragdoll().FootRScale(), 1.0f);
    EXPECT_FALSE(fighter_->inSelect);
}

TEST_F(CharacterTest, SetScaleGrowsTheRootFreelyButClampsTheLimbs) {
    struct Case {
        float scale;
        float limbs;
    };
    // The root takes the scale as given, while the limbs take it clamped to 0..1: 1.4 gives limbs
    // of 1, 0.3 stays 0.3, and -0.5 gives 0 although the root really becomes -0.5.
    for (Case c : {Case{1.4f, 1.0f}, Case{0.3f, 0.3f}, Case{-0.5f, 0.0f}}) {
        SCOPED_TRACE(c.scale);
        fighter_->SetScale(c.scale);
        EXPECT_EQ(fighter_->transform().localScale(), glm::vec3(c.scale));
        for (float s : {Ragdoll().SpineScale(), Ragdoll().FootLScale(), Ragdoll().FootRScale(),
                        Ragdoll().HandLScale(), Ragdoll().HandRScale()})
            EXPECT_EQ(s, c.limbs);
    }
}

TEST_F(CharacterTest, LookFowardTurnsOnlyTheRagdollTarget) {
    const glm::quat rootBefore = fighter_->transform().rotation();
    fighter_->LookFoward({1, 0, 0});
    EXPECT_EQ(fighter_->transform().rotation(), rootBefore);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot above
    // 0.9999 allows about 1.6 degrees of error. Facing +x is a yaw of 90 degrees because forward
    // is +z.
    EXPECT_GT(std::abs(glm::dot(Ragdoll().targetRotation, engine::Euler(0, 90, 0))), 0.9999f);

    // The plain handle has no ragdoll: it turns its root.
    engine::GameObject* plainObject = world().CreateGameObject("Plain");
    Character* plain = plainObject->AddComponent<Character>();
    plain->LookFoward({1, 0, 0});
    EXPECT_GT(std::abs(glm::dot(plainObject->transform().rotation(), engine::Euler(0, 90, 0))),
              0.9999f);
}

// Unlike LookFoward, which leaves a fighter's root alone, SetRotation has to turn both, so that
// body and root agree at once.
TEST_F(CharacterTest, SetRotationTurnsRootAndRagdollTarget) {
    const glm::quat turn = engine::Euler(0, -90, 0);
    fighter_->SetRotation(turn);
    EXPECT_GT(std::abs(glm::dot(fighter_->transform().rotation(), turn)), 0.9999f);
    EXPECT_GT(std::abs(glm::dot(Ragdoll().targetRotation, turn)), 0.9999f);
}

TEST_F(CharacterTest, LockAndUnlockSwitchTheAnchor) {
    fighter_->LockCharacter();
    EXPECT_TRUE(Ragdoll().FollowTargetPosition());
    fighter_->UnlockCharacter();
    EXPECT_FALSE(Ragdoll().FollowTargetPosition());
}

TEST_F(CharacterTest, ReadsItsBodyParts) {
    EXPECT_EQ(fighter_->Center(), Ragdoll().HipsPosition());
    EXPECT_EQ(fighter_->Head(), Ragdoll().HeadPosition());
    EXPECT_EQ(fighter_->Body(), Ragdoll().SpinePosition());
    EXPECT_EQ(fighter_->LookDirection(), Ragdoll().HipsFoward());
    // The equalities above would still hold if two ragdoll parts were mixed up; the height order
    // of head, spine and hips rules that out.
    EXPECT_GT(fighter_->Head().y, fighter_->Body().y);
    EXPECT_GT(fighter_->Body().y, fighter_->Center().y);
}

TEST_F(CharacterTest, KilledThenSweptByLevelChangeIsReturnedOnce) {
    int returns = 0;
    // The return to the pool resurrects the fighter, so counting OnResurrect counts returns.
    fighter_->Health()->OnResurrect.Add([&returns](HealStruct) { ++returns; });
    auto* lifeCycle = fighter_->GetComponent<CharacterLifeCycle>();
    ASSERT_NE(lifeCycle, nullptr);
    // The ten frames below last about 0.17 s. This bound makes sure the countdown is still running
    // when the level change arrives.
    ASSERT_GT(lifeCycle->timeToPush, 0.5f);

    fighter_->Health()->Kill();
    EXPECT_TRUE(lifeCycle->inCycle);
    Frames(10);
    levels_->OnLevelPreLoad.Invoke();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(fighter_->gameObject().activeSelf());
    EXPECT_FALSE(lifeCycle->inCycle);
    EXPECT_EQ(lifeCycle->nextPush, 0.0f);

    // Waits a second past the full countdown, so a timer that survived the sweep would fire now
    // and return the fighter a second time.
    Frames(static_cast<int>((lifeCycle->timeToPush + 1.0f) * 60.0f));
    levels_->OnLevelPreLoad.Invoke();  // parked fighters are left alone
    EXPECT_EQ(returns, 1);
    // Two waiting here would mean that the same fighter was queued twice.
    EXPECT_EQ(pool_->FindPool(fighter_->PoolTag())->WaitingCount(), 1u);
}

TEST_F(CharacterTest, DeathReturnsAfterTimeToPush) {
    auto* lifeCycle = fighter_->GetComponent<CharacterLifeCycle>();
    Frames(2);
    EXPECT_FALSE(lifeCycle->enabled());  // idle: it switched itself off
    fighter_->Health()->Kill();
    // Kill has to switch the idle component back on, otherwise its countdown would not run.
    EXPECT_TRUE(lifeCycle->enabled());
    // The checks sit five frames either side of the deadline to absorb rounding. With a timeToPush
    // of 3 s they fall at frames 175 and 185, around 180.
    Frames(static_cast<int>(lifeCycle->timeToPush * 60.0f) - 5);
    EXPECT_TRUE(fighter_->gameObject().activeSelf());
    Frames(10);
    EXPECT_FALSE(fighter_->gameObject().activeSelf());
    EXPECT_EQ(pool_->FindPool(fighter_->PoolTag())->WaitingCount(), 1u);
}

TEST_F(CharacterTest, ReturnedFighterComesBackAliveFullUnselectedAndOnItsLayers) {
    const int fighters = Layer("Fighters");
    const int dead = Layer("DeadFighters");
    ASSERT_GE(fighters, 0);
    ASSERT_GE(dead, 0);
    auto* layers = fighter_->GetComponent<DeathLayerChanger>();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->targetLayer, dead);
    EXPECT_EQ(layers->initLayer, fighters);

    fighter_->Select();
    // Selection and scale are deliberately left dirty, so the checks after the pop fail unless
    // both are undone.
    fighter_->SetScale(0.6f);
    fighter_->Health()->Hurt(DamageStruct(nullptr, TeamEnum::team2, 150, 1, {0, 0, 1}));
    // No frame has passed since Hurt, so the layer switch happens within the call, and it reaches
    // the ragdoll's hips as well as the root.
    EXPECT_EQ(fighter_->gameObject().layer(), dead);
    EXPECT_EQ(Ragdoll().hips->gameObject().layer(), dead);
    Ragdoll().SetEnabled(false);  // as the hit reaction does at death

    Frames(
        static_cast<int>((fighter_->GetComponent<CharacterLifeCycle>()->timeToPush + 0.5f) * 60));
    ASSERT_FALSE(fighter_->gameObject().activeSelf());

    ActiveRagdollCharacter* again = PopFighter({2, 0, 0});
    // Everything below relies on this being the same object; a fresh instance would pass without
    // proving any reset.
    ASSERT_EQ(again, fighter_);
    EXPECT_TRUE(fighter_->Health()->IsAlive());
    EXPECT_FLOAT_EQ(fighter_->Health()->CurrentHealth(), fighter_->Health()->MaxHealth());
    EXPECT_FALSE(fighter_->inSelect);
    // A lift left over from Select would keep the two one unit apart in height.
    EXPECT_EQ(Ragdoll().GetTargetPosition(), fighter_->targetPosition);
    EXPECT_TRUE(Ragdoll().enabled());
    for (float s : {Ragdoll().SpineScale(), Ragdoll().FootLScale(), Ragdoll().FootRScale(),
                    Ragdoll().HandLScale(), Ragdoll().HandRScale()})
        EXPECT_EQ(s, 1.0f);
    // Visits the root and its descendants with an explicit stack, since one body part left on the
    // dead layer is enough to fail.
    std::vector<engine::Transform*> stack{&fighter_->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        EXPECT_EQ(t->gameObject().layer(), fighters) << t->gameObject().name();
        for (engine::Transform* child : t->children()) stack.push_back(child);
    }
}

TEST_F(CharacterTest, PushStopsRootTweensWithoutCompleting) {
    bool completed = false;
    engine::Transform& root = fighter_->transform();
    world()
        .tweens()
        .To([&root] { return root.localScale(); }, [&root](glm::vec3 s) { root.SetLocalScale(s); },
            glm::vec3(3.0f), 1.0f)
        .SetTarget(&root)
        .OnComplete([&completed] { completed = true; });
    // Three frames are 0.05 s of a one-second tween, so it is still running when the push comes.
    Frames(3);
    pool_->Push(fighter_, true);
    EXPECT_FALSE(world().tweens().IsTweening(&root));
    EXPECT_FALSE(completed);
}

TEST_F(CharacterTest, PoolTagIsConcreteClassPlusSpecifier) {
    Character* plain = world().CreateGameObject("Plain")->AddComponent<Character>();
    EXPECT_EQ(plain->PoolTag(), "Characterbase");
    // The name comes from the object's real class, not the pointer's type, so the two kinds of
    // character do not share a pool even with the same specifier.
    EXPECT_EQ(fighter_->PoolTag(), "ActiveRagdollCharacterbase");
    EXPECT_NE(plain->PoolTag(), fighter_->PoolTag());
    // The tag follows the specifier at the time of the call, so changing it later points the
    // character at another pool.
    plain->specifier = "archer";
    EXPECT_EQ(plain->PoolTag(), "Characterarcher");
}

TEST_F(CharacterTest, PlainCharacterReturnsOnLevelPreLoadAndActsOnItsRoot) {
    engine::GameObject* object = world().CreateGameObject("Plain");
    Character* plain = object->AddComponent<Character>();
    plain->SetScale(1.4f);
    EXPECT_EQ(object->transform().localScale(), glm::vec3(1.4f));
    plain->SetPosition({1, 2, 3});
    EXPECT_EQ(plain->Center(), glm::vec3(1, 2, 3));
    // Without a ragdoll, head and centre both fall back to the root position.
    EXPECT_EQ(plain->Head(), glm::vec3(1, 2, 3));
    // No frame has been ticked since AddComponent, so the character must listen for level changes
    // from the moment it is added. It did not come from a pool, yet it is pushed into the one for
    // its tag.
    levels_->OnLevelPreLoad.Invoke();
    EXPECT_FALSE(object->activeSelf());
    ASSERT_NE(pool_->FindPool("Characterbase"), nullptr);
    EXPECT_EQ(pool_->FindPool("Characterbase")->WaitingCount(), 1u);
}
