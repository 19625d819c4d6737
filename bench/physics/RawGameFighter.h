#pragma once

#include <vector>

#include "bench/physics/RawBullet.h"

namespace bench {

// N copies of the game's own fighter (content/prefabs/fighters/fighter_base.json: 15 bodies,
// 10 cone-twist joints, 4 hinges) in raw Bullet with the engine's settings, on a grid of
// `spacing` metres around the origin, driven each step as the active ragdoll drives a fighter
// locked on its cell with both hands posed: five velocity changes per fighter.
class RawGameFighters {
public:
    RawGameFighters(int count, float spacing);
    void Step(float dt);
    float MeanHeadHeight() const;

private:
    static constexpr int kParts = 15;
    struct Fighter {
        btRigidBody* body[kParts];
        btVector3 root;
    };
    void Build(const btVector3& root);
    void Drive(const Fighter& f);

    RawWorld world_;
    std::vector<Fighter> fighters_;
};

}  // namespace bench
