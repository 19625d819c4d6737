/*
 * Reads font files through FreeType and supplies glyph metrics, line measures and coverage bitmaps
 * in pixels. GetFontFace opens each path once and owns the faces it hands out. A face carries one
 * current size, which SetSize changes, so Metrics and Rasterize set the size they need before they
 * load a glyph. Ascent, Descent and LineHeight scale the face's design units instead and leave the
 * current size alone.
 */
#include "engine/render/FontFace.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/core/ContentPath.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// One FreeType library serves all faces and is made on first use. It is not released, so faces
// still held by the static cache at exit can be closed while it exists. A failed start is
// remembered as null.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face != nullptr)
            FT_Done_Face(face);
    }
};

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, std::string& error) {
    FT_Library lib = Library();
    if (lib == nullptr) {
        error = "FreeType could not be initialised";
        return nullptr;
    }
    std::unique_ptr<FontFace> font(new FontFace());
    font->impl_ = std::make_unique<Impl>();
    font->file_ = file;
    if (FT_New_Face(lib, file.string().c_str(), 0, &font->impl_->face) != 0) {
        error = "cannot read font '" + file.string() + "'";
        return nullptr;
    }
    // A first size doubles as a probe: a face that cannot be set to 16 pixels is refused here
    // rather than at its first glyph.
    if (!font->SetSize(16)) {
        error = "font '" + file.string() + "' is not scalable";
        return nullptr;
    }
    return font;
}

FontFace::~FontFace() = default;

int FontFace::PixelSizeOf(float pixelSize) {
    // Written as a negated comparison so that NaN also gives 1. Otherwise 1.4 gives 1, 1.5 gives 2
    // and 5000 is held to 1024.
    if (!(pixelSize > 1.0f))
        return 1;
    return std::min(1024, static_cast<int>(std::lround(pixelSize)));
}

bool FontFace::SetSize(int pixels) {
    // Remembers the size set last to spare FreeType the repeated work. After a failure
    // currentSize_ keeps its old value, so the next request for the new size tries again.
    if (pixels == currentSize_)
        return true;
    if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixels)) != 0)
        return false;
    currentSize_ = pixels;
    return true;
}

GlyphMetrics FontFace::Metrics(char32_t codepoint, float pixelSize) {
    int px = PixelSizeOf(pixelSize);
    auto key = std::make_pair(codepoint, px);
    auto it = metrics_.find(key);
    if (it != metrics_.end())
        return it->second;
    GlyphMetrics m;
    FT_Face face = impl_->face;
    // FreeType gives these values in 1/64 pixel, so an advance of 640 is 10 pixels. A character
    // that fails to load leaves the default metrics, which are cached too and not tried again.
    if (SetSize(px) && FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) == 0) {
        const FT_GlyphSlot g = face->glyph;
        m.advance = static_cast<float>(g->advance.x) / 64.0f;
        m.bearing = {static_cast<float>(g->metrics.horiBearingX) / 64.0f,
                     static_cast<float>(g->metrics.horiBearingY) / 64.0f};
        m.size = {static_cast<float>(g->metrics.width) / 64.0f,
                  static_cast<float>(g->metrics.height) / 64.0f};
    }
    metrics_.emplace(key, m);
    return m;
}

float FontFace::Ascent(float pixelSize) {
    FT_Face face = impl_->face;
    // Design units over the em size times the pixel size: 1800 units of a 2000-unit em at 20
    // pixels is 18. The size goes through PixelSizeOf to agree with Metrics.
    return static_cast<float>(face->ascender) / static_cast<float>(face->units_per_EM) *
           static_cast<float>(PixelSizeOf(pixelSize));
}

float FontFace::Descent(float pixelSize) {
    FT_Face face = impl_->face;
    // FreeType's descender is normally negative, below the baseline, so the sign is turned to give
    // a positive depth.
    return -static_cast<float>(face->descender) / static_cast<float>(face->units_per_EM) *
           static_cast<float>(PixelSizeOf(pixelSize));
}

float FontFace::LineHeight(float pixelSize) {
    FT_Face face = impl_->face;
    return static_cast<float>(face->height) / static_cast<float>(face->units_per_EM) *
           static_cast<float>(PixelSizeOf(pixelSize));
}

GlyphBitmap FontFace::Rasterize(char32_t codepoint, int pixelSize, int outlinePixels) {
    GlyphBitmap out;
    FT_Face face = impl_->face;
    if (!SetSize(std::max(1, pixelSize)))
        return out;
    if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0)
        return out;
    // A copy separate from the face's glyph slot, which the stroker may replace and which must be
    // freed with FT_Done_Glyph.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        return out;
    if (outlinePixels > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(Library(), &stroker) == 0) {
            // The stroke radius is in 1/64 pixel: an outline of 2 pixels is passed as 128.
            FT_Stroker_Set(stroker, outlinePixels * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&glyph, stroker, 1);
            FT_Stroker_Done(stroker);
        }
    }
    // The last argument frees the outline when the conversion succeeds and puts the bitmap glyph
    // in its place. On failure the outline stays in the variable, so the single FT_Done_Glyph
    // below is right in both cases.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bg->bitmap;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.left = bg->left;
        out.top = bg->top;
        out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
        // Copied pixel by pixel because a FreeType row may be padded: its pitch can be larger than
        // its width.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.pixels[static_cast<std::size_t>(y * out.width + x)] =
                    bm.buffer[y * bm.pitch + x];
    }
    FT_Done_Glyph(glyph);
    return out;
}

std::filesystem::path FontFace::DefaultFontFile() {
    return SystemFontFolder() / "DejaVuSans-Bold.ttf";
}

std::filesystem::path FontFace::ResolveFontFile(const std::filesystem::path& contentDir,
                                                const std::string& contentPath) {
    if (contentPath.empty())
        return DefaultFontFile();
    std::string problem;
    // The engine:: prefix is needed, since the member of the same name hides the free function.
    return engine::ResolveFontFile(contentDir, contentPath, problem).value_or(DefaultFontFile());
}

// The cache owns the face; callers must not delete it. Faces are held by pointer, so a growing map
// does not move them. A null result is cached as well, which is why the warning comes once.
FontFace* GetFontFace(const std::filesystem::path& file) {
    static std::unordered_map<std::string, std::unique_ptr<FontFace>> cache;
    auto key = file.string();
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Open(file, error);
    if (!face)
        LogWarning(error);
    FontFace* raw = face.get();
    cache.emplace(key, std::move(face));
    return raw;
}

}  // namespace engine
