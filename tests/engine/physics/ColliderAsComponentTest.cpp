// Colliders are components like any other for code outside the physics: added by type, through
// the type registry, from another component's hooks or by instantiating a template, they take
// part in the simulation at once, and none of it needs Bullet's headers.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#if defined(BULLET_COLLISION_COMMON_H) || defined(BULLET_DYNAMICS_COMMON_H)
#error "the public physics headers must not need Bullet's"
#endif

namespace engine {
namespace {

// Adds its collider when it wakes, as a game component building a part would.
class SphereOnAwake final : public Behaviour {
    RAGMERGE_TYPE(SphereOnAwake)
public:
    void Awake() override { gameObject().AddComponent<SphereCollider>()->SetRadius(0.5f); }
};
RAGMERGE_REGISTER_COMPONENT(SphereOnAwake)

struct AddCase {
    const char* name;
    std::function<GameObject*(World&)> make;  // an object at the origin with a 0.5 m collider
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

GameObject* ByType(World& world) {
    GameObject* go = world.CreateGameObject("Target");
    go->AddComponent<SphereCollider>()->SetRadius(0.5f);
    return go;
}

GameObject* ByRegistry(World& world) {
    GameObject* go = world.CreateGameObject("Target");
    const TypeInfo* type = TypeRegistry::Instance().Find("SphereCollider");
    static_cast<SphereCollider*>(go->AddComponent(type->createComponent()))->SetRadius(0.5f);
    return go;
}

GameObject* FromAwake(World& world) {
    GameObject* go = world.CreateGameObject("Target");
    go->AddComponent<SphereOnAwake>();
    return go;
}

GameObject* OnInactiveThenActivated(World& world) {
    GameObject* go = world.CreateGameObject("Target");
    go->SetActive(false);
    go->AddComponent<BoxCollider>();
    go->SetActive(true);
    return go;
}

GameObject* ToABuiltBody(World& world) {
    GameObject* body = world.CreateGameObject("Body");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    world.Tick(world.time().fixedDeltaTime);  // the body exists before its collider comes
    GameObject* part = world.CreateGameObject("Target", &body->transform());
    part->AddComponent<BoxCollider>();
    return part;
}

GameObject* FromATemplate(World& world) {
    GameObject* prefab = world.CreateTemplateObject("Target", nullptr);
    prefab->AddComponent<SphereCollider>()->SetRadius(0.5f);
    return world.Instantiate(*prefab);
}

class ColliderAsComponent : public ::testing::TestWithParam<AddCase> {};

TEST_P(ColliderAsComponent, TakesPartInTheSimulationAtOnce) {
    World world;
    GameObject* target = GetParam().make(world);
    ASSERT_NE(target, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), target);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // And it leaves with the component, as any component does.
    world.DestroyImmediate(hit.collider);
    EXPECT_FALSE(Physics::Raycast(world, {0, 5, 0}, {0, -1, 0}, hit));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderAsComponent,
    ::testing::Values(AddCase{"ByType", ByType}, AddCase{"ByRegistry", ByRegistry},
                      AddCase{"FromAwake", FromAwake},
                      AddCase{"OnInactiveThenActivated", OnInactiveThenActivated},
                      AddCase{"ToABuiltBody", ToABuiltBody},
                      AddCase{"FromATemplate", FromATemplate}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
