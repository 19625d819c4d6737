// Synthesises the game's sound effects as mono 16-bit WAV, several takes of each where the game
// picks one at random. Deterministic: the same binary writes the same files. The music is
// composed and rendered apart (MusicComposer.cpp, render-music.sh).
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

// Noise through a low-pass whose cutoff sweeps from lp0 to lp1, under a swell that peaks at
// `peak` (share of the length): the air of something thrown past.
void Whoosh(Buffer& b, float start, float seconds, float gain, float lp0, float lp1, float peak,
            std::uint32_t seed) {
    Noise rng;
    rng.state = seed;
    float y1 = 0.0f, y2 = 0.0f;
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (b.size() < s0 + n)
        b.resize(s0 + n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n);
        float lp = lp0 + (lp1 - lp0) * u;
        y1 += (rng.Next() - y1) * lp;
        y2 += (y1 - y2) * lp;
        float env = u < peak ? u / peak : std::pow(1.0f - (u - peak) / (1.0f - peak), 2.0f);
        b[s0 + i] += (y1 - y2) * gain * env * env;
    }
}

// A plucked string (Karplus-Strong): the twang of a bow string.
void Pluck(Buffer& b, float start, float seconds, float hz, float gain, float damping,
           std::uint32_t seed) {
    Noise rng;
    rng.state = seed;
    std::vector<float> line(static_cast<std::size_t>(kRate / hz));
    for (float& v : line) v = rng.Next();
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (b.size() < s0 + n)
        b.resize(s0 + n, 0.0f);
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t next = (at + 1) % line.size();
        float v = line[at];
        line[at] = (v + line[next]) * 0.5f * damping;
        at = next;
        b[s0 + i] += v * gain;
    }
}

// A brassy note: a few harmonics with a soft attack and a little vibrato, for fanfares.
void Horn(Buffer& b, float start, float seconds, float hz, float gain, float bright = 1.0f) {
    std::size_t s0 = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (b.size() < s0 + n + kRate / 4)
        b.resize(s0 + n + kRate / 4, 0.0f);
    float phase = 0.0f;
    const std::size_t total = n + kRate / 4;
    for (std::size_t i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / kRate;
        float vib = 1.0f + 0.004f * std::sin(2 * kPi * 5.5f * t) * std::min(1.0f, t * 3.0f);
        phase += 2 * kPi * hz * vib / kRate;
        float v = 0.0f;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h) *
                 (h == 1 ? 1.0f : bright * 0.8f);
        float env = std::min(1.0f, t / 0.03f);
        if (i >= n)
            env *= std::exp(-static_cast<float>(i - n) / (kRate * 0.06f));
        b[s0 + i] += v * gain * env;
    }
}

// A vowel sung at a falling pitch with a wobble: someone dropping out of sight.
void Scream(Buffer& b, float seconds, float f0, float f1, std::uint32_t seed) {
    Noise rng;
    rng.state = seed;
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (b.size() < n)
        b.resize(n, 0.0f);
    // Formants of an open "ah".
    const float formants[] = {800.0f, 1150.0f, 2900.0f};
    const float weights[] = {1.0f, 0.5f, 0.15f};
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float u = t / seconds;
        float f = f0 * std::pow(f1 / f0, u) * (1.0f + 0.03f * std::sin(2 * kPi * 6.0f * t));
        phase += 2 * kPi * f / kRate;
        float v = 0.0f;
        for (int h = 1; f * static_cast<float>(h) < 4000.0f; ++h) {
            float fh = f * static_cast<float>(h);
            float amp = 0.0f;
            for (int k = 0; k < 3; ++k) {
                float d = (fh - formants[k]) / 180.0f;
                amp += weights[k] * std::exp(-d * d);
            }
            v += std::sin(phase * static_cast<float>(h)) * (amp + 0.02f);
        }
        float env = std::min(1.0f, t / 0.05f) * std::pow(1.0f - u, 0.7f);
        b[i] += (v + rng.Next() * 0.05f) * env * 0.3f;
    }
}

bool Write(const std::filesystem::path& file, const Buffer& b) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (sf == nullptr)
        return false;
    sf_count_t written = sf_write_float(sf, b.data(), static_cast<sf_count_t>(b.size()));
    sf_close(sf);
    return written == static_cast<sf_count_t>(b.size());
}

// Every sound by its file name, each normalised as it is added.
struct Sound {
    std::string name;
    Buffer buffer;
};

