/*
 * Reads the framebuffer on the calling thread and leaves the PNG to a worker thread, which Finish
 * joins before its result is read.
 */
#include "app/Screenshot.h"

#include <iostream>

#include "engine/render/GlDevice.h"

namespace ragmerge {

void ScreenshotWriter::Start(const std::filesystem::path& file, glm::ivec2 size) {
    // An earlier worker may still be reading pixels_, so it is joined before they are replaced.
    Finish();
    engine::GlDevice::ReadPixels(size, pixels_);
    ok_ = true;
    thread_ = std::thread(
        [this, file, size] { ok_ = engine::WritePng(file.string(), size, pixels_, error_); });
}

bool ScreenshotWriter::Finish() {
    if (!thread_.joinable())
        return true;
    thread_.join();
    if (!ok_)
        std::cerr << "ragmerge: " << error_ << "\n";
    return ok_;
}

bool SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    ScreenshotWriter writer;
    writer.Start(file, size);
    return writer.Finish();
}

}  // namespace ragmerge
