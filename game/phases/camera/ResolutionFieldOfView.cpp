/*
 * Maps a screen's height-to-width ratio to a field of view for two bands of tall screens.
 */
#include "game/phases/camera/ResolutionFieldOfView.h"

namespace Orlath::UI::Camera {

std::optional<float> FieldOfViewForScreen(glm::ivec2 screenPixels) {
    if (screenPixels.x <= 0)
        return std::nullopt;
    // 1080 by 1920 gives about 1.78, hence 60; 1080 by 2340 gives about 2.17, hence 75.
    const float aspect = static_cast<float>(screenPixels.y) / static_cast<float>(screenPixels.x);
    if (aspect > 1.7f && aspect < 1.8f)
        return 60.0f;
    if (aspect > 2.1f && aspect < 2.2f)
        return 75.0f;
    return std::nullopt;
}

}  // namespace Orlath::UI::Camera
