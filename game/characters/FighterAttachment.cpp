/*
 * Moves a piece of gear from the fighter's root to a named limb at creation, then sets its pose
 * relative to that limb.
 */
#include "game/characters/FighterAttachment.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

RAGMERGE_REGISTER_COMPONENT(FighterAttachment)

void FighterAttachment::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, bone);
    FIELD(v, localPosition);
    FIELD(v, localRotation);
}

void FighterAttachment::Awake() {
    engine::Transform* root = transform().parent();
    engine::Transform* limb = root != nullptr ? root->Find(bone) : nullptr;
    // Without a parent or a matching limb the gear stays where it is, its configured pose unused.
    if (limb == nullptr)
        return;
    transform().SetParent(limb, false);
    transform().SetLocalPosition(localPosition);
    transform().SetLocalRotation(localRotation);
}
