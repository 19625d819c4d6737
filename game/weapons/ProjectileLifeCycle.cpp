/*
 * Limits how long a projectile stays out: enabling sets a deadline, and the first late update that
 * reaches it hands the projectile to the default pool, or deactivates and resets it directly when
 * there is no such pool.
 */
#include "game/weapons/ProjectileLifeCycle.h"

#include "engine/core/World.h"
#include "game/core/PoolManager.h"
#include "game/weapons/Projectile.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileLifeCycle)

void ProjectileLifeCycle::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, timeToPush);
}

void ProjectileLifeCycle::Awake() {
    projectile = GetComponent<::Projectile>();
}

void ProjectileLifeCycle::OnEnable() {
    nextPush = world().time().time + timeToPush;
}

void ProjectileLifeCycle::LateUpdate() {
    if (world().time().time < nextPush || !projectile)
        return;
    if (PoolManager* pool = PoolManager::Default()) {
        pool->Push(projectile.Get(), true);
    } else {
        gameObject().SetActive(false);
        projectile->Push();
    }
}
