/*
 * Holds the settings common to joints and keeps PhysicsWorld informed of them. OnEnable registers
 * the joint, OnDisable or the destructor removes it, and physics_ is non-null in between. Setters
 * store their value and then mark a registered joint dirty, by one of two routes that differ in
 * whether the rest state survives.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

RAGMERGE_REGISTER_ABSTRACT(Joint)

Joint::Joint() = default;

Joint::~Joint() {
    if (physics_ != nullptr)
        physics_->RemoveJoint(*this);
}

void Joint::Fields(FieldVisitor& v) {
    Component::Fields(v);
    Field(v, "connectedBody", connectedBody_);
    Field(v, "anchor", anchor_);
    Field(v, "connectedAnchor", connectedAnchor_);
    Field(v, "autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
    Field(v, "enableCollision", enableCollision_);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    SettingsChanged();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    SettingsChanged();
}

void Joint::SetConnectedAnchor(const glm::vec3& anchor) {
    connectedAnchor_ = anchor;
    SettingsChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor_ = value;
    SettingsChanged();
}

void Joint::SetEnableCollision(bool value) {
    enableCollision_ = value;
    LimitsChanged();
}

Rigidbody* Joint::body() const {
    return GetComponent<Rigidbody>();
}

void Joint::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable() {
    if (physics_ != nullptr)
        physics_->RemoveJoint(*this);
}

// For edits that change the joint's frames or its connected body: the stored rest state no longer
// fits, so it is dropped even while the joint is unregistered.
void Joint::SettingsChanged() {
    restValid_ = false;
    if (physics_ != nullptr)
        physics_->MarkJointDirty(*this);
}

// Leaves restValid_ alone, so changing a limit or the collision flag does not redefine the rest
// pose.
void Joint::LimitsChanged() {
    if (physics_ != nullptr)
        physics_->MarkJointDirty(*this);
}

// Builds a right-handed orthonormal basis; the two column indices must differ and lie in 0 to 2.
// The primary axis keeps its direction and the secondary is bent to be perpendicular to it. A
// near-zero primary falls back to X.
glm::mat3 Joint::BasisFromAxes(glm::vec3 primary, int primaryColumn, glm::vec3 secondary,
                               int secondaryColumn) {
    float len = glm::length(primary);
    glm::vec3 p = len > 1e-6f ? primary / len : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 s = secondary - glm::dot(secondary, p) * p;
    if (glm::length(s) < 1e-4f) {
        // Taken when the secondary is zero or parallel to p. The 0.9 test picks a trial axis well
        // away from p, so the normalize below never divides by zero.
        glm::vec3 trial = std::abs(p.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        s = trial - glm::dot(trial, p) * p;
    }
    s = glm::normalize(s);
    glm::mat3 basis(1.0f);
    basis[primaryColumn] = p;
    basis[secondaryColumn] = s;
    int third = 3 - primaryColumn - secondaryColumn;
    // The cyclic order keeps the basis right-handed: with columns 2 and 0 given, third is 1 and
    // becomes column 2 cross column 0.
    basis[third] = glm::cross(basis[(third + 1) % 3], basis[(third + 2) % 3]);
    return basis;
}

}  // namespace engine
