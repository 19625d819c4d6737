/*
 * Records a short clip to a real file and checks the error for a path that cannot be opened. The
 * tests compile to nothing unless RAGMERGE_RECORDING is non-zero.
 */
#if RAGMERGE_RECORDING
#include "engine/record/VideoEncoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

class VideoEncoderTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("ragmerge-video-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(VideoEncoderTest, OddSidesLoseALineAndTheFileIsWhole) {
    std::string error;
    auto encoder = engine::VideoEncoder::Open(dir / "odd.mp4", {65, 33}, 30, 48000, error);
    ASSERT_TRUE(encoder) << error;
    EXPECT_EQ(encoder->size(), glm::ivec2(64, 32)) << "H.264 needs even sides";
    // Frames are still passed at the requested 65 x 33, not at the encoder's 64 x 32.
    std::vector<std::uint8_t> rgba(65 * 33 * 4, 200);
    // At 48000 Hz and 30 frames a second, one picture lasts 1600 samples, times two channels.
    std::vector<float> sound(1600 * 2, 0.25f);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(encoder->AddFrame(rgba.data(), error)) << error;
        ASSERT_TRUE(encoder->AddAudio(sound.data(), 1600, error)) << error;
    }
    ASSERT_TRUE(encoder->Finish(error)) << error;
    EXPECT_GT(fs::file_size(dir / "odd.mp4"), 1000u);
}

TEST_F(VideoEncoderTest, AFileThatCannotBeMadeIsNamed) {
    std::string error;
    const fs::path file = dir / "no" / "such" / "clip.mp4";
    EXPECT_FALSE(engine::VideoEncoder::Open(file, {64, 64}, 30, 0, error));
    EXPECT_NE(error.find("cannot record '" + file.string() + "'"), std::string::npos) << error;
}

}  // namespace
#endif
