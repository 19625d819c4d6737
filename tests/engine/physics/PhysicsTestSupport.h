/*
 * Gives each physics test a world of its own and short ways to fill it. A test makes boxes through
 * the fixture, steps the world, and then reads poses or the lists a ContactRecorder has gathered
 * from its callbacks. `physics` is the system inside that same world, for tests that need to ask
 * it directly.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// Records the contact reports its object receives.
class ContactRecorder : public Component {
    RAGMERGE_TYPE(ContactRecorder)
public:
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
    // Counts reports, so a collider left and touched again counts twice.
    int CollisionsWith(const Collider* other) const {
        int n = 0;
        for (const Collision& c : collisions) n += c.collider == other ? 1 : 0;
        return n;
    }

    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
};

// A world with the game's layer table, stepped one fixed step per tick.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture()
        : world(WorldSettings{RAGMERGE_CONTENT_DIR}), physics(world.GetSystem<PhysicsWorld>()) {}

    int Layer(const char* name) { return world.layers().NameToLayer(name); }

    GameObject* StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                          const char* layer = "Default") {
        GameObject* go = world.CreateGameObject(name);
        go->SetLayer(Layer(layer));
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // The top face is at y 0, so a unit box at rest has its centre at 0.5.
    GameObject* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground"); }
    // `position` is a world position even under a parent. The body is returned, not the object.
    Rigidbody* DynamicBox(const std::string& name, glm::vec3 position,
                          glm::vec3 size = glm::vec3(1), const char* layer = "Default",
                          Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->SetLayer(Layer(layer));
        go->transform().SetPosition(position);
        auto* rb = go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>()->SetSize(size);
        return rb;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Tick(world.time().fixedDeltaTime);
    }
    static bool Finite(glm::vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    // Declared before `physics`, whose initialiser takes the system from it.
    World world;
    PhysicsWorld& physics;
};

}  // namespace engine::testing
