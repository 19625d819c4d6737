#pragma once

namespace engine {

// While alive, the process's standard error goes to /dev/null: for opening the window, the GL
// context and the sound device, whose libraries (SDL, Mesa, ALSA, OpenAL) print their own
// complaints before the game can say in one line what it does instead. Inactive when `quiet` is
// false (--verbose). Only for the main thread's short library calls: it is process-wide.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet);
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    // Library log levels that are read from the environment (OpenAL Soft's), unless the user
    // set them; call once before the first library call.
    static void QuietLibraryLogs();

private:
    int saved_ = -1;
};

}  // namespace engine
