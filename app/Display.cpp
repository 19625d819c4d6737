#include "app/Display.h"

#include <iostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/platform/QuietStderr.h"
#include "game/tools/Autoplayer.h"

namespace ragmerge {

std::optional<glm::ivec2> RequestedSize(const AppOptions& options) {
    if (!options.size)
        return std::nullopt;
    return glm::ivec2(options.size->first, options.size->second);
}

bool Display::Open(const AppOptions& options, bool offscreenStarted) {
    const glm::ivec2 size = RequestedSize(options).value_or(kDefaultScreenSize);
    std::string error;
    if (!options.headless) {
        engine::WindowOptions wo;
        wo.size = size;
        wo.fullscreen = options.fullscreen;
        {
            engine::QuietStderr quiet(!options.verbose);
            window = engine::GameWindow::Open(wo, error);
        }
        if (!window)
            std::cerr << "ragmerge: " << error << "; running headless\n";
    }
    if (!window && options.screenshot && !offscreenStarted) {
        {
            engine::QuietStderr quiet(!options.verbose);
            offscreen = engine::OffscreenContext::Create(size, error);
        }
        if (!offscreen) {
            std::cerr << "ragmerge: cannot draw the screenshot offscreen: " << error << "\n";
            return false;
        }
    }
    if ((window || offscreen) && !offscreenStarted) {
        {
            engine::QuietStderr quiet(!options.verbose);
            device = engine::GlDevice::Create(error);
        }
        if (!device) {
            std::cerr << "ragmerge: " << error << "\n";
            return false;
        }
    }
    if (window) {
        {
            engine::QuietStderr quiet(!options.verbose);
            sound = engine::OpenAlDevice::Open(error);
        }
        if (!sound)
            std::cerr << "ragmerge: " << error << "; running without sound\n";
        // Sounds decode on a background thread while the scene loads, not on first play.
        engine::AudioClip::SetDecodeAhead(sound != nullptr);
    }
    return true;
}

glm::ivec2 Display::ScreenSize(const AppOptions& options) const {
    if (window)
        return window->drawableSize();
    if (offscreen)
        return offscreen->size();
    return RequestedSize(options).value_or(kDefaultScreenSize);
}

}  // namespace ragmerge
