#pragma once

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

// The world's seedable generator; headless runs with the same seed play out the same.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // In [min, max); answers min when the range is empty.
    int Range(int min, int max);
    // In [min, max].
    float Range(float min, float max);
    // In [0, 1].
    float value();
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();
    glm::vec3 onUnitSphere();

private:
    std::mt19937 engine_;
};

}  // namespace engine
