#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A zlib stream of `data` at zlib's fastest level, the way a PNG's image data is stored. Large
// inputs are cut into up to `parts` pieces deflated side by side, each on a thread of its own
// (no piece refers back into the one before, which costs a little size), joined into the one
// stream any inflater reads. False when zlib fails or memory runs out.
bool DeflateForPng(const unsigned char* data, std::size_t length, int parts,
                   std::vector<unsigned char>& out);

}  // namespace engine
