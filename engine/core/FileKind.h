#pragma once

#include <sys/stat.h>

namespace engine {

// What a file that is not a regular file is, in words for a message ("a FIFO").
const char* KindOfFile(mode_t mode);

}  // namespace engine
