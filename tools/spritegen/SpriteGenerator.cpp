// Draws the game's small UI and effect sprites as PNGs: shapes from signed distances with
// one pixel of antialiasing, so they stay crisp at any size they were drawn for.
//   ragmerge_spritegen OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "tools/common/OutputDirectory.h"

namespace {

struct Rgba {
    float r, g, b, a;
};

struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height), {0, 0, 0, 0}) {}

    // Paints `color` over the image where the distance function is negative (inside).
    void Fill(const std::function<float(float, float)>& sdf, Rgba color) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float d = sdf(x + 0.5f, y + 0.5f);
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
                if (cover <= 0)
                    continue;
                Rgba& p = px[static_cast<std::size_t>(y * w + x)];
                float a = cover + p.a * (1 - cover);
                if (a > 0) {
                    p.r = (color.r * cover + p.r * p.a * (1 - cover)) / a;
                    p.g = (color.g * cover + p.g * p.a * (1 - cover)) / a;
                    p.b = (color.b * cover + p.b * p.a * (1 - cover)) / a;
                }
                p.a = a;
            }
        }
    }

    bool Save(const std::filesystem::path& file) const {
        std::vector<std::uint8_t> bytes(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            bytes[i * 4 + 0] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].r, 0.f, 1.f) * 255));
            bytes[i * 4 + 1] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].g, 0.f, 1.f) * 255));
            bytes[i * 4 + 2] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].b, 0.f, 1.f) * 255));
            bytes[i * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(px[i].a, 0.f, 1.f) * 255));
        }
        return stbi_write_png(file.string().c_str(), w, h, 4, bytes.data(), w * 4) != 0;
    }
};

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    return std::hypot(pax - bax * h, pay - bay * h) - r;
}

Image Coin() {
    Image im(128, 128);
    im.Fill([](float x, float y) { return Circle(x, y, 64, 64, 60); }, {0.80f, 0.52f, 0.08f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 64, 64, 50); }, {1.00f, 0.80f, 0.18f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 64, 64, 36); }, {0.95f, 0.68f, 0.12f, 1});
    // Embossed mark: a vertical bar.
    im.Fill([](float x, float y) { return RoundedBox(x, y, 64, 64, 8, 24, 6); },
            {1.0f, 0.86f, 0.35f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 44, 40, 9); }, {1, 1, 0.9f, 0.7f});
    return im;
}

Image Hand() {
    Image im(128, 160);
    Rgba skin{1.0f, 0.86f, 0.72f, 1}, edge{0.35f, 0.22f, 0.15f, 1};
    auto shape = [](float grow) {
        return [grow](float x, float y) {
            float palm = RoundedBox(x, y, 70, 116, 32, 28, 16);
            float finger = Capsule(x, y, 50, 18, 50, 100, 12);
            float k1 = Capsule(x, y, 72, 84, 80, 96, 11);
            float k2 = Capsule(x, y, 90, 90, 96, 102, 10);
            float k3 = Capsule(x, y, 104, 98, 106, 110, 9);
            float thumb = Capsule(x, y, 52, 124, 20, 110, 11);
            return std::min({palm, finger, k1, k2, k3, thumb}) - grow;
        };
    };
    im.Fill(shape(5), edge);
    im.Fill(shape(0), skin);
    return im;
}

Image Button() {
    Image im(96, 96);
    im.Fill([](float x, float y) { return RoundedBox(x, y, 48, 50, 46, 44, 22); },
            {0, 0, 0, 0.25f});
    im.Fill([](float x, float y) { return RoundedBox(x, y, 48, 46, 46, 44, 22); }, {1, 1, 1, 1});
    return im;
}

Image Ring() {
    Image im(128, 128);
    im.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 64, 52)) - 8; }, {1, 1, 1, 1});
    return im;
}

Image Disc(int size) {
    Image im(size, size);
    float c = size * 0.5f;
    im.Fill([c](float x, float y) { return Circle(x, y, c, c, c - 1); }, {1, 1, 1, 1});
    return im;
}

Image Square(int size) {
    Image im(size, size);
    im.Fill([](float, float) { return -10.0f; }, {1, 1, 1, 1});
    return im;
}

// Opaque all round a clear disc (white, for tinting): the iris of the closing level transition.
Image Iris(int size) {
    Image im(size, size);
    float c = size * 0.5f;
    im.Fill([c](float x, float y) { return -Circle(x, y, c, c, c - 2); }, {1, 1, 1, 1});
    return im;
}

// A soft round light, strongest in the middle: the burst behind a result title.
Image Glow(int size) {
    Image im(size, size);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float t =
                std::clamp(1.0f - std::hypot(x + 0.5f - c, y + 0.5f - c) / c, 0.0f, 1.0f);
            im.px[static_cast<std::size_t>(y * size + x)] = {1, 1, 1, t * t};
        }
    }
    return im;
}

