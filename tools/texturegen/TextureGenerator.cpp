// Draws the tiling surface textures of the scene (grass, arena stone, wood) as PNGs. Every
// pattern is periodic over the image, so the textures repeat without seams.
//   ragmerge_texturegen OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "tools/common/OutputDirectory.h"

namespace {

// Channels are plain floats with 1.0 as full brightness. The arithmetic on them doesn't clamp, so
// a pattern may go past 1.0 until Texture::Save limits it.
struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

// A fixed hash: the textures come out the same on every machine.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic makes overflow wrap in a defined way, which the repeatable result
    // depends on.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, and divides by the largest such value, so the
    // result runs from 0 to 1 with both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Value noise with `cells` cells across a period of 1, so it tiles.
float Noise(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // Wraps lattice indices into 0..cells-1, negatives too. With 64 cells, the right neighbour
        // of cell 63 is 64, which wraps to 0, so the right edge blends into the same values the
        // left edge starts from.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Smoothstep weights have zero slope at 0 and 1, which hides creases along the cell borders.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float Fractal(float u, float v, int cells, int seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int octave = 0; octave < 4; ++octave) {
        // Doubling a whole cell count keeps each octave periodic: 4 gives 4, 8, 16 and 32. The
        // seed changes per octave so the layers don't share lattice values.
        sum += Noise(u, v, cells << octave, seed + octave) * amp;
        weight += amp;
        amp *= 0.5f;
    }
    // The weights add up to 1.875; dividing by them brings the sum back to 0..1.
    return sum / weight;
}

struct Texture {
    int size;
    std::vector<Rgb> px;
    explicit Texture(int s) : size(s), px(static_cast<std::size_t>(s * s)) {}
    // Calls f at pixel centres, row by row, so u and v stay strictly between 0 and 1.
    template <class F>
    void Paint(F f) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                px[static_cast<std::size_t>(y * size + x)] =
                    f((x + 0.5f) / size, (y + 0.5f) / size);
    }
    bool Save(const std::filesystem::path& file) const {
        std::vector<std::uint8_t> bytes(px.size() * 3);
        for (std::size_t i = 0; i < px.size(); ++i) {
            // Clamping must come before the narrowing: Grass can reach 1.06, which would give 270
            // and wrap to 14 in a byte.
            bytes[i * 3 + 0] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].r, 0.f, 1.f) * 255));
            bytes[i * 3 + 1] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].g, 0.f, 1.f) * 255));
            bytes[i * 3 + 2] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].b, 0.f, 1.f) * 255));
        }
        return stbi_write_png(file.string().c_str(), size, size, 3, bytes.data(), size * 3) != 0;
    }
};

// Meadow: patches of lighter and darker grass with fine blades; near white so the material's
// colour sets the hue.
Texture Grass() {
    Texture t(256);
    t.Paint([](float u, float v) {
        const float patches = Fractal(u, v, 4, 11);
        const float blades = Noise(u * 1.0f, v, 64, 23);
        // Ranges from 0.82 to 1.06; the brightest spots saturate to white on saving.
        const float k = 0.86f + 0.16f * patches + 0.08f * (blades - 0.5f);
        return Rgb{k, k, k};
    });
    return t;
}

// Arena floor: 4 x 4 stone slabs with dark grout and a worn, speckled face.
Texture Stone() {
    Texture t(256);
    const Rgb grout{0.62f, 0.6f, 0.56f};
    t.Paint([&](float u, float v) {
        const int n = 4;
        const float x = u * n, y = v * n;
        const int row = static_cast<int>(y);
        // Odd rows shift by half a slab, like brickwork. The row count must stay even, or the
        // offset would not match where the image repeats vertically.
        const float shifted = x + (row % 2 ? 0.5f : 0.0f);
        const float fx = shifted - std::floor(shifted), fy = y - std::floor(y);
        const float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
        // The modulo joins the two halves of a slab cut by the image edge. In row 1, u = 0.95
        // gives shifted 4.3 and u = 0.05 gives 0.7; both become slab 4 and get one tone.
        const int slab = static_cast<int>(std::floor(shifted)) % n + row * n;
        const float tone = 0.88f + 0.1f * Hash(slab, row, 5);
        const float wear = 0.9f + 0.1f * Fractal(u, v, 8, 31);
        const Rgb face = Scale(Rgb{1.0f, 0.98f, 0.95f}, tone * wear);
        // Edge is the distance to the nearest joint in slab widths: grout up to 0.025, full face
        // from 0.055, and an even mix at 0.04.
        const float bevel = std::clamp((edge - 0.025f) / 0.03f, 0.0f, 1.0f);
        return Mix(grout, face, bevel);
    });
    return t;
}

// Planks for fences and board rims.
Texture Wood() {
    Texture t(128);
    t.Paint([](float u, float v) {
        const float grain = Noise(u * 1.0f, v, 32, 41) * 0.6f + Noise(u, v, 8, 43) * 0.4f;
        // Whole cycles over v (24) keep the rings seamless; the periodic grain bends them by up to
        // three cycles.
        const float rings = 0.5f + 0.5f * std::sin((v * 24.0f + grain * 3.0f) * 6.2831853f);
        const float plank = std::fmod(u * 4.0f, 1.0f);
        // Four planks of 32 pixels: only the first pixel centre of each (0.5 / 32 = 0.016) falls
        // below 0.04, so a seam is one pixel wide.
        const float seam = plank < 0.04f ? 0.7f : 1.0f;
        const float k = (0.82f + 0.12f * rings + 0.06f * grain) * seam;
        return Rgb{k, k * 0.96f, k * 0.9f};
    });
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    if (!tools::OutputDirectory(argc, argv, out))
        return 2;
    struct Entry {
        const char* name;
        Texture texture;
    };
    // All textures are drawn before the first is written. A failed write ends the run with 1,
    // leaving files already saved in place.
    const std::vector<Entry> entries = {
        {"grass.png", Grass()}, {"stone.png", Stone()}, {"wood.png", Wood()}};
    for (const Entry& e : entries) {
        if (!e.texture.Save(out / e.name)) {
            std::fprintf(stderr, "cannot write %s\n", (out / e.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
