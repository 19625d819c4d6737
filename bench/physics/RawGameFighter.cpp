/*
 * Builds a grid of ragdolls in Bullet from one table of body parts and pushes them toward a
 * standing pose. Construction lays out the grid and calls Build for each cell, which creates the
 * bodies first and then joins them to their parents, taking the joint frames from the pose just
 * built. Step applies the velocity changes of every fighter before it advances the shared world,
 * so the solver meets them in that same step. A Fighter holds only body pointers and its fixed
 * grid root, which Drive measures its targets from.
 */
#include "bench/physics/RawGameFighter.h"

#include <cmath>

namespace bench {

namespace {

constexpr float kDt = 0.02f;

enum Shape { Capsule, Sphere, Box };
enum Kind { Root, Cone, Hinge };

// One table row. `shape` and `joint` decide which of the later fields Build reads; the others are
// filled with zeros.
struct PartDef {
    btVector3 position;  // body centre, fighter root at the origin
    float mass;
    Shape shape;
    float radius, height;  // capsule: full height, caps included; sphere: radius
    btVector3 box;         // box size
    float friction;
    Kind joint;
    int parent;
    btVector3 anchor;             // joint anchor in this body's frame
    btVector3 axis;               // cone: twist axis; hinge: hinge axis
    float twist, swing1, swing2;  // cone, degrees
    float low, high;              // hinge, degrees
};

// These values index both kPartDefs and Fighter::body, so the table rows must keep this order and
// PartCount must match kParts in the header.
enum {
    Hips,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegR,
    LowerLegR,
    FootR,
    PartCount
};

// Must stay above kPartDefs: objects at namespace scope are initialised in order of definition,
// and the table copies this one.
const btVector3 Z(0, 0, 0);
const btVector3 kSwingAxis(1, 0, 0);
// clang-format off
const PartDef kPartDefs[PartCount] = {
    {{0, 0.95f, 0}, 3.0f, Capsule, 0.12f, 0.36f, Z, 0.6f, Root, -1, Z, Z, 0, 0, 0, 0, 0},
    {{0, 1.25f, 0}, 1.43f, Capsule, 0.14f, 0.4f, Z, 0.6f, Cone, Hips, {0, -0.15f, 0}, {0, 1, 0}, 20, 30, 30, 0, 0},
    {{0, 1.6f, 0}, 0.8f, Sphere, 0.11f, 0, Z, 0.6f, Cone, Spine, {0, -0.1f, 0}, {0, 1, 0}, 45, 40, 40, 0, 0},
    {{-0.25f, 1.28f, 0}, 0.8f, Capsule, 0.05f, 0.3f, Z, 0.6f, Cone, Spine, {0, 0.14f, 0}, {0, -1, 0}, 30, 80, 80, 0, 0},
    {{-0.25f, 1.0f, 0}, 0.6f, Capsule, 0.045f, 0.26f, Z, 0.6f, Hinge, UpperArmL, {0, 0.13f, 0}, {1, 0, 0}, 0, 0, 0, -140, 0},
    {{-0.25f, 0.82f, 0}, 0.3f, Sphere, 0.05f, 0, Z, 0.6f, Cone, LowerArmL, {0, 0.05f, 0}, {0, -1, 0}, 10, 20, 20, 0, 0},
    {{-0.1f, 0.68f, 0}, 1.8f, Capsule, 0.07f, 0.42f, Z, 0.6f, Cone, Hips, {0, 0.2f, 0}, {0, -1, 0}, 5, 60, 30, 0, 0},
    {{-0.1f, 0.27f, 0}, 1.2f, Capsule, 0.06f, 0.42f, Z, 0.6f, Hinge, UpperLegL, {0, 0.2f, 0}, {1, 0, 0}, 0, 0, 0, 0, 130},
    {{-0.1f, 0.03f, 0.04f}, 0.6f, Box, 0, 0, {0.1f, 0.06f, 0.22f}, 0.026f, Cone, LowerLegL, {0, 0.04f, -0.04f}, {0, -1, 0}, 5, 20, 20, 0, 0},
    {{0.25f, 1.28f, 0}, 0.8f, Capsule, 0.05f, 0.3f, Z, 0.6f, Cone, Spine, {0, 0.14f, 0}, {0, -1, 0}, 30, 80, 80, 0, 0},
    {{0.25f, 1.0f, 0}, 0.6f, Capsule, 0.045f, 0.26f, Z, 0.6f, Hinge, UpperArmR, {0, 0.13f, 0}, {1, 0, 0}, 0, 0, 0, -140, 0},
    {{0.25f, 0.82f, 0}, 0.3f, Sphere, 0.05f, 0, Z, 0.6f, Cone, LowerArmR, {0, 0.05f, 0}, {0, -1, 0}, 10, 20, 20, 0, 0},
    {{0.1f, 0.68f, 0}, 1.8f, Capsule, 0.07f, 0.42f, Z, 0.6f, Cone, Hips, {0, 0.2f, 0}, {0, -1, 0}, 5, 60, 30, 0, 0},
    {{0.1f, 0.27f, 0}, 1.2f, Capsule, 0.06f, 0.42f, Z, 0.6f, Hinge, UpperLegR, {0, 0.2f, 0}, {1, 0, 0}, 0, 0, 0, 0, 130},
    {{0.1f, 0.03f, 0.04f}, 0.6f, Box, 0, 0, {0.1f, 0.06f, 0.22f}, 0.026f, Cone, LowerLegR, {0, 0.04f, -0.04f}, {0, -1, 0}, 5, 20, 20, 0, 0},
};
// clang-format on
constexpr float kDrag = 5.67f;
constexpr float kAngularDrag = 0.45f;

// The active ragdoll's settings of the prefab, with the idle pose's hand offsets.
const btVector3 kAnchorOffset(0, 0.95f, 0);
// The target lies about 1.27 m above where the spine is built (0.95 + 1.565 against 1.25), so a
// standing fighter is pulled up constantly instead of settling on the target.
const btVector3 kSpineOffset(0, 1.565f, -0.006f);
const btVector3 kFootLOffset(-0.1f, -0.96f, 0.04f), kFootROffset(0.1f, -0.96f, 0.04f);
const btVector3 kHandLOffset(-0.25f, 0.0f, 0.15f), kHandROffset(0.22f, 0.15f, 0.25f);
constexpr float kSpineForceY = 4.0f, kSpineForceXZ = 2.0f, kFootForceY = -3.0f, kFootForceXZ = 3.0f,
                kHandForce = 2.0f, kNormalizeThreshold = 1.0f;

// Rotation with unit `primary` as column `pc` and `secondary` (made orthogonal) as column `sc`.
btMatrix3x3 BasisFromAxes(btVector3 primary, int pc, btVector3 secondary, int sc) {
    btVector3 cols[3];
    float len = primary.length();
    btVector3 p = len > 1e-6f ? primary / len : btVector3(1, 0, 0);
    // Removes the part of `secondary` that runs along p, leaving a perpendicular vector.
    btVector3 s = secondary - secondary.dot(p) * p;
    // Parallel inputs leave almost nothing to normalise, so a world axis stands in: X, unless p
    // itself lies close to X.
    if (s.length() < 1e-4f) {
        btVector3 trial = std::fabs(p.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        s = trial - trial.dot(p) * p;
    }
    s.normalize();
    cols[pc] = p;
    cols[sc] = s;
    int third = 3 - pc - sc;
    // The cross product in cyclic order keeps the basis right-handed for any pair of columns. With
    // pc 0 and sc 2, column 1 is column 2 x column 0.
    cols[third] = cols[(third + 1) % 3].cross(cols[(third + 2) % 3]);
    return btMatrix3x3(cols[0].x(), cols[1].x(), cols[2].x(), cols[0].y(), cols[1].y(), cols[2].y(),
                       cols[0].z(), cols[1].z(), cols[2].z());
}

btVector3 Normalized(const btVector3& v) {
    float l = v.length();
    return l > 1e-5f ? v / l : btVector3(0, 0, 0);
}

// As the engine's AddForce(VelocityChange): v += f * linearFactor, then wake.
void AddVelocity(btRigidBody* b, const btVector3& f) {
    // Mass plays no part, and a zero linear factor on an axis blocks the change there. A sleeping
    // body is not integrated, hence the wake.
    b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
    b->activate();
}

}  // namespace

RawGameFighters::RawGameFighters(int count, float spacing) : world_(btVector3(0, 0, 0)) {
    // The smallest square-like grid that holds them all: 40 fighters give 7 columns and, rounding
    // up, 6 rows.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + cols - 1) / cols;
    fighters_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int cx = i % cols, cz = i / cols;
        // Subtracting half the span centres the grid: 7 columns run from -3 to 3 times the
        // spacing.
        Build(btVector3((cx - (cols - 1) * 0.5f) * spacing, 0.0f,
                        (cz - (rows - 1) * 0.5f) * spacing));
    }
}

void RawGameFighters::Build(const btVector3& root) {
    Fighter f;
    f.root = root;
    // Damping is worked out once for steps of kDt and does not follow the dt later passed to Step.
    const float linear = DampingFor(kDrag, kDt), angular = DampingFor(kAngularDrag, kDt);
    for (int k = 0; k < PartCount; ++k) {
        const PartDef& p = kPartDefs[k];
        btCollisionShape* shape = nullptr;
        if (p.shape == Sphere) {
            shape = new btSphereShape(p.radius);
        } else if (p.shape == Box) {
            // Bullet takes half extents, so a foot 0.22 long passes 0.11.
            shape = new btBoxShape(p.box * 0.5f);
        } else {
            // Bullet's capsule height leaves out the caps: an upper leg of 0.42 with radius 0.07
            // passes 0.28. The clamp turns a part shorter than its caps into a sphere.
            const float cylinder = std::max(p.height - 2.0f * p.radius, 0.0f);
            // The hips lie across X; every other capsule runs along Y.
            shape = k == Hips
                        ? static_cast<btCollisionShape*>(new btCapsuleShapeX(p.radius, cylinder))
                        : new btCapsuleShape(p.radius, cylinder);
        }
        f.body[k] = world_.AddBody(world_.Keep(shape), p.mass, root + p.position, linear, angular,
                                   p.friction);
    }
    const float rad = SIMD_PI / 180.0f;
    // A second pass, because a joint needs both its bodies in place.
    for (int k = 0; k < PartCount; ++k) {
        const PartDef& p = kPartDefs[k];
        if (p.joint == Root)
            continue;
        btRigidBody* a = f.body[k];
        btRigidBody* b = f.body[p.parent];
        // Bullet twists a cone joint about the frame's X and turns a hinge about its Z, so the
        // main axis goes to column 0 or 2. For cones, kSwingAxis in column 2 makes swing1 the
        // limit about X: 60 degrees for an upper leg, against 30 sideways.
        const btMatrix3x3 basis = p.joint == Cone ? BasisFromAxes(p.axis, 0, kSwingAxis, 2)
                                                  : BasisFromAxes(p.axis, 2, btVector3(0, 1, 0), 0);
        const btTransform frameA(basis, p.anchor);
        // The same joint frame seen from the parent. Both frames coincide in the build pose, so
        // each joint starts without error and its angles count from that pose.
        const btTransform frameB =
            b->getWorldTransform().inverse() * (a->getWorldTransform() * frameA);
        if (p.joint == Cone) {
            auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
            cone->setLimit(p.swing1 * rad, p.swing2 * rad, p.twist * rad);
            world_.AddConstraint(std::move(cone));
        } else {
            auto hinge = std::make_unique<btHingeConstraint>(*a, *b, frameA, frameB, false);
            // Elbows (-140 to 0) and knees (0 to 130) share the X axis, so the signs make them
            // bend opposite ways.
            hinge->setLimit(p.low * rad, p.high * rad);
            world_.AddConstraint(std::move(hinge));
        }
    }
    fighters_.push_back(f);
}

void RawGameFighters::Drive(const Fighter& f) {
    const btVector3 anchor = f.root + kAnchorOffset;
    {
        btRigidBody* b = f.body[Spine];
        // Only the direction counts here: the pull has the same strength at any distance, scaled
        // separately for height and for the ground plane.
        btVector3 d = Normalized(anchor + kSpineOffset - b->getCenterOfMassPosition());
        AddVelocity(b,
                    btVector3(d.x() * kSpineForceXZ, d.y() * kSpineForceY, d.z() * kSpineForceXZ));
    }
    for (int k = 0; k < 2; ++k) {
        btRigidBody* b = f.body[k == 0 ? FootL : FootR];
        btVector3 d = Normalized(anchor + (k == 0 ? kFootLOffset : kFootROffset) -
                                 b->getCenterOfMassPosition());
        // The feet are pressed down at a fixed rate. Their height error still enters the
        // normalisation, so a large one weakens the sideways pull.
        AddVelocity(b, btVector3(d.x() * kFootForceXZ, kFootForceY, d.z() * kFootForceXZ));
    }
    for (int k = 0; k < 2; ++k) {
        btRigidBody* b = f.body[k == 0 ? HandL : HandR];
        btVector3 d =
            anchor + (k == 0 ? kHandLOffset : kHandROffset) - b->getCenterOfMassPosition();
        // Within the threshold the pull grows with distance, and beyond it the pull is capped: 0.5
        // m away adds 1 m/s, 3 m away adds 2 m/s.
        if (d.length2() > kNormalizeThreshold * kNormalizeThreshold)
            d = Normalized(d);
        AddVelocity(b, d * kHandForce);
    }
}

void RawGameFighters::Step(float dt) {
    for (const Fighter& f : fighters_) Drive(f);
    // With zero substeps Bullet advances once by exactly dt, with no accumulator or interpolation.
    // Drive adds whole velocities unscaled by dt, so a shorter step means a stronger push per
    // second.
    world_.world().stepSimulation(dt, 0, dt);
}

float RawGameFighters::MeanHeadHeight() const {
    // Avoids dividing by zero. Otherwise the mean starts at 1.6, the built head height, and drops
    // as fighters fall.
    if (fighters_.empty())
        return 0.0f;
    float sum = 0.0f;
    for (const Fighter& f : fighters_) sum += f.body[Head]->getCenterOfMassPosition().y();
    return sum / static_cast<float>(fighters_.size());
}

}  // namespace bench