// Opaque all round a small soft clear hole (white, for tinting): the lessons darken the screen
// but the taught control through it. The hole is a tenth of the image across, so one image
// stretched far beyond the screen darkens all of it; the edge fades over a third of the radius
// so the hole reads as a spotlight, not a cut-out.
Image SoftHole(int size) {
    Image im(size, size);
    const float c = size * 0.5f;
    const float radius = size / 20.0f;
    const float soft = radius / 3.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            const float t = std::clamp((d - (radius - soft)) / soft, 0.0f, 1.0f);
            im.px[static_cast<std::size_t>(y * size + x)] = {1, 1, 1, t * t * (3 - 2 * t)};
        }
    }
    return im;
}

Image Bar() {
    Image im(64, 32);
    im.Fill([](float x, float y) { return RoundedBox(x, y, 32, 16, 31, 15, 8); }, {1, 1, 1, 1});
    return im;
}

// The tier of a fighter's kind, shown beside its health bar: a dark disc with a gold rim and
// one pip per step of the merge chain.
Image Badge(int tier) {
    Image im(64, 64);
    im.Fill([](float x, float y) { return Circle(x, y, 32, 32, 30); }, {0.12f, 0.13f, 0.2f, 0.92f});
    im.Fill([](float x, float y) { return std::fabs(Circle(x, y, 32, 32, 27)) - 2.2f; },
            {1.0f, 0.8f, 0.25f, 1});
    const bool centre = tier == 1 || tier >= 7;
    const int around = centre ? tier - 1 : tier;
    const float pip = tier <= 6 ? 5.0f : 4.0f;
    if (centre)
        im.Fill([pip](float x, float y) { return Circle(x, y, 32, 32, pip); }, {1, 1, 1, 1});
    for (int i = 0; i < around; ++i) {
        const float a = 6.2831853f * i / around - 1.5707963f;
        const float cx = 32 + 14.5f * std::cos(a), cy = 32 + 14.5f * std::sin(a);
        im.Fill([=](float x, float y) { return Circle(x, y, cx, cy, pip); }, {1, 1, 1, 1});
    }
    return im;
}

// The capture overlay's fail mark: a red disc with a white cross.
Image FailMark() {
    Image im(256, 256);
    im.Fill([](float x, float y) { return Circle(x, y, 128, 132, 120); }, {0, 0, 0, 0.25f});
    im.Fill([](float x, float y) { return Circle(x, y, 128, 128, 120); }, {0.88f, 0.19f, 0.19f, 1});
    im.Fill(
        [](float x, float y) {
            return std::min(Capsule(x, y, 80, 80, 176, 176, 18),
                            Capsule(x, y, 176, 80, 80, 176, 18));
        },
        {1, 1, 1, 1});
    return im;
}

// The desktop icon (installed beside the .desktop file): the coin on a rounded tile.
Image Icon() {
    Image im(256, 256);
    im.Fill([](float x, float y) { return RoundedBox(x, y, 128, 128, 124, 124, 48); },
            {0.16f, 0.36f, 0.75f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 128, 132, 92); }, {0, 0, 0, 0.25f});
    im.Fill([](float x, float y) { return Circle(x, y, 128, 124, 92); }, {0.80f, 0.52f, 0.08f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 128, 124, 76); }, {1.00f, 0.80f, 0.18f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 128, 124, 55); }, {0.95f, 0.68f, 0.12f, 1});
    im.Fill([](float x, float y) { return RoundedBox(x, y, 128, 124, 12, 36, 9); },
            {1.0f, 0.86f, 0.35f, 1});
    im.Fill([](float x, float y) { return Circle(x, y, 98, 92, 13); }, {1, 1, 0.9f, 0.7f});
    return im;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    if (!tools::OutputDirectory(argc, argv, out))
        return 2;
    struct Entry {
        std::string name;
        Image image;
    };
    std::vector<Entry> entries = {{"coin.png", Coin()},      {"hand.png", Hand()},
                                  {"button.png", Button()},  {"marker_ring.png", Ring()},
                                  {"circle.png", Disc(256)}, {"cover.png", Square(64)},
                                  {"bar.png", Bar()},        {"white.png", Square(8)},
                                  {"iris.png", Iris(512)},   {"glow.png", Glow(256)}};
    for (int tier = 1; tier <= 9; ++tier)
        entries.push_back({"tier_" + std::to_string(tier) + ".png", Badge(tier)});
    entries.push_back({"fail_mark.png", FailMark()});
    entries.push_back({"icon.png", Icon()});
    entries.push_back({"tutorial_hole.png", SoftHole(512)});
    for (const Entry& e : entries) {
        if (!e.image.Save(out / e.name)) {
            std::fprintf(stderr, "cannot write %s\n", (out / e.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
