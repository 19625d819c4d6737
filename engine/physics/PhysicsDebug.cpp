// A readable dump of every body and standalone collider, for debugging.

#include "engine/physics/PhysicsWorld.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;
using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using bullet::ToPose;

// Builds one text line per registered body and one per standalone collider, reading the Bullet
// objects directly and changing nothing. A body without its Bullet object gets a short "not built"
// line, since nothing is flushed here and queued builds still wait. Path and layer are streamed
// first, then the numbers are formatted into a fixed buffer that the entries share, so a long path
// takes no room from them. Standalone colliders must already have their Bullet object, because it
// is read without a check.
std::string PhysicsWorld::DumpBodies() const {
    std::ostringstream out;
    char line[512];
    auto layerName = [this](int layer) {
        const std::string& n = world().layers().Name(layer);
        return n.empty() ? std::to_string(layer) : n;
    };
    for (const Rigidbody* rb : bodies_) {
        const btRigidBody* b = rb->body_;
        std::string path = PathOf(rb->gameObject());
        if (b == nullptr) {
            out << path << " [" << layerName(rb->gameObject().layer()) << "] (not built)\n";
            continue;
        }
        glm::vec3 p = ToGlm(b->getCenterOfMassPosition());
        glm::vec3 v = ToGlm(b->getLinearVelocity());
        glm::vec3 w = ToGlm(b->getAngularVelocity());
        glm::quat q = ToGlm(b->getWorldTransform().getRotation());
        const char* kind = rb->isKinematic_ ? "kinematic" : "dynamic";
        // The centre of mass can lie away from the object's origin, and the rotation prints w
        // first. Kinematic bodies print mass 0 without a division; an inverse mass of 0.5 prints
        // 2.
        std::snprintf(
            line, sizeof line,
            " %s mass=%.3g colliders=%zu joints=%zu com=(%.3f, %.3f, %.3f) "
            "rot=(%.3f, %.3f, %.3f, %.3f) v=(%.3f, %.3f, %.3f) w=(%.3f, %.3f, %.3f)%s%s\n",
            kind, rb->isKinematic_ ? 0.0 : 1.0 / b->getInvMass(), rb->shapeColliders_.size(),
            rb->joints_.size(), p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z,
            b->isActive() ? "" : " sleeping", rb->detectCollisions_ ? "" : " no-collide");
        out << path << " [" << layerName(rb->gameObject().layer()) << "]" << line;
        if (!IsFinite(p) || !IsFinite(v))
            out << "  ^ not finite\n";
    }
    for (const Collider* c : standalone_) {
        const btTransform& t = c->object_->getWorldTransform();
        glm::vec3 p = ToGlm(t.getOrigin());
        std::snprintf(line, sizeof line, " %s %s at (%.3f, %.3f, %.3f)\n",
                      c->isTrigger_ ? "trigger" : "static", c->GetType().name.c_str(), p.x, p.y,
                      p.z);
        out << PathOf(c->gameObject()) << " [" << layerName(c->gameObject().layer()) << "]" << line;
    }
    return out.str();
}

}  // namespace engine
