/*
 * Exercises the object pools from first use to reservation: which object a pop hands out, what it
 * reports, and which callbacks run in which order. PoolProbe stands in for a pooled object and
 * writes each callback to a log that the fixture owns, reached through a global pointer that is
 * set only while a test runs. Pools are looked up by tag, the probe's specifier behind a fixed
 * prefix, so a test chooses its pool by choosing the specifier. Tests that compare the log clear
 * it just before the step they look at.
 */
#include "game/core/PoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace {

// Components are made by the world and cannot be handed the fixture's log, so they reach it
// through this pointer. It is null between tests, and Log then drops the entry.
std::vector<std::string>* probeLog = nullptr;

void Log(const std::string& entry) {
    if (probeLog != nullptr)
        probeLog->push_back(entry);
}

class PoolProbe final : public engine::Behaviour, public PoolManager::IPoolObject {
    RAGMERGE_TYPE(PoolProbe)
public:
    void Fields(engine::FieldVisitor& v) override {
        FIELD(v, specifier);
        FIELD(v, value);
    }
    const std::string& PoolTag() const override {
        // Rebuilt on each call because tests set specifier after the component exists. The result
        // is a reference to a member, so a later call rewrites the text behind an earlier one:
        // "base" gives "PoolProbebase".
        tag_ = "PoolProbe" + specifier;
        return tag_;
    }
    void SetPosition(const glm::vec3& p) override {
        Log("SetPosition");
        transform().SetPosition(p);
    }
    void SetRotation(const glm::quat& r) override {
        Log("SetRotation");
        transform().SetRotation(r);
    }
    void Push() override {
        // The active state is logged with the call, so a test can tell whether the manager
        // switched the object before or after telling it.
        Log(gameObject().activeSelf() ? "Push(active)" : "Push(inactive)");
        ++pushCount;
    }
    void Pop() override { Log(gameObject().activeSelf() ? "Pop(active)" : "Pop(inactive)"); }
    engine::GameObject& SceneObject() override { return gameObject(); }
    engine::Transform& Transform() override { return transform(); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }

    std::string specifier = "base";
    int value = 0;
    int pushCount = 0;

private:
    mutable std::string tag_;
};

RAGMERGE_REGISTER_COMPONENT(PoolProbe)

// Reserves one object of another pool when made, as a projectile reserves its impact bursts.
PoolProbe* nestedTemplate = nullptr;

class ReservesWhenMade final : public engine::Behaviour {
    RAGMERGE_TYPE(ReservesWhenMade)
public:
    void Awake() override {
        // Runs inside the manager's own Reserve when a copy is being made, so the manager is
        // entered a second time before the first call is done. Without a nestedTemplate it does
        // nothing.
        if (PoolManager* pools = PoolManager::Default(); pools && nestedTemplate)
            pools->Reserve(nestedTemplate, 1);
    }
};

RAGMERGE_REGISTER_COMPONENT(ReservesWhenMade)

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        probeLog = &log;
        manager = world.CreateGameObject("Pools")->AddComponent<PoolManager>();
    }
    // The world is destroyed after this, with the fixture's members; callbacks that run then find
    // no log.
    void TearDown() override { probeLog = nullptr; }

    // A template that is not live, like a loaded prefab.
    PoolProbe* MakeTemplate(const std::string& specifier, int value) {
        engine::GameObject* go = world.CreateTemplateObject("Probe", nullptr);
        auto* probe = go->AddComponent<PoolProbe>();
        probe->specifier = specifier;
        probe->value = value;
        return probe;
    }

    PoolProbe* PopProbe(PoolProbe* templ, PoolManager::PoolPopInfo& info,
                        glm::vec3 pos = glm::vec3(0.0f)) {
        // Passes true, so a missing pool is made on the way. A failed pop stays null through the
        // cast, and the caller has to check for it.
        return dynamic_cast<PoolProbe*>(
            manager->Pop(templ, info, pos, glm::quat(1, 0, 0, 0), true));
    }

    // Declared before the world, so it is destroyed after it.
    std::vector<std::string> log;
    engine::World world;
    PoolManager* manager = nullptr;
};

