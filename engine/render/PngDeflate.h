#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A zlib stream of `data` at zlib's fastest setting, the way a PNG's image data is stored. Large
// inputs are cut into up to `parts` pieces deflated side by side, each on a thread of its own
// (no piece refers back into the one before, which costs a little size), joined into the one
// stream any inflater reads. False when zlib fails or memory runs out.
bool DeflateForPng(const unsigned char* data, std::size_t length, int parts,
                   std::vector<unsigned char>& out);

// An 8-bit RGBA PNG of `rgba` (rows top first) as file bytes: each row's filter chosen as most
// encoders do (the least sum of absolute filtered bytes), the rows cut into up to `parts` bands
// that are filtered and deflated side by side. False when zlib fails.
bool EncodePng(int width, int height, const std::uint8_t* rgba, int parts,
               std::vector<unsigned char>& out);

}  // namespace engine
