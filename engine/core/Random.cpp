/*
 * Draws numbers from one shared engine, so each draw shifts the results of later ones. Points come
 * from rejection sampling, which makes the number of draws per call vary.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

float Random::Range(float min, float max) {
    if (max < min)
        std::swap(min, max);
    // 24 random bits make every float in [0, 1] reachable, both ends included.
    float t = static_cast<float>(engine_() >> 8) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Retries points too near the centre, where dividing by the length would be inaccurate or
        // divide by zero.
        if (len > 1e-4f)
            return p / len;
    }
}

}  // namespace engine
