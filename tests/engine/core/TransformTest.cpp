#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/math/MathUtil.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Transform;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_GT(std::abs(glm::dot(a, b)), 1.0f - 1e-6f);
}

// A world pose set from outside is read back exactly, the local values agree with it through
// the parent chain, and children follow, for a uniformly scaled chain (the short path) and for
// one with a non-uniform scale above (the path through the whole chain).
TEST(TransformTest, WorldPoseSetDirectlyIsKeptAndTheLocalPoseMatchesIt) {
    struct Case {
        const char* name;
        glm::vec3 grandparentScale;
        glm::vec3 parentScale;
    };
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, {1, 1, 1}},
        {"uniform", {2, 2, 2}, {0.5f, 0.5f, 0.5f}},
        {"non-uniform above", {1, 2, 1}, {1, 1, 1}},
        {"zero scale above", {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<engine::World> world = MakeWorld();
        GameObject* grandparent = world->CreateGameObject("Grandparent");
        GameObject* parent = world->CreateGameObject("Parent");
        GameObject* body = world->CreateGameObject("Body");
        GameObject* mesh = world->CreateGameObject("Mesh");
        parent->transform().SetParent(&grandparent->transform(), false);
        body->transform().SetParent(&parent->transform(), false);
        mesh->transform().SetParent(&body->transform(), false);
        grandparent->transform().SetLocalPosition({3, 1, -2});
        grandparent->transform().SetLocalRotation(engine::Euler(0, 40, 0));
        grandparent->transform().SetLocalScale(c.grandparentScale);
        parent->transform().SetLocalPosition({0.5f, 0, 1});
        parent->transform().SetLocalRotation(engine::Euler(10, 0, 25));
        parent->transform().SetLocalScale(c.parentScale);
        mesh->transform().SetLocalPosition({0, 0.2f, 0});

        Transform& t = body->transform();
        const std::uint64_t before = mesh->transform().worldVersion();
        const glm::vec3 position(1.25f, 2.5f, -0.75f);
        const glm::quat rotation = engine::Euler(30, -60, 15);
        t.SetWorldPose(position, rotation);

        EXPECT_EQ(t.position(), position);
        EXPECT_EQ(t.rotation(), rotation);
        EXPECT_NE(mesh->transform().worldVersion(), before);
        if (c.grandparentScale.x == 0.0f)
            continue;  // a zero scale above has no local pose giving this world pose
        ExpectVec(parent->transform().TransformPoint(t.localPosition()), position, 1e-4f);
        ExpectSameRotation(parent->transform().rotation() * t.localRotation(), rotation);
        // The child is placed from the new pose: its world values are worked out again.
        ExpectVec(mesh->transform().position(), t.TransformPoint({0, 0.2f, 0}));
        ExpectSameRotation(mesh->transform().rotation(), rotation);

        // Moving the parent afterwards carries the body along by its local pose.
        const glm::vec3 local = t.localPosition();
        parent->transform().SetLocalPosition({0.5f, 3, 1});
        ExpectVec(t.localPosition(), local);
        ExpectVec(t.position(), parent->transform().TransformPoint(local), 1e-4f);
    }
}

// Moves keep the world scales cached, and a scale change anywhere above still reaches them.
TEST(TransformTest, WorldScaleFollowsScaleChangesAboveAfterMoves) {
    std::unique_ptr<engine::World> world = MakeWorld();
    GameObject* root = world->CreateGameObject("Root");
    GameObject* child = world->CreateGameObject("Child");
    child->transform().SetParent(&root->transform(), false);
    child->transform().SetLocalScale({2, 2, 2});
    ExpectVec(child->transform().lossyScale(), {2, 2, 2});
    root->transform().SetLocalPosition({1, 2, 3});
    child->transform().SetWorldPose({0, 1, 0}, glm::quat(1, 0, 0, 0));
    ExpectVec(child->transform().lossyScale(), {2, 2, 2});
    root->transform().SetLocalScale({1, 3, 1});
    ExpectVec(child->transform().lossyScale(), {2, 6, 2});
    // Now the chain is not uniform: the world pose set still comes back through the local one.
    child->transform().SetWorldPose({4, 1, 0}, engine::Euler(0, 90, 0));
    ExpectVec(root->transform().TransformPoint(child->transform().localPosition()), {4, 1, 0});
}

// Moves skip the parts of the tree nobody read since the last move; whatever is read in between,
// at any depth and in any order, every world value agrees with the uncached matrix, and a world
// version read before a move above differs after it.
TEST(TransformTest, WorldValuesAndVersionsFollowMovesWhateverWasReadInBetween) {
    std::unique_ptr<engine::World> world = MakeWorld();
    const char* names[] = {"Root", "Hips", "Mesh", "Spine", "Head", "Hat"};
    const int parents[] = {-1, 0, 1, 0, 3, 4};
    std::vector<Transform*> t;
    for (int i = 0; i < 6; ++i) {
        t.push_back(&world->CreateGameObject(names[i])->transform());
        if (parents[i] >= 0)
            t[i]->SetParent(t[parents[i]], false);
        t[i]->SetLocalPosition({0.1f * i, 0.3f, -0.2f * i});
    }
    std::vector<std::uint64_t> seen(t.size(), 0);
    std::vector<bool> movedSinceSeen(t.size(), false);
    auto movedBelow = [&](int moved) {
        for (std::size_t k = 0; k < t.size(); ++k)
            if (t[k]->IsChildOf(*t[moved]))
                movedSinceSeen[k] = true;
    };
    std::uint32_t state = 12345;
    auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    };
    // Mostly moves and version reads, so that moves often meet a subtree left unread.
    const int ops[] = {0, 0, 1, 1, 2, 3, 4, 4, 4, 5};
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const int i = next(6);
        const float f = 0.01f * static_cast<float>(step % 200);
        switch (ops[next(10)]) {
            case 0:
                t[i]->SetLocalPosition({f, 1.0f - f, 0.5f});
                movedBelow(i);
                break;
            case 1:
                t[i]->SetWorldPose({f, 0.5f, -f}, engine::Euler(10.0f * i, f * 30.0f, 5.0f));
                movedBelow(i);
                break;
            case 2:
                if (i == 2 || i == 5) {
                    t[i]->SetLocalScale({1.0f + f, 1.0f, 1.0f});
                    movedBelow(i);
                }
                break;
            case 3:
                // Reparent a leaf between two branches, keeping its world pose.
                t[5]->SetParent(t[5]->parent() == t[4] ? t[2] : t[4]);
                movedBelow(5);
                break;
            case 4: {
                const std::uint64_t v = t[i]->worldVersion();
                if (movedSinceSeen[i]) {
                    EXPECT_NE(v, seen[i]) << names[i];
                }
                seen[i] = v;
                movedSinceSeen[i] = false;
                break;
            }
            default: {
                const glm::mat4 m = t[i]->localToWorldMatrix();
                ExpectVec(t[i]->position(), glm::vec3(m[3]), 1e-4f);
                glm::quat rotation = t[i]->localRotation();
                for (const Transform* p = t[i]->parent(); p != nullptr; p = p->parent())
                    rotation = p->localRotation() * rotation;
                ExpectSameRotation(t[i]->rotation(), rotation);
                glm::vec3 scale = t[i]->localScale();
                for (const Transform* p = t[i]->parent(); p != nullptr; p = p->parent())
                    scale *= p->localScale();
                ExpectVec(t[i]->lossyScale(), scale);
                break;
            }
        }
    }
}

}  // namespace
}  // namespace core_test
