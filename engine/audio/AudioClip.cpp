#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include "engine/core/AssetDatabase.h"

namespace engine {

RAGMERGE_REGISTER_ASSET(AudioClip)

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file,
                                               std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (sf == nullptr) {
        error = std::string("cannot decode sound: ") + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(sf);
        error = "unsupported sound: " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz (mono or stereo needed)";
        return nullptr;
    }
    std::vector<float> data(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t read = sf_readf_float(sf, data.data(), info.frames);
    sf_close(sf);
    data.resize(static_cast<std::size_t>(read * info.channels));
    auto clip = Create(file.filename().string(), std::move(data), info.channels, info.samplerate);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::move(name);
    clip->data_ = std::move(samples);
    clip->channels_ = channels == 2 ? 2 : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    return clip;
}

int AudioClip::samples() const {
    return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
}

float AudioClip::length() const {
    return static_cast<float>(samples()) / static_cast<float>(frequency_);
}

namespace {

std::unique_ptr<Asset> LoadClip(const std::filesystem::path& file, std::string& error) {
    auto clip = AudioClip::LoadFile(file, error);
    return clip;
}

const bool registered = [] {
    AssetDatabase::RegisterLoader(".wav", LoadClip);
    AssetDatabase::RegisterLoader(".ogg", LoadClip);
    return true;
}();

}  // namespace

}  // namespace engine
