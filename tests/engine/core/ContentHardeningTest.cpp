// Content that used to crash, hang or reach outside the content folder, and the one clear error
// each now gets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "support/ContentDir.h"

namespace core_test {

// Every checked kind of field, as a component would declare them.
class RangedProbe final : public engine::Behaviour {
    RAGMERGE_TYPE(RangedProbe)
public:
    // The defaults of the three numeric fields lie inside the ranges below, so a file that sets
    // one of them badly is refused for that field alone.
    int count = 1;
    float rate = 1.0f;
    glm::vec3 size{1.0f};
    std::string texture;
    std::string font;
    void Fields(engine::FieldVisitor& v) override {
        // Both bounds are valid values: 100 loads in ContentHardeningBounds, while 0 is refused.
        FIELD_RANGE(v, count, 1, 100);
        FIELD_RANGE(v, rate, 1e-3, 1e3);
        // The range holds for each component, so [1, 0, 1] fails on its middle value.
        FIELD_RANGE(v, size, 0.01, 100.0);
        FIELD_FILE(v, texture, ContentFile);
        // A font may be a path inside the content folder or a name such as DejaVuSans.ttf, which
        // loads below although that test writes no such file.
        FIELD_FILE(v, font, Font);
    }
};
// Lets the loader find the class by the type name that Probe writes into the JSON.
RAGMERGE_REGISTER_COMPONENT(RangedProbe)

namespace {

// Builds a prefab with a single RangedProbe, so its errors are placed at /components/0. `fields`
// is pasted in as raw JSON after a comma and must hold at least one member.
std::string Probe(const std::string& fields) {
    return R"({"components": [{"type": "RangedProbe", )" + fields + "}]}";
}

// Wraps an empty object in `depth` levels of children; each level opens an object and a list, so
// Nested(200) is 2 * 200 + 1 = 401 brackets deep.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

struct Case {
    const char* name;
    // The test also expects this name in the message, so `says` need not repeat it.
    std::string file;
    std::vector<std::string> says;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The folder is written once for the suite and only read by the cases, each of which makes its own
// world on it.
class ContentHardening : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        content_ = new test_support::ContentDir();
        const auto& c = *content_;
        c.Write("ok.png", "not really a picture, but a regular file");
        c.Write("sub/inner.txt", "x");
        c.Write("count_low.json", Probe(R"("count": 0)"));
        // The largest 32-bit int still fits the field, so it is the range that refuses it and not
        // the conversion.
        c.Write("count_high.json", Probe(R"("count": 2147483647)"));
        c.Write("rate_negative.json", Probe(R"("rate": -5)"));
        c.Write("rate_zero.json", Probe(R"("rate": 0)"));
        // Rounds to the smallest denormal float: greater than zero, yet far below the bound of
        // 0.001. A check for positive values alone would let it pass.
        c.Write("rate_denormal.json", Probe(R"("rate": 1e-45)"));
        // Below the float maximum of about 3.4e38, so still finite.
        c.Write("rate_huge.json", Probe(R"("rate": 3e38)"));
        c.Write("size_zero.json", Probe(R"("size": [1, 0, 1])"));
        c.Write("texture_absolute.json", Probe(R"("texture": "/etc/shadow")"));
        // The first `..` only returns from sub to the content folder; the second one leaves it.
        // Looking at the start of the path would not be enough.
        c.Write("texture_climbs.json", Probe(R"("texture": "sub/../../outside.png")"));
        c.Write("texture_missing.json", Probe(R"("texture": "nothing.png")"));
        c.Write("texture_directory.json", Probe(R"("texture": "sub")"));
        // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file
        // has to be known before it is opened, or the test would hang.
        c.Write("texture_fifo.json", Probe(R"("texture": "pipe.png")"));
        c.Write("texture_link_out.json", Probe(R"("texture": "link.png")"));
        c.Write("font_absolute.json", Probe(R"("font": "/etc/shadow")"));
        c.Write("material_outside.json", R"({"$type": "Material", "texture": "/etc/shadow"})");
        c.Write("sprite_fifo.json", R"({"$type": "Sprite", "texturePath": "pipe.png"})");
        c.Write("prefab_fifo.json", R"({"children": [{"prefab": "pipe.json"}]})");
        // A double ends at about 1.8e308, so the parser itself refuses this number.
        c.Write("number_overflow.json", R"({"name": 1e400})");
        c.Write("deep_10000.json", Nested(10000));
        c.Write("deep_200.json", Nested(200));
        // Properly closed brackets, so only the depth is at fault. A parser that recurses per
        // level without a limit could run out of stack here.
        c.Write("deep_list.json", std::string(100000, '[') + std::string(100000, ']'));
        // File 0 nests file 1 and so on up to file 20. Each file is shallow by itself, so the
        // limit of 128 levels does not apply and the limit of 16 nested prefabs must stop the
        // chain.
        for (int i = 0; i < 20; ++i)
            c.Write("chain/" + std::to_string(i) + ".json",
                    R"({"children": [{"prefab": "chain/)" + std::to_string(i + 1) + R"(.json"}]})");
        c.Write("chain/20.json", "{}");
        ::mkfifo((c.Root() / "pipe.png").c_str(), 0644);
        ::mkfifo((c.Root() / "pipe.json").c_str(), 0644);
        // The link lies inside the folder but its target does not, so the path's spelling alone
        // cannot tell.
        std::filesystem::create_symlink("/etc/passwd", c.Root() / "link.png");
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }
    static test_support::ContentDir* content_;
};

test_support::ContentDir* ContentHardening::content_ = nullptr;

TEST_P(ContentHardening, EndsInOneClearError) {
    const Case& c = GetParam();
    auto world = content_->MakeWorld();
    std::string error;
    EXPECT_EQ(world->assets().TryLoad(c.file, error), nullptr);
    // The requested file must be named even if the trouble lies further down, as with
    // chain/0.json.
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    for (const std::string& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    world->Tick(1.0f / 60.0f);
}

// A row needs its file written in SetUpTestSuite; without it the load would still fail, but with
// other words than the row expects.
const std::vector<Case> kCases = {
    {"IntBelowRange", "count_low.json", {"field 'count'", "value 0", "[1, 100]"}},
    {"IntAboveRange", "count_high.json", {"field 'count'", "2147483647", "[1, 100]"}},
    {"NegativeRate", "rate_negative.json", {"/components/0", "field 'rate'", "-5"}},
    {"ZeroRate", "rate_zero.json", {"field 'rate'", "value 0", "[0.001, 1000]"}},
    {"DenormalRate", "rate_denormal.json", {"field 'rate'", "outside the valid range"}},
    {"HugeRate", "rate_huge.json", {"field 'rate'", "outside the valid range"}},
    {"ZeroVectorComponent", "size_zero.json", {"field 'size'", "value 0", "[0.01, 100]"}},
    {"AbsoluteTexture", "texture_absolute.json", {"field 'texture'", "'/etc/shadow' is absolute"}},
    {"TextureClimbingOut", "texture_climbs.json", {"field 'texture'", "climbs out"}},
    {"MissingTexture", "texture_missing.json", {"field 'texture'", "cannot open 'nothing.png'"}},
    {"DirectoryAsTexture", "texture_directory.json", {"field 'texture'", "a directory"}},
    {"FifoAsTexture", "texture_fifo.json", {"field 'texture'", "a FIFO, not a regular file"}},
    {"LinkOutOfContent", "texture_link_out.json", {"field 'texture'", "symbolic link"}},
    {"AbsoluteFont", "font_absolute.json", {"field 'font'", "is absolute", "a font 'shadow'"}},
    {"MaterialOutsideContent", "material_outside.json", {"field 'texture'", "is absolute"}},
    {"SpriteOnAFifo", "sprite_fifo.json", {"field 'texturePath'", "a FIFO"}},
    {"PrefabOnAFifo", "prefab_fifo.json", {"field 'prefab'", "pipe.json", "a FIFO"}},
    {"NumberTooLargeForADouble", "number_overflow.json", {"not valid JSON", "number overflow"}},
    {"PrefabTenThousandDeep", "deep_10000.json", {"nested deeper than 128 levels"}},
    {"PrefabTwoHundredDeep", "deep_200.json", {"nested deeper than 128 levels"}},
    {"ListHundredThousandDeep", "deep_list.json", {"nested deeper than 128 levels"}},
    {"PrefabsNestingTooDeep", "chain/0.json", {"nest deeper than 16 levels"}},
};

INSTANTIATE_TEST_SUITE_P(Content, ContentHardening, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The counterpart of the table above: values exactly on a bound and files that stay inside must
// not be refused.
TEST(ContentHardeningBounds, ValuesAtTheBoundsAndFilesInsideLoad) {
    test_support::ContentDir content;
    content.Write("ok.png", "x");
    content.Write("fonts/Mine.ttf", "x");
    // As a float, 0.01 is slightly less than the double 0.01 used as the bound, so this also shows
    // that rounding does not push a value on the bound out of range.
    content.Write("probe.json", Probe(R"("count": 100, "rate": 0.001, "size": [0.01, 100, 1], )"
                                      R"("texture": "ok.png", "font": "DejaVuSans.ttf")"));
    content.Write("probe_font.json", Probe(R"("font": "fonts/Mine.ttf")"));
    // A link is accepted when its target stays inside the folder.
    std::filesystem::create_symlink(content.Root() / "ok.png", content.Root() / "alias.png");
    content.Write("probe_alias.json", Probe(R"("texture": "alias.png")"));
    auto world = content.MakeWorld();
    for (const char* file : {"probe.json", "probe_font.json", "probe_alias.json"}) {
        std::string error;
        engine::Asset* asset = world->assets().TryLoad(file, error);
        ASSERT_NE(asset, nullptr) << file << ": " << error;
    }
    auto* probe = world->assets().LoadPrefab("probe.json").GetComponent<RangedProbe>();
    ASSERT_NE(probe, nullptr);
    // The values must arrive as written.
    EXPECT_EQ(probe->count, 100);
    EXPECT_FLOAT_EQ(probe->rate, 0.001f);
    EXPECT_EQ(probe->texture, "ok.png");
}

}  // namespace
}  // namespace core_test