TEST_F(PoolManagerTest, DefaultIsWrittenAtCreation) {
    EXPECT_EQ(PoolManager::Default(), manager);
}

TEST_F(PoolManagerTest, FirstPopMakesPoolRootNamedByTagAndReportsDone) {
    PoolProbe* templ = MakeTemplate("archer", 1);
    PoolManager::PoolPopInfo info;
    PoolProbe* probe = PopProbe(templ, info, {1, 2, 3});
    ASSERT_NE(probe, nullptr);
    // The pool did not exist before this pop, yet the result is done and not force: force is for a
    // pool that exists but has nothing waiting.
    EXPECT_EQ(info, PoolManager::PoolPopInfo::done);
    engine::Transform* root = manager->transform().Find("PoolProbearcher");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(probe->transform().parent(), root);
    EXPECT_TRUE(probe->gameObject().activeInHierarchy());
    EXPECT_EQ(probe->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(PoolManagerTest, EmptyPoolInstantiatesWithInstanceIdNameAndReportsForce) {
    PoolProbe* templ = MakeTemplate("base", 0);
    PoolManager::PoolPopInfo info;
    PopProbe(templ, info);
    // The first probe is still out, so nothing waits in the pool and a new object has to be made.
    PoolProbe* second = PopProbe(templ, info);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(info, PoolManager::PoolPopInfo::force);
    const std::string& name = second->gameObject().name();
    EXPECT_EQ(name, "Probe" + std::to_string(second->gameObject().GetInstanceID()));
}

TEST_F(PoolManagerTest, SameTagSharesPoolAndCopiesTheFirstTemplate) {
    PoolProbe* first = MakeTemplate("knight", 1);
    PoolProbe* second = MakeTemplate("knight", 2);
    PoolManager::PoolPopInfo info;
    PoolProbe* a = PopProbe(first, info);
    // The second template has the same tag but value 2. The pool exists by now and copies the
    // template it was made with, hence value 1 below.
    PoolProbe* b = PopProbe(second, info);
    EXPECT_EQ(info, PoolManager::PoolPopInfo::force);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(b->value, 1);
    EXPECT_EQ(a->transform().parent(), b->transform().parent());
}

TEST_F(PoolManagerTest, PushedLiveObjectBecomesTemplateInItsCurrentState) {
    auto* probe = world.CreateGameObject("Live")->AddComponent<PoolProbe>();
    probe->specifier = "live";
    // No pool has this tag yet. With permission to make one, the pushed object itself becomes the
    // template and is also the first one waiting.
    manager->Push(probe, true);
    PoolManager::Pool* pool = manager->FindPool("PoolProbelive");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Template(), &probe->gameObject());
    EXPECT_EQ(pool->WaitingCount(), 1u);

    PoolManager::PoolPopInfo info;
    PoolProbe* out = PopProbe(probe, info);
    EXPECT_EQ(out, probe);
    // The template is the live object and not a snapshot of it, so a change made after the pool
    // was created shows up in the next copy.
    probe->value = 42;
    PoolProbe* copy = PopProbe(probe, info);
    EXPECT_EQ(info, PoolManager::PoolPopInfo::force);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, probe);
    EXPECT_EQ(copy->value, 42);
    EXPECT_TRUE(copy->gameObject().activeSelf());
}

