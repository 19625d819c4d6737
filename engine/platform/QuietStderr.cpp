/*
 * Swaps descriptor 2 for /dev/null during an object's lifetime, keeping a duplicate of the
 * original that the destructor puts back.
 */
#include "engine/platform/QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

QuietStderr::QuietStderr(bool quiet) {
    if (!quiet)
        return;
    // Text buffered so far belongs on the real stderr, so it goes out before the switch.
    std::fflush(stderr);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // If the redirect fails, saved_ returns to -1 and the destructor restores nothing.
    if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
    ::close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

void QuietStderr::QuietLibraryLogs() {
    // 0 = no messages; OpenAL Soft otherwise prints warnings from its mixing thread too.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
}

}  // namespace engine
