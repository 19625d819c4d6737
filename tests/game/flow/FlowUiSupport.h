#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace flow_test {

// A screen-overlay canvas at the reference resolution.
inline engine::GameObject* MakeCanvas(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    return root;
}

// A UI object covering its parent, optionally with a raycast-target image.
inline engine::GameObject* MakeFullScreen(engine::World& world, const std::string& name,
                                          engine::Transform* parent, bool withImage) {
    engine::GameObject* object = engine::CreateUIObject(world, name, parent);
    object->GetComponent<engine::RectTransform>()->Stretch();
    if (withImage)
        object->AddComponent<engine::Image>();
    return object;
}

// A button widget of 200 x 100 canvas units centred at `center`, with its image; inactive so the
// caller can add components before their creation code runs.
inline engine::GameObject* MakeButtonObject(engine::World& world, const std::string& name,
                                            engine::Transform* parent, glm::vec2 center) {
    engine::GameObject* object = engine::CreateUIObject(world, name, parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition(center);
    object->SetActive(false);
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>();
    return object;
}

}  // namespace flow_test
