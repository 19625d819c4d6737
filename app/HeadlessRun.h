#pragma once

#include <functional>

#include "app/AppOptions.h"
#include "app/Display.h"
#include "app/SaveWatch.h"
#include "app/Screenshot.h"

namespace engine {
class World;
}

namespace ragmerge {

// Runs the frames of a headless run with a fixed real delta, so runs with one seed are
// identical. Only the last frame is ever seen, so only it is drawn (into the offscreen context,
// for the screenshot, which `screenshot` then writes). A failing save ends the run at once, the
// next frame drawn as the last with the failure on it. Answers the exit status.
int RunHeadless(const AppOptions& options, engine::World& world, Display& display,
                ScreenshotWriter& screenshot, const std::function<void()>& beforeFrame,
                const SaveWatch& saves);

}  // namespace ragmerge
