/*
 * Turns the type bits of a file mode into a phrase with its article, ready for a message.
 */
#include "engine/core/FileKind.h"

namespace engine {

const char* KindOfFile(mode_t mode) {
    // Matches only modes from lstat, since stat follows links.
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

}  // namespace engine
