#include "app/HeadlessRun.h"

#include <algorithm>
#include <optional>

#include "app/PauseAt.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace ragmerge {

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr int kMaxSecondsFrames = 10'000'000;

// True when the next tick of `world` reaches `end` in game time. The tick's step is fixed by the
// time scale before it runs, so the last frame is known in advance even in slow motion.
bool NextTickReaches(const engine::World& world, double end) {
    const engine::Time& time = world.time();
    const float unscaled = std::clamp(kHeadlessFrameSeconds, 0.0f, time.maximumDeltaTime);
    const float step = unscaled * time.EffectiveScale();
    return time.timeExact + static_cast<double>(step) >= end;
}

}  // namespace

int RunHeadless(const AppOptions& options, engine::World& world, Display& display,
                ScreenshotWriter& screenshot, const std::function<void()>& beforeFrame,
                const SaveWatch& saves) {
    auto& renderer = world.GetSystem<engine::Renderer>();
    engine::OffscreenContext* offscreen = display.offscreen.get();
    auto tick = [&](bool last) {
        renderer.SetDevice(last ? display.device.get() : nullptr);
        if (last && display.device)
            display.device->SetOverlayText(saves.ScreenText());
        if (last && offscreen != nullptr)
            offscreen->Bind();
        beforeFrame();
        world.Tick(kHeadlessFrameSeconds);
    };
    PauseAt pause{options.pauseAt};
    auto pausedTick = [&](bool last) {
        pause.Check(world);
        tick(last || pause.LastFrame());
        if (pause.frames >= 0)
            ++pause.frames;
    };
    // With both --frames and --seconds, the first reached ends the run; with --seconds alone a
    // frame bound still holds should the game time stand still.
    const int frames =
        options.frames.value_or(options.seconds ? kMaxSecondsFrames : kDefaultHeadlessFrames);
    const std::optional<double> end =
        options.seconds ? std::optional(world.time().timeExact + *options.seconds - 1e-6)
                        : std::nullopt;
    for (int i = 0; i < frames && !pause.Over() && (!end || world.time().timeExact < *end); ++i) {
        // Nobody watches a headless run: one that cannot save stops instead of playing on.
        const bool saveFailed = saves.Failing();
        pausedTick(saveFailed || i + 1 == frames || (end && NextTickReaches(world, *end)));
        if (saveFailed)
            break;
    }
    renderer.SetDevice(nullptr);
    if (options.screenshot && offscreen != nullptr)
        screenshot.Start(*options.screenshot, offscreen->size());
    return 0;
}

}  // namespace ragmerge
