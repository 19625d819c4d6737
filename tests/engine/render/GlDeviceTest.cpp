// Draws tiny scenes offscreen (EGL surfaceless on Mesa) and reads pixels back. Skips where no
// offscreen GL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GlGlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"

namespace {

// Side of the square picture. The probe positions below are written for 64: 32 is the middle, 48
// the middle of the upper or right half.
constexpr int kSize = 64;

// The GL context and device are made once and shared by the tests, while each test gets a fresh
// world with a black-background main camera. A test fills the world, calls Draw for one frame,
// then probes pixels with At or reads the device's stats. Those stats can be read after Draw
// because the device is only lent to the world's renderer.
class GlDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Held as raw pointers from here on, so TearDownTestSuite has to delete them.
        context_ = engine::OffscreenContext::Create({kSize, kSize}, error).release();
        if (context_ != nullptr)
            device_ = engine::GlDevice::Create(error).release();
        // Covers both failures: without a context the device is never tried and stays null, so
        // error still holds the context's message.
        if (device_ == nullptr)
            skipReason_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        // The device goes first, while the context it was created under still exists.
        delete device_;
        delete context_;
        delete skipReason_;
        device_ = nullptr;
        context_ = nullptr;
        skipReason_ = nullptr;
    }
    void SetUp() override {
        // Skipping here keeps the test body from running. TearDown still runs, and resetting the
        // empty world pointer does nothing.
        if (device_ == nullptr)
            GTEST_SKIP() << "no offscreen GL: " << *skipReason_;
        world = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {kSize, kSize}});
        auto* go = world->CreateGameObject("Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 100.0f;
    }
    void TearDown() override { world.reset(); }

    // Renders one frame by ticking the world for a sixtieth of a second, then reads the picture
    // back as four bytes a pixel. The device is attached only around the tick, so the world holds
    // no pointer to it when it is destroyed. Changes made to the scene between two calls show up
    // in the second picture.
    std::vector<std::uint8_t> Draw() {
        context_->Bind();
        auto& renderer = world->GetSystem<engine::Renderer>();
        renderer.SetDevice(device_);
        world->Tick(1.0f / 60.0f);
        renderer.SetDevice(nullptr);
        std::vector<std::uint8_t> rgba;
        engine::GlDevice::ReadPixels({kSize, kSize}, rgba);
        return rgba;
    }
    // Bottom-left origin.
    static const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, int x, int y) {
        // The buffer starts with the top row, so y is flipped. For x 32, y 0 the row is 63 and the
        // offset (63 * 64 + 32) * 4 = 16256. The pointer is into the buffer, so it is valid only
        // until the buffer is reassigned.
        return &rgba[static_cast<std::size_t>(((kSize - 1 - y) * kSize + x) * 4)];
    }
    // Adds a renderer whose pixels should come out in exactly the given colour, since no light is
    // involved. The material is handed over to the world's assets under a key built from the name,
    // and the renderer keeps a plain pointer to it.
    engine::MeshRenderer* Unlit(const char* name, glm::vec3 position, engine::Color color,
                                int layer = 0) {
        auto* go = world->CreateGameObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        auto* m = go->AddComponent<engine::MeshRenderer>();
        auto mat = std::make_unique<engine::Material>();
        mat->unlit = true;
        mat->color = color;
        m->material = static_cast<engine::Material*>(
            &world->assets().Add(std::string("m/") + name, std::move(mat)));
        return m;
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static engine::OffscreenContext* context_;
    static engine::GlDevice* device_;
    static std::string* skipReason_;
    std::unique_ptr<engine::World> world;
    engine::Camera* camera = nullptr;
};

engine::OffscreenContext* GlDeviceTest::context_ = nullptr;
engine::GlDevice* GlDeviceTest::device_ = nullptr;
std::string* GlDeviceTest::skipReason_ = nullptr;