TEST_F(PoolManagerTest, SecondPushIsIgnored) {
    auto* probe = world.CreateGameObject("Live")->AddComponent<PoolProbe>();
    manager->Push(probe, true);
    log.clear();
    // Taking the object twice would leave it waiting twice and hand it to two users. The empty log
    // shows that the second push does not even move it.
    manager->Push(probe, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(probe->pushCount, 1);
    EXPECT_EQ(manager->FindPool("PoolProbebase")->WaitingCount(), 1u);
}

TEST_F(PoolManagerTest, PushAndPopRunCallbacksInOrder) {
    PoolProbe* templ = MakeTemplate("base", 0);
    PoolManager::PoolPopInfo info;
    PoolProbe* probe = PopProbe(templ, info);
    log.clear();
    manager->Push(probe, true);
    // The object is moved to the origin and told while it is still active; deactivation comes
    // last.
    EXPECT_EQ(
        log, (std::vector<std::string>{"SetPosition", "SetRotation", "Push(active)", "OnDisable"}));
    EXPECT_FALSE(probe->gameObject().activeSelf());
    EXPECT_EQ(probe->transform().position(), glm::vec3(0.0f));

    log.clear();
    PopProbe(templ, info, {4, 0, 0});
    EXPECT_EQ(info, PoolManager::PoolPopInfo::done);
    // The position is set before activation, so OnEnable already sees the new place, and Pop runs
    // on an active object.
    EXPECT_EQ(log,
              (std::vector<std::string>{"SetPosition", "SetRotation", "OnEnable", "Pop(active)"}));
}

TEST_F(PoolManagerTest, WaitingObjectsComeOutOldestFirstAndPushReparentsToRoot) {
    PoolProbe* templ = MakeTemplate("base", 0);
    PoolManager::PoolPopInfo info;
    PoolProbe* a = PopProbe(templ, info);
    PoolProbe* b = PopProbe(templ, info);
    engine::Transform* root = a->transform().parent();
    engine::GameObject* elsewhere = world.CreateGameObject("Elsewhere");
    // Moved away from the pool's root while in use, to show that a push brings it back.
    b->transform().SetParent(&elsewhere->transform(), true);
    // Pushed b first and then a, the reverse of the order they were made in, so the pops below can
    // only match if the pool goes by time of return.
    manager->Push(b, true);
    manager->Push(a, true);
    EXPECT_EQ(b->transform().parent(), root);
    EXPECT_EQ(PopProbe(templ, info), b);
    EXPECT_EQ(PopProbe(templ, info), a);
    EXPECT_EQ(a->transform().parent(), root);
}

TEST_F(PoolManagerTest, WithoutPoolAndWithoutPermissionNothingIsPooled) {
    auto* probe = world.CreateGameObject("Live")->AddComponent<PoolProbe>();
    engine::GameObject* parent = world.CreateGameObject("Parent");
    probe->transform().SetParent(&parent->transform(), true);
    PoolManager::PoolPopInfo info;
    // The last argument refuses to make a pool. None exists for this tag, so the pop gives null
    // and reports failure.
    EXPECT_EQ(manager->Pop(probe, info, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), false), nullptr);
    EXPECT_EQ(info, PoolManager::PoolPopInfo::failure);
    log.clear();
    manager->Push(probe, false);
    // Deactivated first, then told; it keeps its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "Push(inactive)"}));
    EXPECT_EQ(probe->transform().parent(), &parent->transform());
    EXPECT_EQ(manager->FindPool("PoolProbebase"), nullptr);
}

TEST_F(PoolManagerTest, AddPoolRefusesNothingADuplicateAndAnEmptyTag) {
    PoolProbe* templ = MakeTemplate("x", 0);
    EXPECT_TRUE(manager->AddPool(templ));
    EXPECT_FALSE(manager->AddPool(templ));
    EXPECT_FALSE(manager->AddPool(static_cast<PoolManager::IPoolObject*>(nullptr)));

    // Implements the interface without being a component, and its tag stays empty. The scene
    // object is borrowed from the world.
    class NoTag final : public PoolManager::IPoolObject {
    public:
        explicit NoTag(engine::GameObject& go) : go_(go) {}
        const std::string& PoolTag() const override { return tag_; }
        void SetPosition(const glm::vec3&) override {}
        void SetRotation(const glm::quat&) override {}
        void Push() override { ++pushes; }
        void Pop() override {}
        engine::GameObject& SceneObject() override { return go_; }
        engine::Transform& Transform() override { return go_.transform(); }
        int pushes = 0;

    private:
        engine::GameObject& go_;
        std::string tag_;
    } noTag(*world.CreateGameObject("NoTag"));
    EXPECT_FALSE(manager->AddPool(&noTag));
    PoolManager::PoolPopInfo info;
    // Permission to make a pool does not help here, since an empty tag cannot name one.
    EXPECT_EQ(manager->Pop(&noTag, info, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true), nullptr);
    EXPECT_EQ(info, PoolManager::PoolPopInfo::failure);
    // With no pool to go to, the object is still told once and switched off.
    manager->Push(&noTag, true);
    EXPECT_EQ(noTag.pushes, 1);
    EXPECT_FALSE(noTag.SceneObject().activeSelf());
}

