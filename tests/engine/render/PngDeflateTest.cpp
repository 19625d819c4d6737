/*
 * Round-trips generated bytes through the PNG deflater and the PNG encoder and compares what comes
 * back. Raw streams are unpacked by zlib and whole images by stb_image, so a mistake in the code
 * under test is not mirrored by its own reader. The data comes from seeds derived from its length,
 * so a failing case fails the same way on each run.
 */
#include "engine/render/PngDeflate.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Gives back the unpacked bytes, or an empty vector if zlib rejects the stream. The buffer has one
// byte to spare, so a stream that unpacks to one byte too many shows up as a size mismatch instead
// of passing.
std::vector<unsigned char> Inflate(const std::vector<unsigned char>& stream, std::size_t expected) {
    std::vector<unsigned char> out(expected + 1);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Rows like a game frame's: flat runs, gradients and noise.
std::vector<unsigned char> FrameLike(std::size_t length, unsigned seed) {
    // Blocks of 4096 bytes take turns: flat 0x40, a ramp that rises by one every 64 bytes, then
    // noise. Byte 4096 starts the first ramp at 64, and byte 8192 the first noise.
    std::mt19937 random(seed);
    std::vector<unsigned char> data(length);
    for (std::size_t i = 0; i < length; ++i)
        data[i] = (i / 4096) % 3 == 0   ? 0x40
                  : (i / 4096) % 3 == 1 ? static_cast<unsigned char>(i / 64)
                                        : static_cast<unsigned char>(random());
    return data;
}

TEST(PngDeflateTest, AnyCutInflatesToTheSameBytes) {
    struct Case {
        std::size_t length;
        int parts;
    };
    // Empty, one piece, pieces cut unevenly, more parts asked than the data is worth.
    for (const Case c :
         {Case{0, 2}, Case{1, 2}, Case{1000, 4}, Case{256 * 1024, 2}, Case{540 * 960 * 4 + 960, 2},
          Case{3 * 1024 * 1024 + 7, 3}, Case{2 * 1024 * 1024, 64}, Case{2 * 1024 * 1024, 0}}) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes in " << c.parts << " parts");
        const std::vector<unsigned char> data =
            FrameLike(c.length, static_cast<unsigned>(c.length));
        std::vector<unsigned char> stream;
        ASSERT_TRUE(engine::DeflateForPng(data.data(), data.size(), c.parts, stream));
        EXPECT_EQ(Inflate(stream, data.size()), data);
    }
}

// Noise does not shrink under deflate, so the stream comes out slightly larger than its input and
// the output space must allow for that.
TEST(PngDeflateTest, IncompressibleDataStillFits) {
    std::vector<unsigned char> data(1024 * 1024);
    std::mt19937 random(5);
    for (auto& b : data) b = static_cast<unsigned char>(random());
    std::vector<unsigned char> stream;
    ASSERT_TRUE(engine::DeflateForPng(data.data(), data.size(), 2, stream));
    EXPECT_EQ(Inflate(stream, data.size()), data);
}

// Decoded by another reader, every case gives back its pixels: tiny images, odd widths, fewer
// rows than bands, one band and several, a game-sized frame with flat areas, ramps and noise.
TEST(PngDeflateTest, EncodedImagesDecodeToTheirPixels) {
    struct Case {
        int width, height, parts;
    };
    for (const Case c : {Case{1, 1, 2}, Case{3, 2, 4}, Case{7, 1, 2}, Case{257, 300, 1},
                         Case{540, 960, 2}, Case{540, 960, 3}, Case{333, 1200, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.parts);
        const std::size_t bytes = static_cast<std::size_t>(c.width) * c.height * 4;
        std::vector<unsigned char> rgba = FrameLike(bytes, static_cast<unsigned>(bytes));
        // Alpha bytes sit at 3, 7, 11 and so on; those divisible by 7 (7, 35, 63) become opaque,
        // which is every seventh pixel from pixel 1.
        for (std::size_t i = 3; i < bytes; i += 4)
            if (i % 7 == 0)
                rgba[i] = 255;
        std::vector<unsigned char> png;
        ASSERT_TRUE(engine::EncodePng(c.width, c.height, rgba.data(), c.parts, png));
        int w = 0, h = 0, channels = 0;
        unsigned char* decoded =
            stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // stb_image reports the channels stored in the file, not the 4 asked for, so this shows
        // that alpha was written.
        EXPECT_EQ(channels, 4);
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), decoded));
        stbi_image_free(decoded);
    }
}

TEST(PngDeflateTest, NoImageIsRefused) {
    std::vector<unsigned char> png;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // The buffer holds a single pixel, so a bad size has to be turned down before rows are read
    // from it.
    EXPECT_FALSE(engine::EncodePng(0, 5, pixel, 2, png));
    EXPECT_FALSE(engine::EncodePng(5, -1, pixel, 2, png));
    EXPECT_FALSE(engine::EncodePng(1, 1, nullptr, 2, png));
    EXPECT_TRUE(png.empty());
}

}  // namespace
