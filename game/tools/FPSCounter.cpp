#include "game/tools/FPSCounter.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/RichTextLabel.h"

RAGMERGE_REGISTER_COMPONENT(FPSCounter)

namespace {
constexpr float kPeriodSeconds = 1.0f;
}

void FPSCounter::Start() {
    _text = GetComponent<engine::RichTextLabel>();
}

void FPSCounter::Update() {
    ++_frames;
    elapsed_ += world().time().deltaTime;
    // A tolerance for the sum of many frame times that should make exactly one second.
    if (elapsed_ + 1e-4f < kPeriodSeconds)
        return;
    elapsed_ -= kPeriodSeconds;
    shown_ = _frames;
    if (_text)
        _text->SetText(std::to_string(_frames));
    _frames = 0;
}