TEST_F(GlDeviceTest, SkyGradientFillsTheBackground) {
    auto sky = std::make_unique<engine::SkyMaterial>();
    sky->topColor = {0, 0, 1, 1};
    sky->horizonColor = {0, 1, 0, 1};
    sky->bottomColor = {1, 0, 0, 1};
    auto* s = world->CreateGameObject("Sky")->AddComponent<engine::Skybox>();
    s->material = static_cast<engine::SkyMaterial*>(&world->assets().Add("sky", std::move(sky)));
    camera->transform().SetRotation(engine::Euler(0, 0, 0));
    auto px = Draw();
    const std::uint8_t* top = At(px, 32, kSize - 1);
    // Row 32 is the lowest row of the upper half, half a pixel above the horizon, so it is almost
    // pure green.
    const std::uint8_t* mid = At(px, 32, 32);
    const std::uint8_t* bottom = At(px, 32, 0);
    // The view does not reach straight up or down, so the edge rows are blends. Only the balance
    // of blue against red is checked there.
    EXPECT_GT(top[2], top[0]);
    EXPECT_GT(mid[1], 240);
    EXPECT_GT(bottom[0], bottom[2]);
    // Straight up: pure top colour.
    camera->transform().SetRotation(engine::Euler(-90, 0, 0));
    px = Draw();
    EXPECT_GT(At(px, 32, 32)[2], 250);
    EXPECT_LT(At(px, 32, 32)[1], 5);
}

TEST_F(GlDeviceTest, CullingMaskHidesOtherLayers) {
    // Both boxes sit on the camera's axis, so the far one can reach the middle pixel only when the
    // near one is not drawn.
    Unlit("Near", {0, 0, 3}, {1, 0, 0, 1}, 9);
    Unlit("Far", {0, 0, 6}, {0, 1, 0, 1}, 0);
    auto px = Draw();
    EXPECT_GT(At(px, 32, 32)[0], 250) << "the nearer red box in front";
    // Clears bit 9 alone, so layer 0 with the green box stays visible.
    camera->cullingMask = engine::LayerMask(~(1u << 9));
    px = Draw();
    EXPECT_LT(At(px, 32, 32)[0], 5);
    EXPECT_GT(At(px, 32, 32)[1], 250) << "the green box behind shows";
}

TEST_F(GlDeviceTest, SpriteMaskCutsARoundHoleThatScaleOpens) {
    auto* cover = world->CreateGameObject("Cover");
    cover->transform().SetPosition({0, 0, 1});
    cover->transform().SetLocalScale({4, 4, 1});
    auto* sr = cover->AddComponent<engine::SpriteRenderer>();
    sr->color = {1, 1, 1, 1};
    // The cover is left out wherever the mask lies, which lets the black background through. A
    // dark pixel therefore means hole and a white one means cover.
    sr->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
    auto* hole = world->CreateGameObject("Hole");
    hole->transform().SetPosition({0, 0, 1});
    hole->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    hole->AddComponent<engine::SpriteMask>();  // radius 0.25 world units
    auto px = Draw();
    EXPECT_LT(At(px, 32, 32)[0], 5) << "hole in the middle";
    EXPECT_GT(At(px, 2, 2)[0], 250) << "cover at the corner";
    // Zero scale is the degenerate case: the mask must cut nothing, rather than hide the cover or
    // leave a dot in the middle.
    hole->transform().SetLocalScale({0, 0, 0});
    px = Draw();
    EXPECT_GT(At(px, 32, 32)[0], 250) << "closed hole covers everything";
    EXPECT_EQ(device_->stats().batchDraws, 1);
    // Wide open (radius 1 past the view's corners): nothing of the cover shows, and it is not
    // drawn at all.
    hole->transform().SetLocalScale({4, 4, 4});
    px = Draw();
    EXPECT_LT(At(px, 2, 2)[0], 5);
    EXPECT_LT(At(px, 32, 32)[0], 5);
    // The previous frame counted 1, so this also shows that the stats belong to the last frame and
    // are not a running total.
    EXPECT_EQ(device_->stats().batchDraws, 0);
}

