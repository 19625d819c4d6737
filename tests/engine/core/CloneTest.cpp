/*
 * Checks what copying an object tree does to the references, values and wake state in it, for
 * prefab templates and for live objects. The tests share prefabs/linked.json, whose objects and
 * components point at one another, so a reference still leading into the source tree shows up.
 * References inside the copied tree must be redirected to the copy, while references out of it and
 * to assets stay as they are. ExpectLinkedTree compares a whole tree with the file's values; tests
 * that change the source first compare field by field.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/AssetDatabase.h"
#include "engine/math/MathUtil.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Transform;

// Finds a descendant by its slash path below `root`. A missing path throws, so the test fails with
// the path in its message instead of crashing on a null pointer.
Transform& At(GameObject& root, const char* path) {
    Transform* t = root.transform().Find(path);
    if (t == nullptr)
        throw std::runtime_error(std::string("no ") + path);
    return *t;
}

// The object at `path` must carry a CoreLinks, as the result of GetComponent is dereferenced
// directly.
CoreLinks& LinksAt(GameObject& root, const char* path) {
    return *At(root, path).gameObject().GetComponent<CoreLinks>();
}

// Directions come out of floating-point rotations, so each axis is compared with a tolerance of
// 1e-5 instead of exactly.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Every reference of a linked.json tree points inside `root`, and it carries the file's values.
void ExpectLinkedTree(GameObject& root, CoreData* shared) {
    CoreLinks& links = *root.GetComponent<CoreLinks>();
    Transform& body = At(root, "Body");
    Transform& hand = At(root, "Body/Hand");
    CoreLinks& bodyLinks = LinksAt(root, "Body");

    EXPECT_EQ(links.target.Get(), &hand.gameObject());
    EXPECT_EQ(links.peer.Get(), &bodyLinks);
    // The two components point at each other, so whichever is copied first refers to one that has
    // no copy yet.
    EXPECT_EQ(bodyLinks.peer.Get(), &links);
    EXPECT_EQ(bodyLinks.target.Get(), &hand.gameObject());
    // ASSERT, because the next lines index the list. It leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(links.records.size(), 2u);
    EXPECT_EQ(links.records[0].where.Get(), &hand);
    EXPECT_EQ(links.records[1].where.Get(), &root.transform());
    EXPECT_EQ(links.data.Get(), shared);

    EXPECT_EQ(links.count, 3);
    EXPECT_EQ(links.mode, CoreMode::fast);
    EXPECT_EQ(links.modes, (std::vector<CoreMode>{CoreMode::frozen, CoreMode::fast}));
    EXPECT_EQ(links.records[0].mode, CoreMode::frozen);
    EXPECT_EQ(links.records[0].weight, 2);
    EXPECT_EQ(links.records[1].name, "self");
    // One bit per layer: 16 + 32 = 48 stands for layers 4 and 5.
    EXPECT_EQ(links.mask.value, (1u << 4) | (1u << 5));
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 4);
    ExpectVec(body.localPosition(), {0, 1, 0});
    ExpectVec(body.localScale(), {2, 2, 2});
    // Rotation is checked through a direction: unrotated forward is (0, 0, 1), and a quarter turn
    // about y takes it to (1, 0, 0).
    ExpectVec(body.forward(), {1, 0, 0});
}

TEST(Clone, PrefabInstancesReferenceInsideThemselvesAndShareAssets) {
    auto world = MakeWorld();
    GameObject& prefab = world->assets().LoadPrefab("prefabs/linked.json");
    CoreData* shared = world->assets().LoadAs<CoreData>("data/shared.json");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->value, 42);

    // Both instances exist before either is checked, so a copy that wrote into the template or
    // into the other instance would show in one of the three comparisons.
    GameObject* a = world->Instantiate(prefab);
    GameObject* b = world->Instantiate(prefab);
    ASSERT_NE(a, b);
    {
        // Failures inside the helper look the same for all three trees; the trace says which one
        // was being checked.
        SCOPED_TRACE("first instance");
        ExpectLinkedTree(*a, shared);
    }
    {
        SCOPED_TRACE("second instance");
        ExpectLinkedTree(*b, shared);
    }
    {
        SCOPED_TRACE("the template itself");
        ExpectLinkedTree(prefab, shared);
    }
    EXPECT_TRUE(a->GetComponent<CoreLinks>()->awoken());
    // Instantiating wakes the copy alone. The template stays asleep, inactive and out of the root
    // objects.
    EXPECT_FALSE(prefab.GetComponent<CoreLinks>()->awoken());
    EXPECT_FALSE(prefab.activeInHierarchy());
    EXPECT_EQ(world->RootObjects(), (std::vector<GameObject*>{a, b}));
}

TEST(Clone, CloningALiveObjectCopiesItsCurrentState) {
    auto world = MakeWorld();
    GameObject& source = *world->Instantiate(world->assets().LoadPrefab("prefabs/linked.json"));
    CoreLinks& outsider = *world->CreateGameObject("Outsider")->AddComponent<CoreLinks>();

    CoreLinks& links = *source.GetComponent<CoreLinks>();
    // From here on the source moves away from the file's values, for example count from 3 to 11
    // and layer from 4 to 9, so a copy taken from the prefab instead of the live object would
    // fail.
    links.count = 11;
    links.mode = CoreMode::frozen;
    links.modes = {CoreMode::slow};
    links.text = "changed";
    links.offset = {1, 2, 3};
    links.target = &At(source, "Body").gameObject();
    links.peer = &outsider;  // outside the copied tree: stays as it is
    links.records[0].weight = 20;
    // A third record, beyond the two in the file. Its reference to Body must be redirected like
    // those that were loaded.
    links.records.push_back({"new", &At(source, "Body"), 5, CoreMode::fast});
    LinksAt(source, "Body").SetEnabled(false);
    At(source, "Body").SetLocalPosition({3, 4, 5});
    At(source, "Body").SetLocalRotation(engine::Euler(0, 0, 90));
    At(source, "Body/Hand").gameObject().SetActive(false);
    At(source, "Body/Hand").gameObject().AddComponent<CorePlain>()->value = 5;
    // A child the prefab does not have, to show that the copy follows the live structure too.
    world->CreateGameObject("Extra", &source.transform())->AddComponent<CorePlain>()->value = 6;
    source.SetTag("Enemy");
    source.SetLayer(9);
    source.transform().SetLocalPosition({7, 0, 0});

    GameObject& copy = *world->Instantiate(source);
    CoreLinks& copied = *copy.GetComponent<CoreLinks>();
    EXPECT_EQ(copied.count, 11);
    EXPECT_EQ(copied.mode, CoreMode::frozen);
    EXPECT_EQ(copied.modes, (std::vector<CoreMode>{CoreMode::slow}));
    EXPECT_EQ(copied.text, "changed");
    ExpectVec(copied.offset, {1, 2, 3});
    EXPECT_EQ(copied.target.Get(), &At(copy, "Body").gameObject());
    EXPECT_EQ(copied.peer.Get(), &outsider);
    ASSERT_EQ(copied.records.size(), 3u);
    EXPECT_EQ(copied.records[0].weight, 20);
    EXPECT_EQ(copied.records[0].where.Get(), &At(copy, "Body/Hand"));
    EXPECT_EQ(copied.records[2].where.Get(), &At(copy, "Body"));
    EXPECT_EQ(copied.records[2].mode, CoreMode::fast);
    EXPECT_EQ(copied.data.Get(), links.data.Get());

    CoreLinks& copiedBody = LinksAt(copy, "Body");
    EXPECT_FALSE(copiedBody.enabled());
    EXPECT_TRUE(copiedBody.awoken());  // disabled components still wake
    EXPECT_FALSE(copiedBody.isActiveAndEnabled());
    EXPECT_EQ(copiedBody.peer.Get(), &copied);
    ExpectVec(At(copy, "Body").localPosition(), {3, 4, 5});
    // Euler(0, 0, 90) turns up from (0, 1, 0) to (-1, 0, 0).
    ExpectVec(At(copy, "Body").up(), {-1, 0, 0});
    ExpectVec(copy.transform().localPosition(), {7, 0, 0});
    EXPECT_FALSE(At(copy, "Body/Hand").gameObject().activeSelf());
    ASSERT_NE(At(copy, "Body/Hand").gameObject().GetComponent<CorePlain>(), nullptr);
    EXPECT_EQ(At(copy, "Body/Hand").gameObject().GetComponent<CorePlain>()->value, 5);
    // Hand was inactive when copied, and that keeps its component asleep, unlike the disabled one
    // on the active Body.
    EXPECT_FALSE(At(copy, "Body/Hand").gameObject().GetComponent<CorePlain>()->awoken());
    EXPECT_EQ(At(copy, "Extra").gameObject().GetComponent<CorePlain>()->value, 6);
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 9);
    EXPECT_NE(&copy, &source);
    EXPECT_EQ(links.target.Get(), &At(source, "Body").gameObject());  // the source is untouched
}

// The copy of an inactive object wakes on its first activation, with its references already
// leading into the copy.
TEST(Clone, InactiveLiveObjectCopiesAsleep) {
    auto world = MakeWorld();
    GameObject& source = *world->Instantiate(world->assets().LoadPrefab("prefabs/linked.json"));
    source.SetActive(false);
    GameObject& copy = *world->Instantiate(source);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.GetComponent<CoreLinks>()->awoken());
    copy.SetActive(true);
    EXPECT_TRUE(copy.GetComponent<CoreLinks>()->awoken());
    EXPECT_EQ(copy.GetComponent<CoreLinks>()->peer.Get(), &LinksAt(copy, "Body"));
}

TEST(Clone, InstantiatingAComponentCopiesItsObjectAndAnswersTheCopy) {
    auto world = MakeWorld();
    GameObject& prefab = world->assets().LoadPrefab("prefabs/linked.json");
    CoreLinks& bodyLinks = LinksAt(prefab, "Body");
    // Copies the object the component sits on with its children, here Body and Hand, and answers
    // the matching component of the copy. The parent is not copied, so the new Body is a root.
    CoreLinks* copy = world->Instantiate(bodyLinks);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &bodyLinks);
    EXPECT_EQ(copy->gameObject().name(), "Body");
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->target.Get(), &copy->transform().Find("Hand")->gameObject());
    // The root lies outside what was copied, so the reference still names the template's.
    EXPECT_EQ(copy->peer.Get(), prefab.GetComponent<CoreLinks>());
}

TEST(Clone, InstantiateAtPoseUnderParentPlacesTheRootInWorldSpace) {
    auto world = MakeWorld();
    GameObject* parent = world->CreateGameObject("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(engine::Euler(0, 90, 0));
    GameObject& prefab = world->assets().LoadPrefab("prefabs/linked.json");
    // The pose is meant in world space. Read as local to this turned parent, (1, 2, 3) would end
    // at (13, 2, -1) instead.
    GameObject* a =
        world->Instantiate(prefab, {1, 2, 3}, engine::Euler(0, 0, 0), &parent->transform());
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    ExpectVec(a->transform().position(), {1, 2, 3});
    ExpectVec(a->transform().forward(), {0, 0, 1});
    // Body sits at (0, 1, 0) below the root, so (1, 2, 3) becomes (1, 3, 3).
    ExpectVec(At(*a, "Body").position(), {1, 3, 3});
}

}  // namespace
}  // namespace core_test
