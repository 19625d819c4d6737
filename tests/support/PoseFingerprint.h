#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace test_support {

// An FNV-1a fingerprint of a world's state, for tests that compare two runs bit for bit.
class Fingerprint {
public:
    void Mix(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void Mix(const T& value) {
        Mix(&value, sizeof value);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

// Mixes every rigidbody of the world in hierarchy order (its position, and its rotation unless
// told not to); returns how many there were.
inline std::size_t MixBodyPoses(engine::World& world, Fingerprint& print, bool rotations = true) {
    std::vector<engine::Rigidbody*> bodies;
    for (engine::GameObject* root : world.RootObjects()) root->GetComponentsInChildren(bodies);
    for (engine::Rigidbody* body : bodies) {
        print.Mix(body->position());
        if (rotations)
            print.Mix(body->rotation());
    }
    return bodies.size();
}

}  // namespace test_support