TEST_F(GlDeviceTest, LitMeshIsShadedAndStatsCountDraws) {
    auto* go = world->CreateGameObject("Ball");
    go->transform().SetPosition({0, 0, 3});
    go->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Sphere;
    auto* sun = world->CreateGameObject("Sun");
    sun->transform().SetRotation(
        engine::Euler(0, 90, 0));  // shining along +X: lights the left side
    sun->AddComponent<engine::Light>();
    auto px = Draw();
    // Compares two points about 8 columns either side of the ball's middle. The bytes are promoted
    // to int, so adding 40 cannot wrap around at 255.
    EXPECT_GT(At(px, 24, 32)[0], At(px, 40, 32)[0] + 40);
    EXPECT_EQ(device_->stats().meshDraws, 1);
    // The ball is drawn a second time for the sun's shadows, and that draw is counted apart from
    // meshDraws.
    EXPECT_EQ(device_->stats().shadowDraws, 1);
}

TEST_F(GlDeviceTest, RenderersOfOneMeshAndMaterialAreOneInstancedDrawEachWithItsTint) {
    // A 4 x 4 grid of small boxes filling the view, one material, each its own tint.
    auto mat = std::make_unique<engine::Material>();
    // Unlit, so that a cell's pixels can be compared directly with its tint.
    mat->unlit = true;
    auto* shared = static_cast<engine::Material*>(&world->assets().Add("m/shared", std::move(mat)));
    camera->fieldOfView = 60.0f;
    const float step = 0.5f;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            auto* go = world->CreateGameObject("Cell");
            // Centres lie at -0.75, -0.25, 0.25 and 0.75. With boxes 0.4 wide the grid ends at
            // 0.95, while a 60 degree view reaches about 1.73 to each side at distance 3, so none
            // of the sixteen is culled.
            go->transform().SetPosition({(x - 1.5f) * step, (y - 1.5f) * step, 3});
            go->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
            auto* m = go->AddComponent<engine::MeshRenderer>();
            m->material = shared;
            // The tint belongs to the renderer, not the material, so the cells can differ and
            // still share one draw. Red rises with the column and green with the row: column 1
            // gives 1/3, or 85 of 255.
            m->color = {x / 3.0f, y / 3.0f, 1, 1};
        }
    }
    // Behind the camera: culled, never drawn.
    Unlit("Behind", {0, 0, -3}, {1, 1, 1, 1});
    auto px = Draw();
    EXPECT_EQ(device_->stats().meshDraws, 1) << "one draw for the grid; the box behind is culled";
    // Counts the instances, where meshDraws counts the draw calls that carried them.
    EXPECT_EQ(device_->stats().meshesDrawn, 16);
    // Each cell shows its own tint: probe the four corner cells.
    auto cellCentre = [&](int x, int y) {
        // Screen points use the same bottom-left origin as At. Cell 0,0 projects to 32 - 0.75 /
        // 1.73 * 32, about pixel 18 both across and up.
        glm::vec3 s = camera->WorldToScreenPoint({(x - 1.5f) * step, (y - 1.5f) * step, 3});
        return At(px, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // At the corners red and green are each either 0 or 255, so tints swapped between instances
    // would miss by far more than the tolerance of 3.
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) {
        const std::uint8_t* p = cellCentre(x, y);
        SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_NEAR(p[0], x / 3.0f * 255.0f, 3);
        EXPECT_NEAR(p[1], y / 3.0f * 255.0f, 3);
        EXPECT_GT(p[2], 250);
    }
}

