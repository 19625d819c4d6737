/*
 * Opens what a run draws on and plays through, then answers which size and sound device to use.
 * Open works in order, as each step depends on the earlier ones: window, offscreen context, GL
 * device, sound. A window or sound that fails is reported and done without, while a failed context
 * or device makes Open return false.
 */
#include "app/Display.h"

#include <iostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/platform/QuietStderr.h"
#include "game/tools/Autoplayer.h"

#if RAGMERGE_RECORDING
#include "engine/record/GameRecorder.h"
#endif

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
    // Also reached when a requested window failed to open. With offscreenStarted, RunWorld fetches
    // the context and device later, so both steps are skipped.
    if (!window && (options.screenshot || options.record) && !offscreenStarted) {
        {
            engine::QuietStderr quiet(!options.verbose);
            offscreen = engine::OffscreenContext::Create(size, error);
        }
        if (!offscreen) {
            std::cerr << "ragmerge: cannot draw "
                      << (options.screenshot ? "the screenshot" : "the recording")
                      << " offscreen: " << error << "\n";
            return false;
        }
    }
    // A headless run that saves no picture has nothing to draw on and goes without a device.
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
#if RAGMERGE_RECORDING
    // A window can start a recording at any time (F9); a headless run only when asked.
    if (window || options.record) {
        {
            engine::QuietStderr quiet(!options.verbose);
            loopback = engine::OpenAlDevice::OpenLoopback(engine::GameRecorder::kSampleRate, error);
        }
        // The tee needs both devices; a headless recording has only the loopback.
        if (!loopback)
            std::cerr << "ragmerge: " << error << "; recordings have no sound\n";
        else if (sound)
            tee = std::make_unique<engine::TeeAudioDevice>(*sound);
    }
#endif
    return true;
}

// Prefers the tee, which wraps the speakers' device, then the speakers, then the loopback. Null
// when none was opened.
engine::AudioDevice* Display::WorldSound() const {
    if (tee)
        return tee.get();
    if (sound)
        return sound.get();
    return loopback.get();
}

// Without a tee there is no copy to switch and `on` changes nothing. Null when no loopback was
// opened.
engine::OpenAlDevice* Display::RecordSound(bool on) {
    if (tee)
        tee->SetCopy(on ? loopback.get() : nullptr);
    return loopback.get();
}

// An open surface's own size wins over the requested one. While an offscreen start is pending this
// gives the size RunApp started it with.
glm::ivec2 Display::ScreenSize(const AppOptions& options) const {
    if (window)
        return window->drawableSize();
    if (offscreen)
        return offscreen->size();
    return RequestedSize(options).value_or(kDefaultScreenSize);
}

}  // namespace ragmerge