class SoundList {
public:
    void operator()(const std::string& name, Buffer b) {
        Normalize(b, 0.85f);
        sounds.push_back({name, std::move(b)});
    }
    std::vector<Sound> sounds;
};

void AddHits(SoundList& add) {
    // Hits: a thud with a slap of noise, four takes of different weight.
    const struct {
        float seconds, f0, f1, noise, lowpass, decay;
    } hits[] = {{0.25f, 180, 60, 0.8f, 0.3f, 0.05f},
                {0.3f, 140, 50, 0.7f, 0.2f, 0.07f},
                {0.22f, 230, 80, 0.9f, 0.45f, 0.035f},
                {0.32f, 120, 45, 0.6f, 0.25f, 0.08f}};
    int take = 1;
    for (const auto& h : hits) {
        Buffer b = Silence(h.seconds);
        NoiseBurst(b, 0, h.seconds, h.noise, h.decay, h.lowpass);
        Tone(b, 0, h.seconds * 0.8f, h.f0, h.f1, 0.8f, 0.002f, h.decay * 1.3f);
        add("hit" + std::to_string(take++) + ".wav", b);
    }
}

// Coins, buttons and the merge.
void AddInterfaceSounds(SoundList& add) {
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
        // A refused tap: two soft, low, falling blips, duller than the click.
        Buffer b = Silence(0.22f);
        Tone(b, 0, 0.09f, 330, 290, 0.5f, 0.004f, 0.03f, 2);
        Tone(b, 0.09f, 0.13f, 250, 200, 0.5f, 0.004f, 0.045f, 2);
        add("denied.wav", b);
    }
    {
        Buffer b = Silence(0.6f);
        Tone(b, 0, 0.6f, 220, 880, 0.5f, 0.01f, 0.25f, 2);
        Tone(b, 0.1f, 0.5f, 330, 1320, 0.3f, 0.01f, 0.2f);
        NoiseBurst(b, 0, 0.3f, 0.15f, 0.1f, 0.5f);
        add("merge.wav", b);
    }
}

void AddShots(SoundList& add) {
    // Shots, two takes each: a rock heaved past (low whoosh), a bow's string released (twang
    // and a thin hiss of the arrow), a spear hurled (long, heavy whoosh),
    // a hand cannon fired (a dull boom, a burst of noise and the ball's rush).
    for (int i = 0; i < 2; ++i) {
        Buffer rock = Silence(0.35f);
        Whoosh(rock, 0, 0.32f + 0.04f * i, 1.2f, 0.05f + 0.02f * i, 0.12f, 0.35f, 101u + i);
        Tone(rock, 0, 0.1f, 110 - 15 * i, 70, 0.25f, 0.005f, 0.04f);
        add(i == 0 ? "rock_throw1.wav" : "rock_throw2.wav", rock);

        Buffer bow = Silence(0.4f);
        Pluck(bow, 0, 0.35f, 196.0f + 40.0f * i, 0.8f, 0.992f, 211u + i);
        Whoosh(bow, 0.02f, 0.25f, 0.5f, 0.5f, 0.3f, 0.2f, 307u + i);
        add(i == 0 ? "bow_release1.wav" : "bow_release2.wav", bow);

        Buffer spear = Silence(0.5f);
        Whoosh(spear, 0, 0.48f, 1.2f, 0.03f, 0.09f + 0.03f * i, 0.5f, 401u + i);
        Tone(spear, 0, 0.12f, 160 + 30 * i, 90, 0.2f, 0.004f, 0.05f, 2);
        add(i == 0 ? "spear_throw1.wav" : "spear_throw2.wav", spear);

        Buffer cannon = Silence(0.6f);
        NoiseBurst(cannon, 0, 0.5f, 1.0f, 0.09f + 0.03f * i, 0.12f);
        Tone(cannon, 0, 0.45f, 85 - 12 * i, 38, 0.8f, 0.002f, 0.14f);
        Whoosh(cannon, 0.04f, 0.4f, 0.35f, 0.04f, 0.1f, 0.3f, 601u + i);
        add(i == 0 ? "cannon_shot1.wav" : "cannon_shot2.wav", cannon);
    }
}

// A fighter falling off the stage.
void AddFall(SoundList& add) {
    {
        Buffer b;
        Scream(b, 1.1f, 620.0f, 240.0f, 501u);
        add("fall.wav", b);
    }
}

