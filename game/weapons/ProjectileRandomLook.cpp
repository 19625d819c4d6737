/*
 * Spins the body at each enabling by scaling a random vector from inside the unit sphere, so the
 * rate varies as well as the axis.
 */
#include "game/weapons/ProjectileRandomLook.h"

#include "engine/core/World.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileRandomLook)

void ProjectileRandomLook::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, angular);
}

void ProjectileRandomLook::Awake() {
    rig = GetComponent<engine::Rigidbody>();
}

void ProjectileRandomLook::OnEnable() {
    if (rig)
        rig->SetAngularVelocity(world().random().insideUnitSphere() * angular);
}
