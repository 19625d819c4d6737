#pragma once

// The engine's Bullet solver, in a header of its own so that the benchmarks' raw-Bullet side
// steps with the very same one.

#include <btBulletDynamicsCommon.h>

namespace engine {

// With islands solved as one group Bullet hands every manifold and joint to the solver,
// including trigger contacts and sleeping ragdolls; the split path would have dropped them.
class ContactFilteringSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override {
        manifolds_.resize(0);
        for (int i = 0; i < numManifolds; ++i) {
            btPersistentManifold* m = manifolds[i];
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!a->isActive() && !b->isActive())
                continue;
            if (!dispatcher->needsResponse(a, b))
                continue;
            manifolds_.push_back(m);
        }
        constraints_.resize(0);
        for (int i = 0; i < numConstraints; ++i) {
            btTypedConstraint* c = constraints[i];
            if (!c->getRigidBodyA().isActive() && !c->getRigidBodyB().isActive())
                continue;
            constraints_.push_back(c);
        }
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
            constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), info,
            debugDrawer, dispatcher);
    }

private:
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

}  // namespace engine
