#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/input/InputDriver.h"
#include "engine/replay/ReplayLog.h"
#include "engine/replay/ReplayWriter.h"

namespace engine {

class World;

// Records a run as it is played: every call on the world's input driver, and what the app
// tells it (keys, screen size, frame time, pause), each with the frame it came before. Lines
// are buffered and handed to the writer at Flush (the app flushes at level changes), when the
// buffer grows large, and at Finish. Past `maxBytes` the recording stops and says so at the end.
class ReplayRecorder final : public InputObserver {
public:
    static constexpr std::size_t kDefaultMaxBytes = 32u << 20;

    ReplayRecorder(World& world, std::unique_ptr<ReplayWriter> writer, const ReplayHeader& header,
                   std::size_t maxBytes = kDefaultMaxBytes);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void OnPointerCall(const PointerCall& call) override;
    void Key(int code);
    void Pause();
    // Recorded when it differs from the last size seen.
    void ScreenSize(glm::ivec2 size);
    // The real seconds of the frame about to run (window runs).
    void Delta(float seconds);
    // The game's per-frame hook (the scripted player) is about to run: this frame's events from
    // here on are made inside or after it.
    void HookStarts();
    // Stops watching the world (before it goes); Finish may follow later.
    void Detach();

    void Flush();
    // Writes the end line and waits for the file.
    void Finish(const std::string& summary, const nlohmann::json& endState);
    bool finished() const { return finished_; }

    const std::filesystem::path& file() const { return writer_->file(); }

private:
    void Add(ReplayEvent event);
    bool Room();

    int Frame() const;

    World* world_;
    int detachedFrames_ = 0;
    std::unique_ptr<ReplayWriter> writer_;
    std::string buffer_;
    std::size_t written_ = 0, maxBytes_;
    bool full_ = false;
    int fullAtFrame_ = 0;
    int phaseFrame_ = -1;
    glm::ivec2 size_{0};
    bool finished_ = false;
};

}  // namespace engine
