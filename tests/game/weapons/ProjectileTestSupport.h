#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Health.h"
#include "game/flow/FlowTestSupport.h"
#include "game/core/PoolManager.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ProjectileDetector.h"
#include "game/weapons/ProjectileMover.h"

namespace projectile_test {

// Something to shoot at: an object with Health and a box collider, static or (with a mass) a
// free body without gravity.
struct Target {
    engine::GameObject* object = nullptr;
    Health* health = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Collider* collider = nullptr;
};

// A world with the game's layers, a pool and a level manager; ticked one physics step at a time.
class ProjectileTest : public flow_test::FlowTest {
protected:
    ProjectileTest() {
        world().GetSystem<engine::PhysicsWorld>().LoadLayers("layers.json");
        pools = Create<PoolManager>("Pools");
    }

    int Layer(const char* name) { return world().layers().NameToLayer(name); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world().Tick(world().time().fixedDeltaTime);
    }

    Target MakeTarget(const glm::vec3& position, TeamEnum team, float hp, float mass = 0.0f,
                      const glm::vec3& size = glm::vec3(1.0f), const char* layer = "Fighters") {
        Target t;
        t.object = world().CreateGameObject("Target");
        t.object->SetActive(false);
        t.object->SetLayer(Layer(layer));
        t.object->transform().SetPosition(position);
        if (hp > 0.0f) {
            t.health = t.object->AddComponent<Health>();
            t.health->maxHealth = hp;
            t.health->team = team;
        }
        if (mass > 0.0f) {
            t.body = t.object->AddComponent<engine::Rigidbody>();
            t.body->SetMass(mass);
            t.body->SetUseGravity(false);
        }
        auto* box = t.object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        t.collider = box;
        t.object->SetActive(true);
        return t;
    }

    // A template (never live) of projectile kind K with a sphere body (gravity off unless
    // `gravity`), mover M and, unless D is void, detector D.
    template <class K, class M = ProjectileMover, class D = void>
    K* Template(const std::string& specifier, bool gravity = false,
                const std::type_identity_t<std::function<void(K&, M&, D*)>>& setup = {}) {
        engine::GameObject* go = world().CreateTemplateObject("Shot_" + specifier, nullptr);
        go->SetLayer(Layer("Projectiles"));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(0.2f);
        body->SetUseGravity(gravity);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        K* kind = go->AddComponent<K>();
        M* mover = go->AddComponent<M>();
        D* detector = nullptr;
        if constexpr (!std::is_void_v<D>)
            detector = go->AddComponent<D>();
        kind->specifier = specifier;
        kind->rig = body;
        kind->mover = mover;
        mover->rig = body;
        if (setup)
            setup(*kind, *mover, detector);
        return kind;
    }

    Projectile* PrefabTemplate(const std::string& path) {
        return world().assets().LoadPrefab(path).GetComponent<Projectile>();
    }

    // Pops and arms a projectile as the weapon does.
    Projectile* Launch(Projectile* shotTemplate, const glm::vec3& from, const glm::vec3& to,
                       float speed, TeamEnum team = TeamEnum::team0, float damage = 40.0f) {
        const glm::vec3 dir = glm::normalize(to - from);
        auto* shot = dynamic_cast<Projectile*>(
            pools->Pop(shotTemplate, from, engine::LookRotation(dir), true));
        shot->SetData(nullptr, team, damage);
        shot->SetSpeed(speed, dir);
        shot->SetTarget(to);
        return shot;
    }

    PoolManager* pools = nullptr;
};

}  // namespace projectile_test
