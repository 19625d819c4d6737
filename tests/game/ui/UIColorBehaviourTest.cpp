/*
 * Checks that an image and a title label take their colours from the game's configuration. Both
 * components are added first and tint nothing until a frame has run; that frame copies the colours
 * once, and editing the configuration afterwards leaves them alone.
 */
#include "game/ui/UIColorBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameData.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/FlowUiSupport.h"

namespace {

class UIColorBehaviourTest : public flow_test::FlowTest {};

TEST_F(UIColorBehaviourTest, TintsWithTheConfigurationsColoursOnceOnTheFirstFrame) {
    GameData data;
    data.UIColor = engine::Color(0.2f, 0.5f, 1.0f, 1.0f);
    data.UITitleColor = engine::Color(1.0f, 0.8f, 0.2f, 1.0f);
    data.Init();
    engine::GameObject* canvas = flow_test::MakeCanvas(world());
    engine::GameObject* face = engine::CreateUIObject(world(), "Face", &canvas->transform());
    auto* image = face->AddComponent<engine::Image>();
    face->AddComponent<UIColorBehaviour>();
    engine::GameObject* title = engine::CreateUIObject(world(), "Title", &canvas->transform());
    auto* label = title->AddComponent<engine::RichTextLabel>();
    title->AddComponent<UITitleColorBehaviour>();
    // White is what the image had before, so adding the component alone has changed nothing.
    EXPECT_EQ(image->color, engine::Color::White()) << "not before the first frame";

    Frames(1);
    EXPECT_EQ(image->color, data.UIColor);
    EXPECT_EQ(label->color, data.UITitleColor);

    // Later changes of the configuration are not followed.
    data.UIColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    Frames(5);
    // Compared with the literal first colour, since data.UIColor is black by now.
    EXPECT_EQ(image->color, engine::Color(0.2f, 0.5f, 1.0f, 1.0f));
}

}  // namespace