TEST_F(GlDeviceTest, ShadowOfACasterOutsideTheViewStillFalls) {
    // Camera looking down at a lit ground; the sun straight overhead; a ball above the camera,
    // out of its view, whose shadow lands in the middle of the picture.
    camera->transform().SetPosition({0, 5, 0});
    camera->transform().SetRotation(engine::Euler(90, 0, 0));
    auto* sun = world->CreateGameObject("Sun");
    sun->transform().SetRotation(engine::Euler(90, 0, 0));
    sun->AddComponent<engine::Light>()->shadowStrength = 1.0f;
    auto* ground = world->CreateGameObject("Ground");
    ground->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Plane;
    auto* ball = world->CreateGameObject("Ball");
    // Higher than the camera at 5, so it is behind a camera that looks down, yet still between the
    // sun and the ground.
    ball->transform().SetPosition({0, 8, 0});
    ball->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Sphere;
    auto px = Draw();
    EXPECT_EQ(device_->stats().meshesDrawn, 1) << "only the ground is in view";
    // The ball is missing from meshesDrawn but must be counted here: casters cannot be culled by
    // the camera's view alone, or its shadow would vanish.
    EXPECT_EQ(device_->stats().shadowCasters, 1);
    EXPECT_LT(At(px, 32, 32)[0] + 60, At(px, 4, 4)[0]) << "shadowed middle, lit corner";
}

TEST_F(GlDeviceTest, CanvasImagesFillAndFadeWithTheirGroup) {
    auto* canvasObject = world->CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->referenceResolution = {kSize, kSize};
    auto* group = canvasObject->AddComponent<engine::CanvasGroup>();
    auto* bar = engine::CreateUIObject(*world, "Bar", &canvasObject->transform());
    engine::RectTransform::Of(*bar).Stretch();
    auto* image = bar->AddComponent<engine::Image>();
    image->imageType = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    // The fill ends at column 32, so the probes at 10 and 54 stay well clear of the edge.
    image->fillAmount = 0.5f;
    auto px = Draw();
    EXPECT_GT(At(px, 10, 32)[0], 250) << "filled half";
    EXPECT_LT(At(px, 54, 32)[0], 5) << "empty half";

    image->fillOrigin = 1;  // from the right
    px = Draw();
    EXPECT_LT(At(px, 10, 32)[0], 5);
    EXPECT_GT(At(px, 54, 32)[0], 250);

    image->fillMethod = engine::FillMethod::Radial360;
    image->fillOrigin = 2;  // from the top, clockwise: a quarter covers the top-right
    image->fillAmount = 0.25f;
    px = Draw();
    // The two dark probes pin down start and direction: a quarter running anticlockwise from the
    // top would light 16,48, and one starting at the right would light 48,16.
    EXPECT_GT(At(px, 48, 48)[0], 250);
    EXPECT_LT(At(px, 16, 48)[0], 5);
    EXPECT_LT(At(px, 48, 16)[0], 5);

    image->imageType = engine::ImageType::Simple;
    // The group sits on the canvas object, so its alpha has to reach the bar below it. White at
    // half alpha over black is 127.5, hence 128.
    group->alpha = 0.5f;
    px = Draw();
    EXPECT_NEAR(At(px, 32, 32)[0], 128, 3);
}

