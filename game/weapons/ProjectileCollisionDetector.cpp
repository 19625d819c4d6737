/*
 * Filters contact callbacks by layer and passes the accepted ones to OnDetect as a hit record
 * built from the contact.
 */
#include "game/weapons/ProjectileCollisionDetector.h"

#include "engine/core/GameObject.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileCollisionDetector)

std::uint32_t ProjectileCollisionDetector::MaskFor(int layer) {
    // Layer 3 gives 8 + 1 = 9, and layer 35 wraps to the same value; the modulo keeps the shift
    // below 32, beyond which it would be undefined.
    return (1u << (static_cast<unsigned>(layer) % 32u)) + 1u;
}

void ProjectileCollisionDetector::OnCollisionEnter(const engine::Collision& collision) {
    // Contacts reach disabled components too.
    if (!enabled() || collision.collider == nullptr)
        return;
    const engine::GameObject* other =
        collision.gameObject ? collision.gameObject : &collision.collider->gameObject();
    if (currentTargetMask.value != MaskFor(other->layer()))
        return;
    engine::RaycastHit record{};
    record.point = collision.point;
    record.normal = collision.normal;
    OnDetect.Invoke(collision.collider, record);
}
