#pragma once

#include <glm/glm.hpp>

// Whether the finger has moved far enough since the last cast to look at the board again. The
// move is measured in screen fractions, x over the width and y over the height, so the
// threshold means the same on every screen.
inline bool FarEnoughToRecast(glm::vec2 position, glm::vec2 lastCast, glm::vec2 screen,
                              float distanceToRecast) {
    const glm::vec3 d((position.x - lastCast.x) / screen.x, (position.y - lastCast.y) / screen.y,
                      0.0f);
    // Written as "not nearer" so an unmeasurable move (a screen of no size) still casts.
    return !(glm::dot(d, d) < distanceToRecast * distanceToRecast);
}
