#include "engine/platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string ReadHolder(int fd) {
    char buffer[32] = {};
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    return digits ? text : "";
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataDir,
                                                    std::string* error) {
    std::filesystem::path file = dataDir / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error != nullptr)
            *error = "cannot create the lock file '" + file.string() + "': " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int lockErrno = errno;
        std::string holder = ReadHolder(fd);
        ::close(fd);
        if (error != nullptr) {
            if (lockErrno == EWOULDBLOCK) {
                *error = "data directory '" + dataDir.string() +
                         "' is in use by another running ragmerge" +
                         (holder.empty() ? std::string() : " (process " + holder + ")") +
                         "; close it or pass another --data-dir";
            } else {
                *error = "cannot lock '" + file.string() + "': " + std::strerror(lockErrno);
            }
        }
        return nullptr;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Best effort: the lock works without the id, only the message is poorer.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    ::close(fd_);
}

}  // namespace engine