TEST_F(GlDeviceTest, ALabelFollowsItsColourAndFadeFromFrameToFrame) {
    if (engine::GetFontFace(engine::FontFace::DefaultFontFile()) == nullptr)
        GTEST_SKIP() << "no default font installed";
    auto* canvasObject = world->CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->referenceResolution = {kSize, kSize};
    auto* text = engine::CreateUIObject(*world, "Text", &canvasObject->transform());
    engine::RectTransform::Of(*text).Stretch();
    auto* label = text->AddComponent<engine::RichTextLabel>();
    // A full block: its middle is solid ink. The second one is tagged and keeps its own green.
    label->text = "\u2588<color=#00ff00>\u2588</color>";
    label->fontSize = 40.0f;
    // Takes the highest value of one channel over a range of columns, so the test need not know
    // where in its half of the picture a block lands, only that the untagged one has ink in the
    // left half and the tagged one in the right.
    auto brightest = [&](const std::vector<std::uint8_t>& px, int channel, int fromX, int toX) {
        int best = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = fromX; x < toX; ++x) best = std::max<int>(best, At(px, x, y)[channel]);
        return best;
    };
    label->color = {1, 0, 0, 1};
    auto px = Draw();
    EXPECT_GT(brightest(px, 0, 0, kSize / 2), 250) << "the untagged block in the label's red";
    EXPECT_GT(brightest(px, 1, kSize / 2, kSize), 250) << "the tagged block green";
    // Only the colour changes and the text stays the same, so anything kept from the last frame's
    // layout must not hold on to the old red.
    label->color = {0, 0, 1, 1};
    px = Draw();
    EXPECT_LT(brightest(px, 0, 0, kSize / 2), 5) << "no red left once the label turns blue";
    EXPECT_GT(brightest(px, 2, 0, kSize / 2), 250);
    label->color = {0, 0, 1, 0.5f};
    px = Draw();
    EXPECT_NEAR(brightest(px, 2, 0, kSize / 2), 128, 3) << "half faded";
    // The tag replaces the label's hue but not its alpha: green 255 at 0.5 is again about 128.
    EXPECT_NEAR(brightest(px, 1, kSize / 2, kSize), 128, 3) << "the tagged run fades with it";
}

// One texture per font: every size and outline of a glyph lands in it, each kept apart.
TEST_F(GlDeviceTest, GlyphsOfEverySizeAndOutlineShareTheirFontsAtlas) {
    engine::FontFace* font = engine::GetFontFace(engine::FontFace::DefaultFontFile());
    if (font == nullptr)
        GTEST_SKIP() << "no default font installed";
    // This test uses the atlas without going through Draw, so it has to make the context current
    // itself.
    context_->Bind();
    engine::GlGlyphAtlasSet atlases;
    engine::GlGlyphAtlas& atlas = atlases.Get(*font);
    // Asking twice for one font must give the same object, not a second atlas.
    EXPECT_EQ(&atlases.Get(*font), &atlas);
    struct Case {
        int pixels, outline;
    };
    // Each neighbouring pair differs in one thing: 20 and 40 in size, the two 40s in outline
    // alone. 41 is there so that a size just one pixel off is not served from the glyph packed for
    // 40.
    const Case cases[] = {{20, 0}, {40, 0}, {40, 3}, {41, 0}};
    std::vector<engine::AtlasGlyph> glyphs;
    for (const Case& c : cases) {
        glyphs.push_back(atlas.Get(U'A', c.pixels, c.outline));
        EXPECT_FALSE(glyphs.back().empty) << c.pixels << " px, outline " << c.outline;
    }
    // Compares each pair once, six for the four cases. Different lower corners mean that no two
    // share a place.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_NE(glyphs[i].uvMin, glyphs[j].uvMin) << "case " << i << " against " << j;
    }
    // Bigger and outlined glyphs cover more of the atlas.
    auto width = [](const engine::AtlasGlyph& g) { return g.offsetMax.x - g.offsetMin.x; };
    // Measured from the offsets, not the texture coordinates. The outlined 40 must be wider than
    // the plain 40, so the outline adds to the glyph's box.
    EXPECT_GT(width(glyphs[1]), width(glyphs[0]));
    EXPECT_GT(width(glyphs[2]), width(glyphs[1]));
    // Asked again, the same glyph comes back where it was packed.
    const engine::AtlasGlyph again = atlas.Get(U'A', 40, 3);
    // Both corners must match, so the second request found the packed glyph and did not pack
    // another copy.
    EXPECT_EQ(again.uvMin, glyphs[2].uvMin);
    EXPECT_EQ(again.uvMax, glyphs[2].uvMax);
    EXPECT_TRUE(atlas.Get(U' ', 40, 0).empty) << "a space has no bitmap";
}

}  // namespace
