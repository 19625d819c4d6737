/*
 * Creates the offscreen context and then the GL device on a worker thread while the caller goes
 * on. The worker fills the two pointers and the error strings; the other methods read them only
 * after Wait has joined it, which is why no lock guards them.
 */
#include "engine/render/OffscreenStart.h"

#include "engine/platform/QuietStderr.h"
#include "engine/platform/RendererThreads.h"

namespace engine {

OffscreenStart::OffscreenStart(glm::ivec2 size, bool quiet) {
    // Here rather than on the thread: it writes the environment, which the loading reads.
    LimitSoftwareRendererThreads();
    previousLog_ = SetLogHandler([this](LogLevel level, std::string_view line) {
        held_.emplace_back(level, std::string(line));
    });
    thread_ = std::thread([this, size, quiet] {
        QuietStderr quietDriver(quiet);
        context_ = OffscreenContext::Create(size, contextError_);
        if (!context_)
            return;
        device_ = GlDevice::Create(deviceError_);
        // A context can be current on one thread at a time, so the worker lets go of it for the
        // caller to pick up.
        context_->Release();
    });
}

OffscreenStart::~OffscreenStart() {
    Wait();
    // Not taken: GL objects go before their context, with it current.
    if (context_) {
        context_->MakeCurrent();
        device_.reset();
        context_.reset();
    }
}

void OffscreenStart::Wait() {
    if (!thread_.joinable())
        return;
    thread_.join();
    // Put back before the replay, or the lines would be held again while held_ is being walked.
    SetLogHandler(std::move(previousLog_));
    for (const auto& [level, line] : held_) {
        switch (level) {
            case LogLevel::Info:
                LogInfo(line);
                break;
            case LogLevel::Warning:
                LogWarning(line);
                break;
            case LogLevel::Error:
                LogError(line);
                break;
        }
    }
    held_.clear();
}

bool OffscreenStart::Take(std::unique_ptr<OffscreenContext>& context,
                          std::unique_ptr<GlDevice>& device, std::string& message) {
    Wait();
    if (!context_) {
        message = "cannot draw the screenshot offscreen: " + contextError_;
        return false;
    }
    context_->MakeCurrent();
    // On this failure the context stays owned here, and the destructor takes it down.
    if (!device_) {
        message = deviceError_;
        return false;
    }
    context = std::move(context_);
    device = std::move(device_);
    return true;
}

}  // namespace engine
