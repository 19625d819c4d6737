// The content's layer table is read once, when a world is made, through the checks of every
// content file; what is wrong with it is said naming layers.json, and a scene does not load
// over it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/LayerFile.h"
#include "engine/core/World.h"
#include "support/ContentDir.h"

namespace {

using ::testing::HasSubstr;

// Loads only if the name Fighters resolves to a layer, which makes the outcome depend on the layer
// table.
const char* kScene = R"({"objects": [{"name": "Thing", "layer": "Fighters"}]})";

TEST(LayerFile, AFileThatCannotBeReadIsNamedAndNoSceneLoadsOverIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // content folder as an argument.
        void (*make)(const test_support::ContentDir& content);
        std::string says;
    };
    const Case cases[] = {
        {"broken JSON", [](const auto& c) { c.Write("layers.json", "{"); }, "not valid JSON"},
        {"unknown key", [](const auto& c) { c.Write("layers.json", R"({"layerz": {}})"); },
         "unknown key"},
        {"a folder",
         [](const auto& c) { std::filesystem::create_directory(c.Root() / "layers.json"); },
         "a directory"},
        {"a FIFO",
         [](const auto& c) { ASSERT_EQ(::mkfifo((c.Root() / "layers.json").c_str(), 0600), 0); },
         "a FIFO"},
        {"a link out of the folder",
         [](const auto& c) {
             std::filesystem::create_symlink("/etc/hostname", c.Root() / "layers.json");
         },
         "leads outside"},
        {"a dangling link",
         [](const auto& c) {
             // The target is inside the content folder but is never created, so this case fails on
             // opening and not for leading outside.
             std::filesystem::create_symlink(c.Root() / "gone.json", c.Root() / "layers.json");
         },
         "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ContentDir content;
        content.Write("scene.json", kScene);
        // Has to come before MakeWorld, since a file put in place afterwards would not be seen by
        // that world.
        c.make(content);
        auto world = content.MakeWorld();
        EXPECT_EQ(world->layerFile(), nullptr);
        EXPECT_THAT(world->layerFileError(), HasSubstr("layers.json"));
        EXPECT_THAT(world->layerFileError(), HasSubstr(c.says));
        std::string error;
        EXPECT_FALSE(engine::LoadScene(*world, "scene.json", error));
        // The scene reports the layer file's own error word for word, not an unknown layer, so the
        // cause is named and not its consequence.
        EXPECT_EQ(error, world->layerFileError());
    }
}

TEST(LayerFile, NamesAndIgnoredPairsAreReadOnceForTheWorld) {
    test_support::ContentDir content;
    content.Write("layers.json",
                  R"({"layers": {"8": "Fighters", "9": "Ghosts"}, "ignore": [["Ghosts", "*"]]})");
    content.Write("scene.json", kScene);
    auto world = content.MakeWorld();
    // Stops the test here on failure, because the lines below dereference the pointer.
    ASSERT_NE(world->layerFile(), nullptr) << world->layerFileError();
    EXPECT_EQ(world->layers().NameToLayer("Fighters"), 8);
    EXPECT_EQ(world->layers().NameToLayer("Default"), 0) << "built-in names stay";
    ASSERT_EQ(world->layerFile()->ignored.size(), 1u);
    // Names in an ignored pair are looked up in the same file's table: Ghosts becomes 9, and "*"
    // becomes the kEveryLayer marker.
    EXPECT_EQ(world->layerFile()->ignored[0], std::make_pair(9, engine::LayerFile::kEveryLayer));
    std::string error;
    // The same scene text that is refused in the other tests loads here, because Fighters is now
    // defined as layer 8.
    EXPECT_TRUE(engine::LoadScene(*world, "scene.json", error)) << error;
}

TEST(LayerFile, WithoutTheFileAnUnknownLayerSaysThereIsNone) {
    test_support::ContentDir content;
    content.Write("scene.json", kScene);
    auto world = content.MakeWorld();
    std::string error;
    // A missing file does not block loading by itself; the scene is refused when its object asks
    // for a name that nothing defines. The message must give both that name and the absent file.
    EXPECT_FALSE(engine::LoadScene(*world, "scene.json", error));
    EXPECT_THAT(error, HasSubstr("unknown layer \"Fighters\""));
    EXPECT_THAT(error, HasSubstr("there is no layers.json in the content folder"));
}

}  // namespace
