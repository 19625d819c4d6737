/*
 * Chooses the folder for the game's saved data and proves that it can be used. Environment values
 * are gathered into a struct first, so the choice itself depends on its arguments alone and
 * touches no disk. The resulting path may be empty, and EnsureWritableDirectory turns that into an
 * error message. The two checks test by really opening files, then remove what they created.
 */
#include "engine/platform/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Quoted.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "ragmerge";

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

std::optional<std::string> PasswordHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when there is no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    // pw_dir points into the local buffer, so the text must be copied before returning.
    return std::string(found->pw_dir);
}

}  // namespace

DataDirectoryEnvironment CurrentDataDirectoryEnvironment() {
    DataDirectoryEnvironment environment;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        environment.xdgDataHome = xdg;
    }
    // A HOME that is set but empty is kept as empty, so the password database is not consulted and
    // ResolveDataDirectory skips it.
    if (const char* home = std::getenv("HOME")) {
        environment.home = home;
    } else {
        environment.home = PasswordHome();
    }
    return environment;
}

std::filesystem::path ResolveDataDirectory(std::optional<std::filesystem::path> override,
                                           const DataDirectoryEnvironment& environment) {
    if (override) {
        return *override;
    }
    if (environment.xdgDataHome && !environment.xdgDataHome->empty()) {
        std::filesystem::path xdg(*environment.xdgDataHome);
        // With XDG_DATA_HOME=/data the result is /data/ragmerge; with a relative value such as
        // data, control falls through to HOME.
        if (xdg.is_absolute()) {
            return xdg / kAppFolder;
        }
    }
    if (environment.home && !environment.home->empty()) {
        return std::filesystem::path(*environment.home) / ".local" / "share" / kAppFolder;
    }
    return {};
}

std::filesystem::path ResolveDataDirectory(std::optional<std::filesystem::path> override) {
    return ResolveDataDirectory(std::move(override), CurrentDataDirectoryEnvironment());
}

bool EnsureWritableDirectory(const std::filesystem::path& directory, std::string* error) {
    if (directory.empty()) {
        SetError(error,
                 "no data directory: neither XDG_DATA_HOME nor HOME gives one; pass --data-dir");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        SetError(error, "cannot create data directory " + Quoted(directory) + ": " + ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(directory, ec)) {
        SetError(error, "data directory " + Quoted(directory) + " is not a directory");
        return false;
    }
    // Access bits lie for root and for some mounts: only a real file creation is proof.
    std::string probe = (directory / (".write-test-" + std::to_string(getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "data directory " + Quoted(directory) +
                            " is not writable: " + std::strerror(errno));
        return false;
    }
    const char byte = 0;
    // Writing a byte matters because a full disk can allow the file to be created yet refuse its
    // contents.
    bool wrote = ::write(fd, &byte, 1) == 1;
    // Saved at once, since close and unlink may overwrite errno before the message is built.
    int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) {
        SetError(error, "data directory " + Quoted(directory) +
                            " is not writable: " + std::strerror(writeErrno));
        return false;
    }
    return true;
}

bool CheckFileWritable(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // Tested first so that a directory gets a plain reason before any open is tried.
    if (std::filesystem::is_directory(file, ec)) {
        SetError(error, Quoted(file) + ": " + std::strerror(EISDIR));
        return false;
    }
    // Must be read before the open, which creates a missing file; afterwards there would be no
    // telling whether to remove it.
    const bool existed = std::filesystem::exists(file, ec);
    // No O_TRUNC: a check must not empty a file that the run would only replace at its end.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Quoted(file) + ": " + std::strerror(errno));
        return false;
    }
    ::close(fd);
    if (!existed)
        ::unlink(file.c_str());
    return true;
}

}  // namespace engine
