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
        MakeRoom(numBodies);
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
            constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), info,
            debugDrawer, dispatcher);
    }

private:
    template <class Array>
    static void Reserve(Array& array, int need) {
        if (need > array.capacity())
            array.reserve(need + need / 2 + 16);
    }
    // Bullet sizes its pools of rows and solver bodies to each step exactly, so a step with more
    // contacts or bodies than any before had them grow: room is made ahead, with headroom. Joints
    // here have at most six rows.
    void MakeRoom(int numBodies) {
        int contacts = 0;
        for (int i = 0; i < manifolds_.size(); ++i) contacts += manifolds_[i]->getNumContacts();
        const int joints = constraints_.size();
        Reserve(m_tmpSolverBodyPool, numBodies + 1);
        Reserve(m_kinematicBodyUniqueIdToSolverBodyTable, numBodies + 1);
        Reserve(m_tmpSolverContactConstraintPool, contacts);
        Reserve(m_orderTmpConstraintPool, contacts);
        Reserve(m_tmpSolverContactFrictionConstraintPool, 2 * contacts);
        Reserve(m_orderFrictionConstraintPool, 2 * contacts);
        Reserve(m_tmpConstraintSizesPool, joints);
        Reserve(m_tmpSolverNonContactConstraintPool, 6 * joints);
        Reserve(m_orderNonContactConstraintPool, 6 * joints);
    }

    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

}  // namespace engine
