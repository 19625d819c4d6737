#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

// An MP4 file being written: H.264 video at a fixed frame rate and, when `sampleRate` is not 0,
// AAC stereo sound. Not thread-safe; Recording drives it from a thread of its own.
class VideoEncoder {
public:
    // Null with `error` when the file or an encoder cannot be opened. H.264 needs even sides, so
    // an odd width or height loses its last column or row.
    static std::unique_ptr<VideoEncoder> Open(const std::filesystem::path& file, glm::ivec2 size,
                                              int fps, int sampleRate, std::string& error);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // One frame of top-down RGBA pixels of the size given at Open.
    bool AddFrame(const std::uint8_t* rgba, std::string& error);
    // Interleaved stereo float samples.
    bool AddAudio(const float* samples, int frames, std::string& error);
    // Flushes the encoders and closes the file.
    bool Finish(std::string& error);

    glm::ivec2 size() const { return size_; }

private:
    VideoEncoder() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    glm::ivec2 size_{0};
};

}  // namespace engine
