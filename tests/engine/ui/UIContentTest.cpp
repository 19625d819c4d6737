/*
 * Writes small JSON content trees into a temporary directory, loads them through the asset
 * database of a World rooted there, and checks what comes out. The first test follows one prefab
 * from disk to a live instance and covers plain fields, enum names, a sprite asset and a reference
 * between two objects of the same prefab. The second expects a bad enum name to fail the load with
 * a message that quotes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/camera/CameraBlendBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run at the same time apart. Tests in one
// process share the path, so the destructor must empty it for the next one. Declare it before the
// World, so that it is destroyed after it.
struct ContentDir {
    fs::path root = fs::temp_directory_path() / ("ragmerge-ui-" + std::to_string(::getpid()));
    ContentDir() { fs::create_directories(root); }
    ~ContentDir() { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a load can ask for it.
        std::ofstream(root / rel) << text;
    }
};

TEST(UIContent, PrefabLoadsFieldsEnumsAndReferences) {
    ContentDir dir;
    dir.Write("sprites/panel.png", "a texture is named only if it is there");
    dir.Write("sprites/panel.json", R"({"$type": "Sprite", "texturePath": "sprites/panel.png",
        "size": [64, 32], "border": [8, 8, 8, 8], "pixelsPerUnit": 50})");
    // The slider's value of 30 lies outside its range of 0 to 10. Its fillRect names an object by
    // its path below the prefab root, with the component type after the colon.
    dir.Write("prefabs/hud.json", R"({"name": "Hud", "components": [
        {"type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 1}],
      "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 200]},
          {"type": "Image", "sprite": "sprites/panel.json", "imageType": "Sliced", "color": [1, 0, 0, 0.5]},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 30, "fillRect": "Panel/Fill:RectTransform"}],
         "children": [
          {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Label", "components": [{"type": "RectTransform"},
            {"type": "RichTextLabel", "text": "<color=#ff0>10</color>", "alignment": "Right", "fontSize": 48}]},
          {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Button", "interactable": false}]}]},
        {"name": "Cam", "components": [{"type": "VirtualCamera", "priority": 3, "fieldOfView": 40},
                                        {"type": "CameraBlendBrain", "defaultBlendSeconds": 0.5}]}]})");
    engine::World world(engine::WorldSettings{dir.root});
    engine::GameObject* hud = world.Instantiate(world.assets().LoadPrefab("prefabs/hud.json"));
    ASSERT_NE(hud, nullptr);

    auto* canvas = hud->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1.0f);

    engine::Transform* panel = hud->transform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* image = panel->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(image->imageType, engine::ImageType::Sliced);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->size, glm::vec2(64, 32));
    EXPECT_TRUE(image->sprite->HasBorder());
    image->SetNativeSize();
    // 64 by 32 pixels at 50 pixels per unit come out as 128 by 64, so pixelsPerUnit takes part in
    // the native size. The authored sizeDelta of 0 by 200 is overwritten.
    EXPECT_EQ(panel->gameObject().GetComponent<engine::RectTransform>()->sizeDelta,
              glm::vec2(128, 64));

    auto* slider = panel->gameObject().GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f) << "clamped on wake";
    engine::Transform* fill = hud->transform().Find("Panel/Fill");
    ASSERT_TRUE(slider->fillRect);
    // Compared by address: the reference must lead to the Fill of this instance, not to the one in
    // the loaded template.
    EXPECT_EQ(&slider->fillRect->gameObject(), &fill->gameObject()) << "remapped into the copy";
    // A value of 10 in the range 0 to 10 is the fraction 1, which becomes the fill's right anchor.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);

    auto* label =
        hud->transform().Find("Panel/Label")->gameObject().GetComponent<engine::RichTextLabel>();
    EXPECT_EQ(label->alignment, engine::TextAlignment::Right);
    EXPECT_EQ(label->text, "<color=#ff0>10</color>");
    EXPECT_FALSE(hud->transform()
                     .Find("Panel/Go")
                     ->gameObject()
                     .GetComponent<engine::Button>()
                     ->interactable);

    auto* brain =
        hud->transform().Find("Cam")->gameObject().GetComponent<engine::CameraBlendBrain>();
    EXPECT_FLOAT_EQ(brain->defaultBlendSeconds, 0.5f);
    EXPECT_EQ(engine::CameraBlendBrain::FindLiveCamera(world)->priority, 3);
}

TEST(UIContent, UnknownEnumNameIsAContentError) {
    ContentDir dir;
    dir.Write("prefabs/bad.json", R"({"name": "Bad", "components": [
        {"type": "Image", "imageType": "Wobbly"}]})");
    engine::World world(engine::WorldSettings{dir.root});
    std::string error;
    EXPECT_EQ(world.assets().TryLoad("prefabs/bad.json", error), nullptr);
    EXPECT_NE(error.find("Wobbly"), std::string::npos) << error;
}

}  // namespace
