#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

namespace ragmerge {

// The last frame of a headless run, compressed and written on a thread of its own while the
// world and the GL driver are taken down (each costs about as long as the other).
class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    ~ScreenshotWriter() { Finish(); }

    // Reads the bound framebuffer now; the file is written meanwhile.
    void Start(const std::filesystem::path& file, glm::ivec2 size);
    // Waits for the file; false, with the reason on standard error, when it was not written.
    bool Finish();

private:
    std::thread thread_;
    std::vector<std::uint8_t> pixels_;
    std::string error_;
    bool ok_ = true;
};

// Reads the bound framebuffer and writes it at once; false, with the reason on standard error.
bool SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size);

}  // namespace ragmerge
