#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace Orlath::UI::Camera {

// The vertical field of view, in degrees, that a screen of this pixel size gets: 60 for
// height : width strictly between 1.7 and 1.8 (16 : 9), 75 strictly between 2.1 and 2.2
// (19.5 : 9); nothing for any other shape, which keeps the authored value.
std::optional<float> FieldOfViewForScreen(glm::ivec2 screenPixels);

}  // namespace Orlath::UI::Camera
