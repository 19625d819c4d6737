#include "engine/platform/ProgramClock.h"

#include <chrono>

namespace engine {
namespace {

std::chrono::steady_clock::time_point ProgramStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Pins the start to static initialisation even when nothing asks for the time before main.
[[maybe_unused]] const auto kProgramStartCapture = ProgramStart();

}  // namespace

double SecondsSinceProgramStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProgramStart()).count();
}

}  // namespace engine
