/*
 * Runs short scenarios against a world and compares the component hooks they trigger, recorded as
 * text, with an expected string. A table holds the scenarios; the parameterized test builds a new
 * world for each one, runs its action and joins the shared call log. Mark entries appear in that
 * log with a leading bar and split it into phases, so a row can tell what ran inside a call from
 * what ran later. Rows that are not about waking up clear the log after their setup. The plain
 * tests at the end check references and component lookup around immediate and deferred destruction
 * instead of hook order.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/AssetDatabase.h"

namespace core_test {

// Spawns the ticking prefab once, from its first Update.
class CoreSpawner final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreSpawner)
public:
    void Update() override {
        // The guard keeps the second tick of the spawner case from logging another "|spawn" and
        // adding another ticking object.
        if (spawned_)
            return;
        spawned_ = true;
        // Logged ahead of Instantiate, so the T.Awake and T.OnEnable that follow the mark are seen
        // to come from this call, in the middle of the frame.
        Mark("spawn");
        world().Instantiate(world().assets().LoadPrefab("prefabs/ticking.json"));
    }

private:
    bool spawned_ = false;
};
RAGMERGE_REGISTER_COMPONENT(CoreSpawner)

namespace {

using engine::GameObject;
using engine::World;

// The expected strings hold one FixedUpdate for each tick, so a longer frame that fits two steps
// would break them.
constexpr float kStep = 0.02f;  // one fixed step per frame

// The result is dereferenced unchecked, so the prefab has to load. The world keeps the object; the
// reference must not be used once the object is destroyed.
GameObject& Spawn(World& world, const char* prefab, engine::Transform* parent = nullptr) {
    return *world.Instantiate(world.assets().LoadPrefab(prefab), parent);
}

// The path starts below root and separates names with slashes, as in "Child1/Grand". It has to
// exist, since the result of Find is used without a check; inactive children such as "Sleeping"
// are found too.
GameObject& At(GameObject& root, const char* path) {
    return root.transform().Find(path)->gameObject();
}

CoreProbe& Probe(GameObject& root, const std::string& label) {
    std::vector<CoreProbe*> probes;
    // Inactive objects are included, because one case looks up A2 while its whole tree is still
    // off.
    root.GetComponentsInChildren(probes, true);
    for (CoreProbe* p : probes)
        if (p->label == label)
            return *p;
    // Throwing names the label that was not found and ends the case, where a null result would
    // crash in the caller.
    throw std::runtime_error("no probe " + label);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The expected text has to match the joined log exactly: "label.Hook" and "|mark"
// entries with single spaces between them.
struct CallOrderCase {
    const char* name;
    std::function<void(World&)> act;
    const char* expected;
};

const std::vector<CallOrderCase>& Cases() {
    // A function-local static is built on first use, so the table is ready whenever test
    // registration asks for it.
    static const std::vector<CallOrderCase> cases = {
        {"InstantiatingActiveTreeWakesPreOrderAwakeAndEnableTogether",
         [](World& w) { Spawn(w, "prefabs/tree.json"); },
         "A1.Awake A1.OnEnable A2.Awake A2.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable D.Awake "
         "D.OnEnable"},
        {"InactiveTreeWaitsUntilActivated",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree_inactive.json");
             // The expected text begins with this mark, so instantiating an inactive tree may log
             // nothing, not even Awake.
             Mark("activate");
             root.SetActive(true);
         },
         "|activate A1.Awake A1.OnEnable A2.Awake A2.OnEnable B.Awake B.OnEnable C.Awake "
         "C.OnEnable "
         "D.Awake D.OnEnable"},
        {"InactiveChildWaitsUntilItIsActivated",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree_inactive_child.json");
             Mark("activate");
             // A and D woke during Spawn; B and C sit under the sleeping child and wake here, each
             // for the first time.
             At(root, "Sleeping").SetActive(true);
         },
         "A.Awake A.OnEnable D.Awake D.OnEnable |activate B.Awake B.OnEnable C.Awake C.OnEnable"},
        {"TreeUnderInactiveParentWaitsForTheParent",
         [](World& w) {
             GameObject* parent = w.CreateGameObject("Parent");
             parent->SetActive(false);
             // The prefab's own root is active, as the first case shows, yet nothing wakes: what
             // counts is whether the ancestors are active as well.
             Spawn(w, "prefabs/tree.json", &parent->transform());
             Mark("activate");
             parent->SetActive(true);
         },
         "|activate A1.Awake A1.OnEnable A2.Awake A2.OnEnable B.Awake B.OnEnable C.Awake "
         "C.OnEnable "
         "D.Awake D.OnEnable"},
        {"DeactivatingParentDisablesSubtreeAndReactivatingEnablesWithoutAwake",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree.json");
             // Drops the ten Awake and OnEnable calls of the five probes, leaving just what the
             // toggles cause.
             Calls().clear();
             At(root, "Child1").SetActive(false);
             Mark("on");
             At(root, "Child1").SetActive(true);
         },
         "B.OnDisable C.OnDisable |on B.OnEnable C.OnEnable"},
        {"ChildInactiveItselfStaysOffThroughParentToggles",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree.json");
             Calls().clear();
             // Grand is switched off by its own flag first. Toggling Child1 afterwards reaches B
             // alone, since turning a parent back on does not override a child that is off itself.
             At(root, "Child1/Grand").SetActive(false);
             Mark("off");
             At(root, "Child1").SetActive(false);
             Mark("on");
             At(root, "Child1").SetActive(true);
         },
         "C.OnDisable |off B.OnDisable |on B.OnEnable"},
        {"ReparentingUnderInactiveObjectDisablesAndBackEnables",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree.json");
             GameObject* shelf = w.CreateGameObject("Shelf");
             shelf->SetActive(false);
             Calls().clear();
             // Child2's own flag stays on; D is disabled purely because its new parent is
             // inactive.
             At(root, "Child2").transform().SetParent(&shelf->transform());
             Mark("back");
             // Child2 is looked up under the shelf because it is no longer below root. Returning
             // brings OnEnable without a second Awake.
             shelf->transform().Find("Child2")->SetParent(&root.transform());
         },
         "D.OnDisable |back D.OnEnable"},
        {"DisabledComponentAwakesWithoutOnEnable",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/disabled.json");
             Mark("enable");
             Probe(root, "Off").SetEnabled(true);
             Mark("disable");
             Probe(root, "Off").SetEnabled(false);
             // Repeating the same value is not a change, so a single Off.OnDisable follows the
             // mark.
             Probe(root, "Off").SetEnabled(false);
         },
         "On.Awake On.OnEnable Off.Awake |enable Off.OnEnable |disable Off.OnDisable"},
        {"EnabledChangesOnInactiveObjectCallNothingUntilActivation",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree_inactive.json");
             Probe(root, "A2").SetEnabled(false);
             Probe(root, "A2").SetEnabled(true);
             // The last value wins: at activation A2 gets its Awake but no OnEnable, and the three
             // changes before it log nothing.
             Probe(root, "A2").SetEnabled(false);
             Mark("activate");
             root.SetActive(true);
         },
         "|activate A1.Awake A1.OnEnable A2.Awake B.Awake B.OnEnable C.Awake C.OnEnable D.Awake "
         "D.OnEnable"},
        {"AddComponentToActiveObjectWakesBeforeReturning",
         [](World& w) {
             // A probe added from code has no label set, which the log shows as "?". Both hooks
             // must come before "|returned", so they run inside AddComponent.
             w.CreateGameObject("X")->AddComponent<CoreProbe>();
             Mark("returned");
         },
         "?.Awake ?.OnEnable |returned"},
        {"AddComponentToInactiveObjectWaitsForActivation",
         [](World& w) {
             GameObject* go = w.CreateGameObject("X");
             go->SetActive(false);
             go->AddComponent<CoreProbe>();
             Mark("activate");
             go->SetActive(true);
         },
         "|activate ?.Awake ?.OnEnable"},
        {"DestroyImmediateDisablesThenDestroysWholeSubtree",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree.json");
             Calls().clear();
             // Two passes over the subtree: every OnDisable comes first, then every OnDestroy, so
             // no probe is destroyed while another is still enabled. All of it happens before the
             // call returns.
             w.DestroyImmediate(&root);
             Mark("returned");
         },
         "A1.OnDisable A2.OnDisable B.OnDisable C.OnDisable D.OnDisable A1.OnDestroy A2.OnDestroy "
         "B.OnDestroy C.OnDestroy D.OnDestroy |returned"},
        {"DestroyImmediateSkipsOnDisableOfDisabledComponent",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/disabled.json");
             Calls().clear();
             // Off was awake but not enabled, so it gets OnDestroy without a matching OnDisable.
             w.DestroyImmediate(&root);
         },
         "On.OnDisable On.OnDestroy Off.OnDestroy"},
        {"DestroyImmediateOfNeverActivatedPartsCallsNothingForThem",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree_inactive_child.json");
             w.DestroyImmediate(&Spawn(w, "prefabs/tree_inactive.json"));
             Calls().clear();
             // B and C never woke, so they get neither OnDisable nor OnDestroy; A and D get both.
             w.DestroyImmediate(&root);
         },
         "A.OnDisable D.OnDisable A.OnDestroy D.OnDestroy"},
        {"DestroyImmediateOfDeactivatedObjectOnlyDestroys",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/tree.json");
             // Switched off before the log is cleared, so D's OnDisable is already spent and
             // destruction adds OnDestroy alone.
             At(root, "Child2").SetActive(false);
             Calls().clear();
             w.DestroyImmediate(&At(root, "Child2"));
         },
         "D.OnDestroy"},
        {"DestroyImmediateOfComponents",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/disabled.json");
             Calls().clear();
             w.DestroyImmediate(&Probe(root, "On"));
             Mark("off");
             w.DestroyImmediate(&Probe(root, "Off"));
         },
         "On.OnDisable On.OnDestroy |off Off.OnDestroy"},
        {"DestroyActsAtTheEndOfTheFrame",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/ticking.json");
             // Uses up the first frame, so that T.Start stays out of the compared log.
             w.Tick(kStep);
             Calls().clear();
             // Destroy just schedules the removal: the object still gets its full frame, and
             // OnDisable and OnDestroy come after LateUpdate.
             w.Destroy(&root);
             Mark("destroy");
             w.Tick(kStep);
         },
         "|destroy T.FixedUpdate T.Update T.LateUpdate T.OnDisable T.OnDestroy"},
        {"StartRunsAtNextFrameStartBeforeFirstUpdates",
         [](World& w) {
             Spawn(w, "prefabs/ticking.json");
             Mark("tick");
             w.Tick(kStep);
             Mark("tick");
             w.Tick(kStep);
         },
         "T.Awake T.OnEnable |tick T.Start T.FixedUpdate T.Update T.LateUpdate |tick "
         "T.FixedUpdate T.Update T.LateUpdate"},
        {"ObjectCreatedDuringUpdateStartsNextFrame",
         [](World& w) {
             w.CreateGameObject("Spawner")->AddComponent<CoreSpawner>();
             // The new object wakes within this tick but gets no Start, Update or LateUpdate from
             // it; those begin with the next tick.
             w.Tick(kStep);
             Mark("tick");
             w.Tick(kStep);
         },
         "|spawn T.Awake T.OnEnable |tick T.Start T.FixedUpdate T.Update T.LateUpdate"},
        {"StartWaitsUntilTheComponentIsEnabled",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/ticking.json");
             Probe(root, "T").SetEnabled(false);
             Mark("tick");
             w.Tick(kStep);
             Mark("enable");
             // Enabling logs OnEnable at once, while the pending Start waits for the next tick and
             // runs ahead of FixedUpdate.
             Probe(root, "T").SetEnabled(true);
             Mark("tick");
             w.Tick(kStep);
         },
         "T.Awake T.OnEnable T.OnDisable |tick |enable T.OnEnable |tick T.Start T.FixedUpdate "
         "T.Update T.LateUpdate"},
        {"StartRunsOnceAcrossReactivation",
         [](World& w) {
             GameObject& root = Spawn(w, "prefabs/ticking.json");
             w.Tick(kStep);
             Calls().clear();
             // Off and on again between two frames gives one OnDisable and one OnEnable, with no
             // new Awake or Start.
             root.SetActive(false);
             root.SetActive(true);
             w.Tick(kStep);
         },
         "T.OnDisable T.OnEnable T.FixedUpdate T.Update T.LateUpdate"},
        {"DestroyedBeforeItsFirstFrameNeverStarts",
         [](World& w) {
             w.DestroyImmediate(&Spawn(w, "prefabs/ticking.json"));
             Mark("tick");
             w.Tick(kStep);
         },
         "T.Awake T.OnEnable T.OnDisable T.OnDestroy |tick"},
    };
    return cases;
}

class LifecycleOrder : public testing::TestWithParam<CallOrderCase> {};

TEST_P(LifecycleOrder, CallsHooksInOrder) {
    auto world = MakeWorld();
    // The log is read while the world is still alive, so nothing its destruction might log can
    // enter the comparison.
    GetParam().act(*world);
    EXPECT_EQ(Joined(), GetParam().expected);
}

// Listings and failure messages show the case by its name, not as raw bytes.
void PrintTo(const CallOrderCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleOrder, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CallOrderCase>& info) {
                             return std::string(info.param.name);
                         });

// Holds references to an object, a transform two levels down and a component, and expects all
// three to read as null before any tick runs.
TEST(Lifecycle, DestroyImmediateCutsEveryReferenceAtOnce) {
    auto world = MakeWorld();
    GameObject& root = Spawn(*world, "prefabs/tree.json");
    engine::Ref<GameObject> rootRef(&root);
    engine::Ref<engine::Transform> grandRef(&At(root, "Child1/Grand").transform());
    engine::Ref<CoreProbe> probeRef(&Probe(root, "D"));

    world->DestroyImmediate(&root);

    EXPECT_FALSE(rootRef);
    EXPECT_EQ(grandRef.Get(), nullptr);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_TRUE(world->RootObjects().empty());
    world->Tick(kStep);  // the released memory goes at the end of the frame
}

TEST(Lifecycle, DestroyKeepsReferencesUntilTheFrameEnds) {
    auto world = MakeWorld();
    GameObject& root = Spawn(*world, "prefabs/tree.json");
    engine::Ref<CoreProbe> probe(&Probe(root, "C"));
    engine::Ref<GameObject> object(&root);

    world->Destroy(&root);
    world->Destroy(&root);  // twice is harmless
    EXPECT_TRUE(probe);
    EXPECT_TRUE(object);

    world->Tick(kStep);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(object);
}

TEST(Lifecycle, DestroyedComponentIsGoneFromItsObject) {
    auto world = MakeWorld();
    GameObject& root = Spawn(*world, "prefabs/disabled.json");
    CoreProbe& on = Probe(root, "On");
    world->Destroy(&on);
    // On is still the first probe found until the frame ends; after the tick the lookup moves on
    // to Off.
    EXPECT_EQ(root.GetComponent<CoreProbe>(), &on);
    world->Tick(kStep);
    // Stops the test here if no probe is left, as the next line dereferences the result.
    ASSERT_NE(root.GetComponent<CoreProbe>(), nullptr);
    EXPECT_EQ(root.GetComponent<CoreProbe>()->label, "Off");
}

}  // namespace
}  // namespace core_test
