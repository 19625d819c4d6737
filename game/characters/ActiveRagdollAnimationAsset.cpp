/*
 * Registers the animation asset and lists its fields for a field visitor, nested from the asset to
 * its keyframes and from those to their limb parts.
 */
#include "game/characters/ActiveRagdollAnimationAsset.h"

#include "engine/core/Fields.h"

RAGMERGE_REGISTER_ASSET(ActiveRagdollAnimationAsset)

void ActiveRagdollAnimationPart::Fields(engine::FieldVisitor& v) {
    FIELD(v, limb);
    FIELD(v, offset);
    FIELD(v, active);
}

void ActiveRagdollAnimationKeyframe::Fields(engine::FieldVisitor& v) {
    FIELD(v, parts);
    FIELD(v, time);
}

void ActiveRagdollAnimationAsset::Fields(engine::FieldVisitor& v) {
    FIELD(v, duration);
    FIELD(v, speed);
    FIELD(v, loop);
    FIELD(v, keyframes);
}
