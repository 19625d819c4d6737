#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// Decoded PCM: interleaved float samples in [-1, 1]. Loaded from WAV or OGG files in content
// (any content path ending in .wav or .ogg), or made in code.
//
// A file's header is read at load (format, length); its samples are decoded when first asked
// for, so runs without a sound device never decode (decoding the game's sounds takes longer
// than drawing its first frame). With decode-ahead on, a loaded file decodes on a background
// thread meanwhile, and data() waits for it only if asked before it is done.
class AudioClip : public Asset {
    RAGMERGE_TYPE(AudioClip)
public:
    // Null with `error` set when the file is missing or not a sound libsndfile can read.
    static std::unique_ptr<AudioClip> LoadFile(const std::filesystem::path& file,
                                               std::string& error);
    // For files loaded from now on; the app turns it on when it has a sound device.
    static void SetDecodeAhead(bool on);
    // A clip of the given samples; channels 1 or 2, frequency > 0.
    static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency);

    // The content path, or the name given to Create.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one per channel group).
    int samples() const;
    // Seconds at pitch 1.
    float length() const;
    // Decodes a loaded file on first use (thread-safe).
    const std::vector<float>& data() const;

private:
    struct Decoding;

    std::string name_;
    std::vector<float> data_;
    std::shared_ptr<Decoding> decoding_;  // a loaded file; null for made clips
    int frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
};

}  // namespace engine