void AddBattleEnds(SoundList& add) {
    // The end of a battle: a short sting, then a longer phrase over it (the second starts
    // halfway through the first). Bb major for the win, D minor for the loss.
    {
        Buffer b = Silence(0.9f);
        const int notes[] = {1, 5, 8};
        for (int i = 0; i < 3; ++i) Horn(b, 0.11f * i, 0.12f, Note(notes[i]), 0.3f);
        for (int k : {1, 5, 8, 13}) Horn(b, 0.33f, 0.4f, Note(k), 0.18f);
        add("win_sting.wav", b);
    }
    {
        Buffer b = Silence(2.6f);
        const struct {
            float at, seconds;
            int note;
        } tune[] = {{0.0f, 0.2f, 8},  {0.2f, 0.2f, 10}, {0.4f, 0.2f, 12}, {0.6f, 0.4f, 13},
                    {1.0f, 0.2f, 12}, {1.2f, 0.2f, 13}, {1.4f, 0.9f, 17}};
        for (const auto& n : tune) Horn(b, n.at, n.seconds, Note(n.note), 0.28f);
        for (int k : {-11, -7, -4}) Horn(b, 0.0f, 0.9f, Note(k), 0.08f, 0.5f);
        for (int k : {-9, -6, -2}) Horn(b, 1.0f, 0.4f, Note(k), 0.08f, 0.5f);
        for (int k : {-11, -7, -4, 1}) Horn(b, 1.4f, 0.9f, Note(k), 0.08f, 0.5f);
        Tone(b, 1.4f, 1.2f, Note(29), Note(29), 0.08f, 0.005f, 0.5f);
        add("win_phrase.wav", b);
    }
    {
        Buffer b = Silence(1.1f);
        const int notes[] = {5, 4, 3};
        for (int i = 0; i < 3; ++i) Horn(b, 0.22f * i, 0.2f, Note(notes[i]), 0.3f, 0.6f);
        Horn(b, 0.66f, 0.35f, Note(2), 0.3f, 0.6f);
        add("fail_sting.wav", b);
    }
    {
        Buffer b = Silence(2.8f);
        const struct {
            float at, seconds;
            int note;
        } tune[] = {{0.0f, 0.35f, 5},
                    {0.4f, 0.35f, 3},
                    {0.8f, 0.35f, 0},
                    {1.2f, 0.7f, 1},
                    {2.0f, 0.7f, -7}};
        for (const auto& n : tune) Horn(b, n.at, n.seconds, Note(n.note), 0.26f, 0.5f);
        for (int k : {-19, -16, -12}) Horn(b, 0.0f, 1.1f, Note(k), 0.07f, 0.3f);
        for (int k : {-23, -19, -16}) Horn(b, 1.2f, 0.7f, Note(k), 0.07f, 0.3f);
        for (int k : {-19, -16, -12}) Horn(b, 2.0f, 0.7f, Note(k), 0.07f, 0.3f);
        add("fail_phrase.wav", b);
    }
}

void AddCaptureEnds(SoundList& add) {
    // Capture mode: longer, bigger first sounds for recorded footage.
    {
        Buffer b = Silence(1.8f);
        const int notes[] = {-4, 1, 5, 8, 13};
        for (int i = 0; i < 5; ++i) Horn(b, 0.12f * i, 0.14f, Note(notes[i]), 0.28f);
        for (int k : {1, 5, 8, 13, 17}) Horn(b, 0.6f, 0.9f, Note(k), 0.14f);
        NoiseBurst(b, 0.6f, 1.0f, 0.12f, 0.35f, 0.6f);
        add("win_creative.wav", b);
    }
    {
        Buffer b = Silence(1.8f);
        // A sliding "wah, wah, wah, waaah".
        const float starts[] = {0.0f, 0.35f, 0.7f, 1.05f};
        const int notes[] = {-2, -3, -4, -5};
        for (int i = 0; i < 4; ++i) {
            float f = Note(notes[i] - 12);
            Tone(b, starts[i], i == 3 ? 0.75f : 0.32f, f, i == 3 ? f * 0.9f : f, 0.4f, 0.03f,
                 i == 3 ? 0.5f : 0.2f, 1);
        }
        add("fail_creative.wav", b);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    if (!tools::OutputDirectory(argc, argv, out))
        return 2;
    SoundList add;
    AddHits(add);
    AddInterfaceSounds(add);
    AddShots(add);
    AddFall(add);
    AddBattleEnds(add);
    AddCaptureEnds(add);
    for (const Sound& s : add.sounds) {
        if (!Write(out / s.name, s.buffer)) {
            std::fprintf(stderr, "cannot write %s\n", (out / s.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
