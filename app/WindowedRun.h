#pragma once

#include <filesystem>
#include <functional>

#include "app/AppOptions.h"
#include "app/Display.h"
#include "app/SaveWatch.h"

namespace engine {
class World;
}

namespace ragmerge {

// Runs the frames of a run in a window (Display::window and Display::device set) until it is
// closed, or --frames or --seconds end it; a failing save is shown on screen while it lasts.
// Answers the exit status.
int RunWindowed(const AppOptions& options, const std::filesystem::path& dataDir,
                engine::World& world, Display& display, const std::function<void()>& beforeFrame,
                const SaveWatch& saves);

}  // namespace ragmerge
