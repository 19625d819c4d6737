/*
 * Loads valid prefabs and scenes and checks how nesting, overrides, references and wake order come
 * out. The prefab tests go through AssetDatabase, which keeps one template per file and world. The
 * scene test calls LoadScene and reads the call log through Joined(); it clears the log between
 * loading and the first Tick, so that waking and starting are checked apart.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"

namespace core_test {
namespace {

using engine::GameObject;

// Throws on a missing path, so a wrong path is reported by name.
GameObject& At(GameObject& root, const char* path) {
    engine::Transform* t = root.transform().Find(path);
    if (t == nullptr)
        throw std::runtime_error(std::string("no ") + path);
    return t->gameObject();
}

CoreLinks& LinksAt(GameObject& root, const char* path) {
    return *At(root, path).GetComponent<CoreLinks>();
}

TEST(Prefab, NestedPrefabTakesItsOverridesAndKeepsItsOwnReferences) {
    auto world = MakeWorld();
    GameObject& holder = *world->Instantiate(world->assets().LoadPrefab("prefabs/holder.json"));

    CoreLinks& left = LinksAt(holder, "LeftWeapon");
    // LeftWeapon overrides speed with 9 and its blade's count with 5; RightWeapon below shows the
    // prefab's own 1 and 2.
    EXPECT_EQ(left.speed, 9.0f);
    EXPECT_EQ(left.count, 1);
    EXPECT_EQ(left.target.Get(), &At(holder, "LeftWeapon/Blade"));
    CoreLinks& leftBlade = LinksAt(holder, "LeftWeapon/Blade");
    EXPECT_EQ(leftBlade.count, 5);
    EXPECT_EQ(leftBlade.speed, 1.5f);
    EXPECT_EQ(leftBlade.text, "sharp");
    EXPECT_EQ(At(holder, "LeftWeapon").transform().localPosition(), glm::vec3(-1, 0, 0));

    CoreLinks& right = LinksAt(holder, "RightWeapon");
    EXPECT_EQ(right.speed, 1.0f);
    EXPECT_EQ(right.target.Get(), &At(holder, "RightWeapon/Blade"));
    EXPECT_EQ(LinksAt(holder, "RightWeapon/Blade").count, 2);

    CoreLinks& own = *holder.GetComponent<CoreLinks>();
    // The holder's own references may reach into nested prefabs, here one into each weapon.
    EXPECT_EQ(own.target.Get(), &At(holder, "LeftWeapon/Blade"));
    EXPECT_EQ(own.peer.Get(), &LinksAt(holder, "RightWeapon/Blade"));
    EXPECT_TRUE(leftBlade.awoken());

    // Overrides change the nested copy, never the nested prefab itself.
    GameObject& weapon = world->assets().LoadPrefab("prefabs/weapon.json");
    EXPECT_EQ(weapon.GetComponent<CoreLinks>()->speed, 1.0f);
    EXPECT_EQ(LinksAt(weapon, "Blade").count, 2);
    EXPECT_FALSE(LinksAt(weapon, "Blade").awoken());
}

TEST(Prefab, LoadsOncePerWorld) {
    auto world = MakeWorld();
    GameObject& first = world->assets().LoadPrefab("prefabs/weapon.json");
    // Compares addresses: an equal but newly loaded template would not do.
    EXPECT_EQ(&world->assets().LoadPrefab("prefabs/weapon.json"), &first);
    EXPECT_TRUE(world->RootObjects().empty());  // templates are never part of the scene
}

TEST(Scene, ConstructsEverythingFirstThenWakesInFileOrder) {
    auto world = MakeWorld();
    std::string error;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(engine::LoadScene(*world, "scenes/order.json", error, &roots)) << error;
    // Constructors all come before the first Awake, so an Awake can rely on objects placed later
    // in the file. Awake and OnEnable then run as a pair for one component before the next one's
    // turn.
    EXPECT_EQ(Joined(),
              "ctor ctor ctor ctor A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable "
              "D.Awake D.OnEnable S.Awake S.OnEnable");
    Calls().clear();
    world->Tick(1.0f / 60.0f);
    // Start waits for the first Tick and keeps the waking order.
    EXPECT_EQ(Joined(), "A.Start B.Start C.Start D.Start S.Start");

    ASSERT_EQ(roots.size(), 5u);
    EXPECT_EQ(world->RootObjects(), roots);
    std::vector<std::string> names;
    for (GameObject* root : roots) names.push_back(root->name());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Third", "Sleeper", "Woken"}));

    CoreLinks& second = *roots[1]->GetComponent<CoreLinks>();
    // Second points back to a child of First and, below, forward to Third, so references can only
    // be resolved once later objects exist.
    EXPECT_EQ(second.target.Get(), &At(*roots[0], "Inner"));
    EXPECT_EQ(second.peer.Get(), roots[2]->GetComponent<CoreLinks>());
    EXPECT_EQ(second.peer->count, 8);

    // A placed prefab keeps its own active flag unless the scene sets one.
    EXPECT_FALSE(roots[3]->activeSelf());
    EXPECT_TRUE(roots[4]->activeSelf());
}

}  // namespace
}  // namespace core_test
