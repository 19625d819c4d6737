#pragma once

#include <functional>

#include "app/AppOptions.h"
#include "app/Display.h"
#include "app/RunCapture.h"
#include "app/Screenshot.h"

namespace engine {
class World;
}

namespace ragmerge {

// Runs the frames of a headless run with a fixed real delta, so runs with one seed are
// identical. Only the last frame is ever seen, so only it is drawn (into the offscreen context,
// for the screenshot, which `screenshot` then writes), and the frames a recording takes. A
// playback runs the replay's frames with their deltas. Answers the exit status.
int RunHeadless(const AppOptions& options, engine::World& world, Display& display,
                ScreenshotWriter& screenshot, RunCapture& capture,
                const std::function<void()>& beforeFrame);

}  // namespace ragmerge
