// Synthesises the game's sounds: short effects as 16-bit WAV, music tracks as OGG Vorbis, all
// mono. Deterministic: the same binary writes the same files.
//   ragmerge_synth OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sndfile.h>

#include "tools/common/OutputDirectory.h"

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

struct Noise {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

using Buffer = std::vector<float>;

Buffer Silence(float seconds) {
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float Envelope(float t, float attack, float decay) {
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Adds a tone with a pitch glide from f0 to f1; shape 0 sine, 1 square-ish, 2 triangle.
void Tone(Buffer& b, float start, float seconds, float f0, float f1, float gain, float attack,
          float decay, int shape = 0) {
    float phase = 0.0f;
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (b.size() < s0 + n)
        b.resize(s0 + n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = f0 + (f1 - f0) * (t / seconds);
        phase += 2 * kPi * f / kRate;
        float v = std::sin(phase);
        if (shape == 1)
            v = std::tanh(v * 4.0f) * 0.6f;
        if (shape == 2)
            v = 2.0f / kPi * std::asin(v);
        b[s0 + i] += v * gain * Envelope(t, attack, decay);
    }
}

void NoiseBurst(Buffer& b, float start, float seconds, float gain, float decay, float lowpass) {
    Noise rng;
    float y = 0.0f;
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (b.size() < s0 + n)
        b.resize(s0 + n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        y += (rng.Next() - y) * lowpass;
        b[s0 + i] += y * gain * Envelope(t, 0.002f, decay);
    }
}

void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : b) v *= peak / m;
    // Short fades so no clip starts or ends with a click.
    std::size_t fade = std::min<std::size_t>(b.size() / 2, kRate / 200);
    for (std::size_t i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(fade);
        b[i] *= k;
        b[b.size() - 1 - i] *= k;
    }
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

Buffer Jingle(const std::vector<int>& notes, float step, int shape) {
    Buffer b = Silence(step * static_cast<float>(notes.size()) + 0.6f);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        float f = Note(notes[i]);
        Tone(b, step * static_cast<float>(i), 0.6f, f, f, 0.5f, 0.01f, 0.18f, shape);
        Tone(b, step * static_cast<float>(i), 0.6f, f * 2, f * 2, 0.15f, 0.01f, 0.12f);
    }
    return b;
}

// A looping tune: bass, chords and a melody over a fixed progression.
Buffer Music(int seed, float bpm, const std::vector<int>& progression, float seconds) {
    Buffer b = Silence(seconds);
    float beat = 60.0f / bpm;
    Noise rng;
    rng.state = 0x9E3779B9u * static_cast<std::uint32_t>(seed + 1);
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    int beats = static_cast<int>(seconds / beat);
    for (int i = 0; i < beats; ++i) {
        float t = static_cast<float>(i) * beat;
        int root =
            progression[static_cast<std::size_t>((i / 4) % static_cast<int>(progression.size()))];
        if (i % 2 == 0)
            Tone(b, t, beat * 1.8f, Note(root - 24), Note(root - 24), 0.35f, 0.01f, 0.35f, 2);
        if (i % 4 == 0) {
            for (int k : {0, 4, 7})
                Tone(b, t, beat * 3.5f, Note(root - 12 + k), Note(root - 12 + k), 0.08f, 0.08f,
                     1.2f);
        }
        if (i % 2 == 1)
            NoiseBurst(b, t, 0.08f, 0.05f, 0.02f, 0.6f);
        // Melody: eighth notes from the pentatonic scale on most beats.
        for (int half = 0; half < 2; ++half) {
            if ((rng.Next() + 1.0f) * 0.5f < 0.35f)
                continue;
            int step = static_cast<int>((rng.Next() + 1.0f) * 0.5f * 7.99f);
            float f = Note(root + scale[step]);
            Tone(b, t + half * beat * 0.5f, beat * 0.6f, f, f, 0.16f, 0.005f, 0.15f, 1);
        }
    }
    return b;
}

bool Write(const std::filesystem::path& file, const Buffer& b, bool ogg) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (sf == nullptr)
        return false;
    if (ogg) {
        double quality = 0.3;
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    sf_count_t written = sf_write_float(sf, b.data(), static_cast<sf_count_t>(b.size()));
    sf_close(sf);
    return written == static_cast<sf_count_t>(b.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    if (!tools::OutputDirectory(argc, argv, out))
        return 2;
    struct Sound {
        const char* name;
        Buffer buffer;
        bool ogg;
    };
    std::vector<Sound> sounds;
    auto add = [&](const char* name, Buffer b, bool ogg = false) {
        Normalize(b, ogg ? 0.7f : 0.85f);
        sounds.push_back({name, std::move(b), ogg});
    };
    {
        Buffer b = Silence(0.25f);
        NoiseBurst(b, 0, 0.25f, 0.8f, 0.05f, 0.3f);
        Tone(b, 0, 0.2f, 180, 60, 0.8f, 0.002f, 0.06f);
        add("hit1.wav", b);
    }
    {
        Buffer b = Silence(0.3f);
        NoiseBurst(b, 0, 0.3f, 0.7f, 0.07f, 0.2f);
        Tone(b, 0, 0.25f, 140, 50, 0.9f, 0.002f, 0.08f);
        add("hit2.wav", b);
    }
    {
        Buffer b = Silence(0.35f);
        Tone(b, 0, 0.1f, Note(15), Note(15), 0.5f, 0.003f, 0.08f);
        Tone(b, 0.08f, 0.27f, Note(20), Note(20), 0.5f, 0.003f, 0.12f);
        add("coin.wav", b);
    }
    {
        Buffer b = Silence(0.5f);
        Tone(b, 0, 0.5f, Note(27), Note(27), 0.5f, 0.002f, 0.15f);
        Tone(b, 0, 0.5f, Note(39), Note(39), 0.2f, 0.002f, 0.08f);
        add("ding.wav", b);
    }
    {
        Buffer b = Silence(0.08f);
        Tone(b, 0, 0.08f, 1400, 900, 0.6f, 0.001f, 0.015f, 1);
        add("click.wav", b);
    }
    {
        Buffer b = Silence(0.6f);
        Tone(b, 0, 0.6f, 220, 880, 0.5f, 0.01f, 0.25f, 2);
        Tone(b, 0.1f, 0.5f, 330, 1320, 0.3f, 0.01f, 0.2f);
        NoiseBurst(b, 0, 0.3f, 0.15f, 0.1f, 0.5f);
        add("merge.wav", b);
    }
    {
        Buffer b = Silence(0.18f);
        NoiseBurst(b, 0, 0.18f, 0.6f, 0.04f, 0.7f);
        Tone(b, 0, 0.12f, 700, 200, 0.4f, 0.001f, 0.04f, 1);
        add("shoot.wav", b);
    }
    {
        Buffer b = Silence(1.0f);
        Tone(b, 0, 1.0f, 900, 300, 0.5f, 0.05f, 0.5f, 1);
        add("fall.wav", b);
    }
    add("win1.wav", Jingle({3, 7, 10, 15}, 0.14f, 2));
    add("win2.wav", Jingle({10, 15, 19, 22, 27}, 0.12f, 0));
    add("fail1.wav", Jingle({7, 6, 5, 2}, 0.22f, 2));
    add("fail2.wav", Jingle({2, -2, -5}, 0.3f, 0));
    add("music1.ogg", Music(1, 112, {0, -4, 3, -2}, 32.0f), true);
    add("music2.ogg", Music(2, 96, {-5, 0, -7, -2}, 32.0f), true);
    add("music3.ogg", Music(3, 126, {2, 5, 0, -3}, 32.0f), true);
    for (const Sound& s : sounds) {
        if (!Write(out / s.name, s.buffer, s.ogg)) {
            std::fprintf(stderr, "cannot write %s\n", (out / s.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
