/*
 * Appends a line to a file whenever the store reports a commit. FromEnvironment opens the file,
 * the constructor registers Write as the store's observer and the destructor removes it, so the
 * store must outlive the log.
 */
#include "app/CommitLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/ProgramClock.h"

namespace ragmerge {

std::unique_ptr<CommitLog> CommitLog::FromEnvironment(engine::Prefs& prefs, std::string& error,
                                                      bool& ok) {
    // Tells the two null results apart: it stays true when no log was asked for and turns false
    // when the open failed.
    ok = true;
    const char* file = std::getenv("RAGMERGE_COMMIT_LOG");
    if (file == nullptr || file[0] == '\0')
        return nullptr;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        ok = false;
        error =
            std::string("RAGMERGE_COMMIT_LOG: cannot open '") + file + "': " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<CommitLog>(new CommitLog(prefs, fd));
}

CommitLog::CommitLog(engine::Prefs& prefs, int fd) : prefs_(prefs), fd_(fd) {
    prefs_.SetCommitObserver([this](const engine::Prefs& p) { Write(p); });
}

CommitLog::~CommitLog() {
    // The observer captured `this`, so it has to go before the log does.
    prefs_.SetCommitObserver({});
    ::close(fd_);
}

void CommitLog::Write(const engine::Prefs& prefs) {
    char line[96];
    // Commits can still come after the world has gone.
    const long long frame =
        world_ != nullptr ? static_cast<long long>(world_->time().frameCount) : -1;
    const int length =
        std::snprintf(line, sizeof line, "%lld %.0f %016" PRIx64 "\n", frame,
                      engine::SecondsSinceProgramStart() * 1000.0, prefs.Fingerprint());
    [[maybe_unused]] const ssize_t written = ::write(fd_, line, static_cast<size_t>(length));
}

}  // namespace ragmerge
