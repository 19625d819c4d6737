#pragma once

#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "app/AppOptions.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/TeeAudioDevice.h"
#include "engine/render/GameWindow.h"
#include "engine/render/GlDevice.h"
#include "engine/render/OffscreenContext.h"

namespace ragmerge {

// The size asked with --size, if any.
std::optional<glm::ivec2> RequestedSize(const AppOptions& options);

// What the run shows and plays on: the window, or else (headless, or no display) an offscreen
// context when a screenshot is wanted; the GL device on either, and sound with a window. GL
// objects must go before their context: the members are declared in the order that ensures it.
struct Display {
    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<engine::OffscreenContext> offscreen;
    std::unique_ptr<engine::OpenAlDevice> sound;
    // A recording's sound: a loopback device that mixes only for the video. Headless (or with no
    // speakers) it is the world's sound; beside speakers, `tee` copies to it while recording.
    std::unique_ptr<engine::OpenAlDevice> loopback;
    std::unique_ptr<engine::TeeAudioDevice> tee;
    std::unique_ptr<engine::GlDevice> device;

    // Opens what the options ask for; a missing window or sound device is said and done
    // without. `offscreenStarted`: an OffscreenStart brings the offscreen context and the device
    // instead, later. False, with the reason on standard error, when the run cannot go on.
    bool Open(const AppOptions& options, bool offscreenStarted);
    // What the world plays its sound on; null for none.
    engine::AudioDevice* WorldSound() const;
    // Starts or stops feeding the loopback device; answers it (null: no sound to record).
    engine::OpenAlDevice* RecordSound(bool on);
    // The size the world draws at.
    glm::ivec2 ScreenSize(const AppOptions& options) const;
};

}  // namespace ragmerge