TEST_F(PoolManagerTest, ReservedObjectsAreMadeAtOnceAndLaterPopsNeverInstantiate) {
    PoolProbe* templ = MakeTemplate("shot", 3);
    manager->Reserve(templ, 3);
    PoolManager::Pool* pool = manager->FindPool("PoolProbeshot");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->MadeCount(), 3u);
    EXPECT_EQ(pool->WaitingCount(), 3u);
    // The three waiting objects are copies; the template was not pushed into its own pool.
    EXPECT_EQ(templ->pushCount, 0);

    // Reservations add up over users; giving some back and taking less makes nothing new.
    manager->Reserve(templ, 2);
    EXPECT_EQ(pool->MadeCount(), 5u);
    manager->Unreserve(templ, 2);
    // Reserved goes 5 - 2 = 3, then 3 + 1 = 4. Five objects exist already, which covers it, so
    // none is made.
    manager->Reserve(templ, 1);
    EXPECT_EQ(pool->MadeCount(), 5u);
    EXPECT_EQ(pool->Reserved(), 4u);
    // Giving back more than is reserved stops at 0. The count must not go below that, and the
    // objects already made stay.
    manager->Unreserve(templ, 99);
    EXPECT_EQ(pool->Reserved(), 0u);

    std::vector<PoolProbe*> out;
    PoolManager::PoolPopInfo info;
    // Each of the five pops takes a waiting object and reports done. Lowering the reservation to 0
    // did not take any of them away.
    for (int i = 0; i < 5; ++i) {
        PoolProbe* probe = PopProbe(templ, info);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(info, PoolManager::PoolPopInfo::done) << "pop " << i;
        EXPECT_TRUE(probe->gameObject().activeSelf());
        EXPECT_EQ(probe->value, 3);
        EXPECT_EQ(probe->pushCount, 1) << "went in once when made";
        out.push_back(probe);
    }
    // All five are out, so the sixth is made on demand, and MadeCount counts it too.
    EXPECT_EQ(PopProbe(templ, info)->value, 3);
    EXPECT_EQ(info, PoolManager::PoolPopInfo::force);
    EXPECT_EQ(pool->MadeCount(), 6u);

    // A null template and a count of 0 are both accepted and change nothing.
    manager->Reserve(nullptr, 4);
    manager->Reserve(templ, 0);
    EXPECT_EQ(pool->MadeCount(), 6u);
}

TEST_F(PoolManagerTest, AnObjectMadeForAReservationMayReserveInAnotherPool) {
    PoolProbe* burst = MakeTemplate("burst", 1);
    PoolProbe* shot = MakeTemplate("arrow", 2);
    shot->gameObject().AddComponent<ReservesWhenMade>();
    // Set only after the component was added to the template, so that adding it cannot reserve
    // anything; just the copies count.
    nestedTemplate = burst;
    manager->Reserve(shot, 4);
    nestedTemplate = nullptr;
    ASSERT_NE(manager->FindPool("PoolProbearrow"), nullptr);
    ASSERT_NE(manager->FindPool("PoolProbeburst"), nullptr);
    // Four arrows are made and each reserves one burst, so both pools must end with 4 waiting. The
    // outer reservation has to survive another pool being created in the middle of it.
    EXPECT_EQ(manager->FindPool("PoolProbearrow")->WaitingCount(), 4u);
    EXPECT_EQ(manager->FindPool("PoolProbeburst")->WaitingCount(), 4u);
    PoolManager::PoolPopInfo info;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PopProbe(burst, info)->value, 1);
        EXPECT_EQ(info, PoolManager::PoolPopInfo::done);
    }
}

}  // namespace
