/*
 * Keeps the configured layer mask apart from the one in force, so a change made during flight is
 * undone at the next enabling.
 */
#include "game/weapons/ProjectileDetector.h"

#include <cstdint>

RAGMERGE_REGISTER_COMPONENT(ProjectileDetector)

void ProjectileDetector::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, targetMask);
}

void ProjectileDetector::OnEnable() {
    currentTargetMask = targetMask;
}

void ProjectileDetector::ChangeDetectLayer(int layer) {
    currentTargetMask = engine::LayerMask(static_cast<std::uint32_t>(layer) + 1u);
}
