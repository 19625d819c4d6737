#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/Log.h"
#include "engine/render/GlDevice.h"
#include "engine/render/OffscreenContext.h"

namespace engine {

// The offscreen context and the device brought up on a thread of their own: loading the driver
// and compiling the shaders take about as long as opening the saves and loading the content,
// which need no GL. With `quiet` the driver's complaints are kept off standard error meanwhile,
// which is process-wide, so the log lines written in that time are held and written, in order,
// once it is done; the caller waits (Wait or Take) before it writes to standard error itself.
class OffscreenStart {
public:
    OffscreenStart(glm::ivec2 size, bool quiet);
    OffscreenStart(const OffscreenStart&) = delete;
    OffscreenStart& operator=(const OffscreenStart&) = delete;
    // Waits; what was not taken is taken down.
    ~OffscreenStart();

    void Wait();
    // Waits, and hands over the context (current on the calling thread after) and the device;
    // false with the line to report when either could not be made.
    bool Take(std::unique_ptr<OffscreenContext>& context, std::unique_ptr<GlDevice>& device,
              std::string& message);

private:
    std::thread thread_;
    LogHandler previousLog_;
    std::vector<std::pair<LogLevel, std::string>> held_;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<GlDevice> device_;
    std::string contextError_, deviceError_;
};

}  // namespace engine
