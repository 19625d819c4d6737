#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One running game per data directory: an advisory lock on the directory itself (and on
// <dataDir>/ragmerge.lock), held for the object's life and released by the system when the
// process ends however it ends. Deleting the lock file does not release it. The file holds the
// holder's process id, for the message a second instance gives.
class InstanceLock {
public:
    static constexpr const char* kFileName = "ragmerge.lock";

    // Null with a message naming the directory (and the running instance's process id when it
    // can be read) when another process holds the lock or the file cannot be made.
    static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dataDir,
                                                 std::string* error);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    InstanceLock(int folder, int fd) : folder_(folder), fd_(fd) {}
    int folder_;
    int fd_;
};

}  // namespace engine
