/*
 * Turns input calls and app events into replay lines, gathered in a buffer that is handed to the
 * writer in chunks. Pointer calls arrive through the input driver's observer, the rest from direct
 * calls. Each line takes its frame from the world, and Finish closes the log with the end line.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// A buffer this large goes to the writer before the next level change does.
constexpr std::size_t kFlushBytes = 256u << 10;
}  // namespace

ReplayRecorder::ReplayRecorder(World& world, std::unique_ptr<ReplayWriter> writer,
                               const ReplayHeader& header, std::size_t maxBytes)
    : world_(&world), writer_(std::move(writer)), maxBytes_(maxBytes), size_(header.screenSize) {
    AppendHeader(buffer_, header);
    Flush();
    world_->GetSystem<InputDriver>().SetObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
    Detach();
    // Lines buffered after Finish are dropped, because the parser refuses text after the end.
    if (!finished_)
        Flush();
}

void ReplayRecorder::Detach() {
    if (world_ == nullptr)
        return;
    InputDriver& input = world_->GetSystem<InputDriver>();
    // Another observer may have taken over since; it is left in place.
    if (input.observer() == this)
        input.SetObserver(nullptr);
    // Saved so that Finish can still state the frame count once the world is let go.
    detachedFrames_ = world_->time().frameCount;
    world_ = nullptr;
}

int ReplayRecorder::Frame() const {
    return world_ != nullptr ? world_->time().frameCount : detachedFrames_;
}

bool ReplayRecorder::Room() {
    if (full_)
        return false;
    // Tested before a line is added, so the log can pass the limit by a line, plus the end line.
    // Once full, it stays full.
    if (written_ + buffer_.size() < maxBytes_)
        return true;
    full_ = true;
    fullAtFrame_ = Frame();
    return false;
}

void ReplayRecorder::Add(ReplayEvent event) {
    if (!Room())
        return;
    event.frame = Frame();
    // Phase 1 applies only if HookStarts ran on this same frame.
    event.phase = phaseFrame_ == event.frame ? 1 : 0;
    AppendEvent(buffer_, event);
    if (buffer_.size() >= kFlushBytes)
        Flush();
}

void ReplayRecorder::OnPointerCall(const PointerCall& call) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Pointer;
    e.pointer = call;
    Add(e);
}

void ReplayRecorder::Key(int code) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.key = code;
    Add(e);
}

void ReplayRecorder::Pause() {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Pause;
    Add(e);
}

void ReplayRecorder::ScreenSize(glm::ivec2 size) {
    if (size == size_)
        return;
    size_ = size;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::ScreenSize;
    e.size = size;
    Add(e);
}

void ReplayRecorder::Delta(float seconds) {
    if (!Room())
        return;
    AppendDelta(buffer_, Frame(), seconds);
}

void ReplayRecorder::HookStarts() {
    phaseFrame_ = Frame();
}

void ReplayRecorder::Flush() {
    if (buffer_.empty())
        return;
    // Counted before the move, which leaves the buffer's contents unspecified; clear() makes it
    // empty again.
    written_ += buffer_.size();
    writer_->Append(std::move(buffer_));
    buffer_.clear();
}

void ReplayRecorder::Finish(const std::string& summary, const nlohmann::json& endState) {
    ReplayEnd end;
    end.truncated = full_;
    end.frames = full_ ? fullAtFrame_ : Frame();
    if (!full_) {
        end.summary = summary;
        end.endState = endState;
    }
    AppendEnd(buffer_, end);
    Flush();
    writer_->Drain();
    finished_ = true;
}

}  // namespace engine
