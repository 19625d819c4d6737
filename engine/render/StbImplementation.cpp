// The one translation unit that compiles stb_image and stb_image_write.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/RendererThreads.h"
#include "engine/render/PngDeflate.h"

namespace {

// PNG data through zlib's deflate at its fastest setting, on two cores where there are: stb's
// own compressor at its lowest setting takes longer than drawing the frame the screenshot is
// of, and the screenshot is the last thing a headless run waits for.
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
    std::vector<unsigned char> stream;
    if (length < 0 || !engine::DeflateForPng(data, static_cast<std::size_t>(length),
                                             std::min(engine::AllowedCoreCount(), 2), stream))
        return nullptr;
    auto* out = static_cast<unsigned char*>(std::malloc(stream.size()));
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, stream.data(), stream.size());
    *outLength = static_cast<int>(stream.size());
    return out;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS Deflate
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop
