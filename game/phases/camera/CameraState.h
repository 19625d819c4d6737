#pragma once

#include "engine/core/Fields.h"

namespace Orlath::UI::Camera {

// The same four phases as the UI; each names a virtual camera.
enum class CameraState : int { Start = 0, Process = 1, Win = 2, Fail = 3 };

}  // namespace Orlath::UI::Camera

RAGMERGE_ENUM(Orlath::UI::Camera::CameraState, {"Start", 0}, {"Process", 1}, {"Win", 2},
              {"Fail", 3})
