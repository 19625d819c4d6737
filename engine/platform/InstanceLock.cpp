/*
 * Lets one running game at a time own a data directory. Acquire locks the folder, then the lock
 * file inside it, and writes its process id there once both are held. A loser reads that id to
 * name the holder in its error. The returned object owns both descriptors, and closing them
 * releases the locks.
 */
#include "engine/platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Returns the id only if the text is all digits after trailing newlines and spaces are trimmed, so
// "4312\n" gives "4312". An empty, unreadable or damaged file gives "", and the message then omits
// the process.
std::string ReadHolder(int fd) {
    char buffer[32] = {};
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    return digits ? text : "";
}

// LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting. The error is handed
// out separately because later calls, such as close, may change errno.
bool LockNow(int fd, int& lockErrno) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    lockErrno = rc == 0 ? 0 : errno;
    return rc == 0;
}

std::string InUse(const std::filesystem::path& dataDir, const std::string& holder) {
    return "data directory '" + dataDir.string() + "' is in use by another running ragmerge" +
           (holder.empty() ? std::string() : " (process " + holder + ")") +
           "; close it or pass another --data-dir";
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataDir,
                                                    std::string* error) {
    auto fail = [error](std::string message) {
        if (error != nullptr)
            *error = std::move(message);
        return nullptr;
    };
    const std::filesystem::path file = dataDir / kFileName;
    // The lock is held on the folder itself, which cannot be deleted while it holds the saves;
    // the lock file only names the holder (and keeps older games out).
    const int folder = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail("cannot open the data directory '" + dataDir.string() +
                    "': " + std::strerror(errno));
    int lockErrno = 0;
    if (!LockNow(folder, lockErrno)) {
        ::close(folder);
        // Opened without O_CREAT: this instance lost, so it reads the file if present but must not
        // make one.
        const int named = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        const std::string holder = named >= 0 ? ReadHolder(named) : "";
        if (named >= 0)
            ::close(named);
        if (lockErrno == EWOULDBLOCK)
            return fail(InUse(dataDir, holder));
        return fail("cannot lock '" + dataDir.string() + "': " + std::strerror(lockErrno));
    }
    // O_TRUNC is left out on purpose, because the file may still carry another holder's id until
    // its lock is won.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        ::close(folder);
        return fail("cannot create the lock file '" + file.string() + "': " + std::strerror(errno));
    }
    if (!LockNow(fd, lockErrno)) {
        // Has to be read before the descriptor is closed.
        const std::string holder = ReadHolder(fd);
        ::close(fd);
        ::close(folder);
        if (lockErrno == EWOULDBLOCK)
            return fail(InUse(dataDir, holder));
        return fail("cannot lock '" + file.string() + "': " + std::strerror(lockErrno));
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Best effort: the lock works without the id, only the message is poorer.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(folder, fd));
}

// The file is released before the folder, the reverse of Acquire. A newcomer that wins the folder
// therefore finds the file already unlocked by this object.
InstanceLock::~InstanceLock() {
    ::close(fd_);
    ::close(folder_);
}

}  // namespace engine
