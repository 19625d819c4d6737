#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/combat/Health.h"

namespace fighter_test {

inline constexpr const char* kFighterPrefab = "prefabs/fighters/fighter_base.json";

// A headless world with the game's layer table, the ground and any number of fighters.
class FighterWorld {
public:
    explicit FighterWorld(bool withGround = true)
        : world(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}) {
        physics().LoadLayers("layers.json");
        if (withGround)
            world.Instantiate(world.assets().LoadPrefab("prefabs/ground.json"));
    }

    engine::PhysicsWorld& physics() { return world.GetSystem<engine::PhysicsWorld>(); }

    ActiveRagdollCharacter* Spawn(const glm::vec3& position = glm::vec3(0.0f),
                                  const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                  const std::string& prefab = kFighterPrefab) {
        engine::GameObject* go =
            world.Instantiate(world.assets().LoadPrefab(prefab), position, rotation);
        return go ? go->GetComponent<ActiveRagdollCharacter>() : nullptr;
    }

    engine::World world;
};

// Watches every body of the world frame by frame: NaN anywhere or a body beyond 50 m from the
// origin is a failure of the run, whatever else it measured.
class RunWatch {
public:
    explicit RunWatch(engine::World& world) : world_(world) {}

    // Ticks frames of 1/60 s until `seconds` of game time passed, calling `frame` after each.
    template <class F>
    void Run(float seconds, F&& frame) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            world_.Tick(1.0f / 60.0f);
            Check();
            frame();
        }
    }
    void Run(float seconds) {
        Run(seconds, [] {});
    }

    bool sawNaN() const { return sawNaN_; }
    float farthest() const { return farthest_; }

private:
    void Check() {
        std::vector<engine::Rigidbody*> bodies;
        for (engine::GameObject* root : world_.RootObjects())
            root->GetComponentsInChildren<engine::Rigidbody>(bodies, false);
        for (engine::Rigidbody* body : bodies) {
            const glm::vec3 p = body->transform().position();
            const glm::vec3 v = body->velocity();
            if (!std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z))
                sawNaN_ = true;
            farthest_ = std::max(farthest_, glm::length(p));
        }
    }

    engine::World& world_;
    bool sawNaN_ = false;
    float farthest_ = 0.0f;
};

// Angle in degrees between two directions projected on the ground plane.
inline float YawAngle(glm::vec3 a, glm::vec3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    if (glm::length(a) < 1e-5f || glm::length(b) < 1e-5f)
        return 180.0f;
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

inline float Horizontal(glm::vec3 v) {
    v.y = 0.0f;
    return glm::length(v);
}

}  // namespace fighter_test
