// Bodies and shapes made again without new memory: shapes shared by size, a body's memory kept
// while its object is switched off, Bullet's blocks reused.
#include <gtest/gtest.h>

#include "engine/physics/BulletBlocks.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

class PhysicsMemoryTest : public PhysicsFixture {
protected:
    // The Bullet body behind a component, or null.
    btRigidBody* BulletBody(const Rigidbody& rb) {
        physics.Flush();
        auto& objects = physics.bulletWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getUserPointer() == &rb)
                return btRigidBody::upcast(objects[i]);
        return nullptr;
    }
};

TEST_F(PhysicsMemoryTest, CollidersOfOneSizeShareTheirShape) {
    Rigidbody* a = DynamicBox("A", {0, 5, 0}, glm::vec3(1, 2, 1));
    Rigidbody* b = DynamicBox("B", {3, 5, 0}, glm::vec3(1, 2, 1));
    Rigidbody* c = DynamicBox("C", {6, 5, 0}, glm::vec3(1, 3, 1));
    // Half the size at twice the scale is the same shape.
    Rigidbody* d = DynamicBox("D", {9, 5, 0}, glm::vec3(0.5f, 1, 0.5f));
    d->transform().SetLocalScale(glm::vec3(2.0f));
    ASSERT_NE(BulletBody(*a), nullptr);
    const btCollisionShape* shape = BulletBody(*a)->getCollisionShape();
    EXPECT_EQ(BulletBody(*b)->getCollisionShape(), shape);
    EXPECT_NE(BulletBody(*c)->getCollisionShape(), shape);
    EXPECT_EQ(BulletBody(*d)->getCollisionShape(), shape);
    // A shape left by every collider stays for the next one of its size.
    world.DestroyImmediate(&a->gameObject());
    world.DestroyImmediate(&b->gameObject());
    world.DestroyImmediate(&d->gameObject());
    Rigidbody* e = DynamicBox("E", {0, 5, 0}, glm::vec3(1, 2, 1));
    EXPECT_EQ(BulletBody(*e)->getCollisionShape(), shape);
}

TEST_F(PhysicsMemoryTest, ABodySwitchedOffAndOnAgainIsMadeFreshInItsOwnMemory) {
    Ground();
    Rigidbody* rb = DynamicBox("Box", {0, 3, 0});
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    const btRigidBody* before = BulletBody(*rb);
    ASSERT_NE(before, nullptr);
    ASSERT_LT(rb->velocity().y, -0.5f) << "falling";
    rb->gameObject().SetActive(false);
    world.Tick(0.02f);
    EXPECT_EQ(BulletBody(*rb), nullptr) << "out of the world while off";
    rb->transform().SetPosition({0, 3, 0});
    rb->gameObject().SetActive(true);
    const btRigidBody* after = BulletBody(*rb);
    EXPECT_EQ(after, before) << "the same memory";
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f)) << "nothing kept from before";
    EXPECT_FLOAT_EQ(rb->position().y, 3.0f);
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    EXPECT_LT(rb->velocity().y, -0.5f) << "falls again";
}

TEST_F(PhysicsMemoryTest, BulletsBlocksAreReusedWhenBodiesComeBack) {
    if (!bullet_blocks::Installed())
        GTEST_SKIP() << "Bullet's own allocator in this build (sanitizer)";
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 20; ++i) bodies.push_back(DynamicBox("Box", {i * 2.0f, 1, 0}));
    world.Tick(0.02f);
    auto cycle = [&] {
        for (Rigidbody* rb : bodies) rb->gameObject().SetActive(false);
        world.Tick(0.02f);
        for (Rigidbody* rb : bodies) rb->gameObject().SetActive(true);
        world.Tick(0.02f);
    };
    cycle();  // the lists Bullet keeps grow to their size here
    const bullet_blocks::Stats warm = bullet_blocks::GetStats();
    cycle();
    const bullet_blocks::Stats after = bullet_blocks::GetStats();
    EXPECT_GT(after.requests, warm.requests) << "Bullet made proxies and tree nodes again";
    EXPECT_EQ(after.fromHeap, warm.fromHeap) << "all of them from blocks given back before";
}

}  // namespace
}  // namespace engine::testing
