// The one translation unit that compiles stb_image and stb_image_write.
#include <zlib.h>

#include <cstdlib>

namespace {

// PNG data through zlib's deflate at its fastest level: stb's own compressor at its lowest
// setting takes longer than drawing the frame the screenshot is of.
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr)
        return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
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
