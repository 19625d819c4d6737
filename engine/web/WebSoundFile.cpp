// The browser build's sound files: PCM WAVE (8, 16, 24 or 32 bit integers, 32-bit float) read
// here, Ogg Vorbis decoded by vorbisfile, both to interleaved floats in [-1, 1], behind the
// part of libsndfile's interface that engine/audio uses.
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// State behind one open handle. A WAVE file fills samples and leaves ogg unused; an Ogg file does
// the opposite.
struct SNDFILE_tag {
    // Set only after ov_fopen has succeeded, so sf_close knows whether ogg holds anything to
    // clear.
    bool vorbis = false;
    OggVorbis_File ogg{};
    std::vector<float> samples;  // WAVE: all of it, read at open
    sf_count_t position = 0;     // frames handed out
    int channels = 1;
};

namespace {

std::string lastError = "no error";

// Bytes promote to signed int, so the top one is made unsigned before its shift by 24, which could
// otherwise reach the sign bit.
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool Fail(const std::string& why) {
    lastError = why;
    return false;
}

bool ReadWave(const std::vector<unsigned char>& bytes, SNDFILE_tag& file, SF_INFO& info) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail("not a WAVE or Ogg Vorbis file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // A chunk may claim more bytes than the file has left, as when the file is cut short;
        // reads stay within what is there.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        // Sixteen bytes reach through the bit depth at offset 14. A shorter format chunk is passed
        // over, and if no other follows, channels stays 0 and the check after the loop refuses the
        // file.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = Le16(&bytes[body]);
            channels = Le16(&bytes[body + 2]);
            rate = static_cast<int>(Le32(&bytes[body + 4]));
            bits = Le16(&bytes[body + 14]);
            if (format == 0xFFFE && available >= 26)  // extensible: the sub-format's tag
                format = Le16(&bytes[body + 24]);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = &bytes[body];
            dataSize = available;
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on by 6 bytes.
        at = body + size + (size & 1);
    }
    const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == 3 && bits == 32;
    if (data == nullptr || channels < 1 || rate <= 0 || (!integer && !floating))
        return Fail("unsupported WAVE encoding (PCM integers or 32-bit float needed)");
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    // Whole frames only: 10 bytes of 16-bit stereo are 5 samples, cut to 4, which is 2 frames.
    const std::size_t count =
        dataSize / width / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    file.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * width;
        float v = 0.0f;
        if (floating) {
            std::memcpy(&v, p, 4);
        } else if (bits == 8) {
            // Eight-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(Le16(p)) / 32768.0f;
        } else if (bits == 24) {
            const std::uint32_t raw = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
            // Shifting up and back down by 8 spreads the sign bit: 0xFFFFFF becomes 0xFFFFFF00,
            // which is -256, then -1.
            v = static_cast<float>(static_cast<std::int32_t>(raw << 8) >> 8) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<std::int32_t>(Le32(p)) / 2147483648.0);
        }
        file.samples[i] = v;
    }
    file.channels = channels;
    info.channels = channels;
    info.samplerate = rate;
    info.frames = static_cast<sf_count_t>(count / static_cast<std::size_t>(channels));
    return true;
}

bool OpenVorbis(const char* path, SNDFILE_tag& file, SF_INFO& info) {
    if (ov_fopen(path, &file.ogg) != 0)
        return Fail("not a readable Ogg Vorbis file");
    file.vorbis = true;
    const vorbis_info* vi = ov_info(&file.ogg, -1);
    const ogg_int64_t frames = ov_pcm_total(&file.ogg, -1);
    // A negative total is vorbisfile's error answer, for instance for a stream it cannot seek. The
    // decoder is open by now, and sf_close will clear it because vorbis is already set.
    if (vi == nullptr || frames < 0)
        return Fail("Ogg Vorbis file without a length");
    file.channels = vi->channels;
    info.channels = vi->channels;
    info.samplerate = static_cast<int>(vi->rate);
    info.frames = frames;
    return true;
}

}  // namespace

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    if (mode != SFM_READ || info == nullptr) {
        lastError = "only reading is supported";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lastError = std::string("cannot open '") + path + "'";
        return nullptr;
    }
    char magic[4] = {};
    in.read(magic, 4);
    auto* file = new SNDFILE_tag();
    *info = SF_INFO{};
    bool ok;
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        in.close();
        ok = OpenVorbis(path, *file, *info);
    } else {
        in.seekg(0);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        ok = ReadWave(bytes, *file, *info);
    }
    // Either reader can fail with the handle partly filled; sf_close frees it in both states.
    if (!ok) {
        sf_close(file);
        return nullptr;
    }
    return file;
}

// Returns how many frames it gave: fewer than asked near the end, then 0. The buffer needs room
// for frames times channels floats.
sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames) {
    if (file == nullptr || frames <= 0)
        return 0;
    if (!file->vorbis) {
        const sf_count_t total = static_cast<sf_count_t>(file->samples.size()) / file->channels;
        const sf_count_t n = std::min(frames, total - file->position);
        std::copy_n(file->samples.begin() + file->position * file->channels, n * file->channels,
                    out);
        file->position += n;
        return n;
    }
    sf_count_t done = 0;
    // One call may decode less than asked, so this repeats until the request is met, the stream
    // ends (0) or an error comes back (negative).
    while (done < frames) {
        float** planes = nullptr;
        int section = 0;
        const long got =
            ov_read_float(&file->ogg, &planes, static_cast<int>(frames - done), &section);
        if (got <= 0)
            break;
        // The decoder gives one array per channel; they are interleaved after the frames already
        // done. In stereo, with done at 100, frame 3 of channel 1 lands at index 207.
        for (long f = 0; f < got; ++f)
            for (int c = 0; c < file->channels; ++c)
                out[(done + f) * file->channels + c] = planes[c][f];
        done += got;
    }
    file->position += done;
    return done;
}

int sf_close(SNDFILE* file) {
    if (file == nullptr)
        return 0;
    if (file->vorbis)
        ov_clear(&file->ogg);
    delete file;
    return 0;
}

// The handle is ignored, since a failed sf_open returns none to ask about. A later success does
// not reset the text, so it means something only straight after a failure.
const char* sf_strerror(SNDFILE*) {
    return lastError.c_str();
}
