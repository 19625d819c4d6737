#include "app/CommitLog.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"

namespace ragmerge {

std::unique_ptr<CommitLog> CommitLog::FromEnvironment(engine::Prefs& prefs, std::string& error,
                                                      bool& ok) {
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
    int killAt = 0;
    int killStage = 0;
    if (const char* kill = std::getenv("RAGMERGE_KILL_AT")) {
        char stage[16] = {};
        if (std::sscanf(kill, "%d:%15s", &killAt, stage) != 2 || killAt <= 0) {
            ::close(fd);
            ok = false;
            error =
                std::string("RAGMERGE_KILL_AT: '") + kill + "' is not N:begun|written|committed";
            return nullptr;
        }
        using Stage = engine::Prefs::CommitStage;
        const std::string name = stage;
        killStage = static_cast<int>(name == "begun"     ? Stage::Begun
                                     : name == "written" ? Stage::Written
                                                         : Stage::Committed);
    }
    return std::unique_ptr<CommitLog>(new CommitLog(prefs, fd, killAt, killStage));
}

CommitLog::CommitLog(engine::Prefs& prefs, int fd, int killAt, int killStage)
    : prefs_(prefs), fd_(fd), killAt_(killAt), killStage_(killStage) {
    prefs_.SetCommitObserver([this](const engine::Prefs& p, engine::Prefs::CommitStage stage) {
        Observe(p, static_cast<int>(stage));
    });
}

CommitLog::~CommitLog() {
    prefs_.SetCommitObserver({});
    ::close(fd_);
}

void CommitLog::Observe(const engine::Prefs& prefs, int stage) {
    const bool committed = stage == static_cast<int>(engine::Prefs::CommitStage::Committed);
    if (stage == static_cast<int>(engine::Prefs::CommitStage::Begun))
        ++commits_;
    if (killAt_ == commits_ && killStage_ == stage)
        ::kill(::getpid(), SIGKILL);
    if (!committed)
        return;
    char line[96];
    const long long frame =
        world_ != nullptr ? static_cast<long long>(world_->time().frameCount) : -1;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const int length = std::snprintf(line, sizeof line, "%lld %lld %016" PRIx64 "\n", frame, ms,
                                     prefs.Fingerprint());
    [[maybe_unused]] const ssize_t written = ::write(fd_, line, static_cast<size_t>(length));
}

}  // namespace ragmerge
