#include "engine/render/PngDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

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

TEST(PngDeflateTest, IncompressibleDataStillFits) {
    std::vector<unsigned char> data(1024 * 1024);
    std::mt19937 random(5);
    for (auto& b : data) b = static_cast<unsigned char>(random());
    std::vector<unsigned char> stream;
    ASSERT_TRUE(engine::DeflateForPng(data.data(), data.size(), 2, stream));
    EXPECT_EQ(Inflate(stream, data.size()), data);
}

}  // namespace
