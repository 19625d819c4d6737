#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's dynamics world with the continuous-collision sweep's list of predictive manifolds
// kept from step to step. Bullet empties that list with clear(), which gives its memory back,
// so every step with a fast body (an arrow, a spear) grew it from nothing again.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet sizes its union-find to the bodies exactly each step, so a new highest count of
    // bodies grew it: room is made ahead with headroom, which Bullet's own sizing then keeps.
    void calculateSimulationIslands() override {
        const int objects = getNumCollisionObjects();
        if (objects > unionRoom_) {
            unionRoom_ = objects + objects / 2 + 16;
            getSimulationIslandManager()->getUnionFind().allocate(unionRoom_);
        }
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }

    // As Bullet's own: the last step's predictive manifolds go back to the dispatcher in order,
    // then the sweep runs over the non-static bodies.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resize(0);
        if (m_nonStaticRigidBodies.size() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0],
                                             m_nonStaticRigidBodies.size(), timeStep);
    }

private:
    int unionRoom_ = 0;
};

}  // namespace engine
