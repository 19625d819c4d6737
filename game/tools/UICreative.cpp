/*
 * Swaps the result panels for a title or an image while the configuration flag is on. Awake sets
 * the objects by the flag, and Start hides both effects and subscribes to the UI manager. From
 * then on each state change stops the running animation, puts the standard panels away and shows
 * the effect for the new state or none. The tweens carry this component as their target, which is
 * how they are stopped together.
 */
#include "game/tools/UICreative.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/phases/main/UIManager.h"

RAGMERGE_REGISTER_COMPONENT(UICreative)

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

constexpr float kShakeMoveSeconds = 0.1f;
constexpr float kShakePauseSeconds = 0.05f;
constexpr float kSpringSeconds = 0.75f;

// Missing game data counts as off.
bool FlagOn() {
    const GameData* data = GameData::Default();
    return data != nullptr && data->enableCreativeWinFail;
}

std::string Title(int level) {
    std::string title = UICreative::kWinTitle;
    // The placeholder must stay in kWinTitle: if it were not found, replace would throw. Level 12
    // gives "LEVEL 12 PASSED!".
    title.replace(title.find("{0}"), 3, std::to_string(level));
    return title;
}

}  // namespace

void UICreative::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, winPanel);
    FIELD(v, failPanel);
    FIELD(v, fail);
    FIELD(v, win);
    FIELD(v, winText);
    FIELD(v, failDisplacementDistance);
}

void UICreative::Awake() {
    const bool on = FlagOn();
    SetEnabled(on);
    if (fail)
        fail->gameObject().SetActive(on);
    if (win)
        win->gameObject().SetActive(on);
}

void UICreative::Start() {
    if (!FlagOn())
        return;
    // Done before subscribing, so neither effect shows until a state change asks for it.
    HideAll();
    if (UIManager* ui = UIManager::Default())
        stateChanged_ = ui->OnStateChanged.Connect(this, &UICreative::OnStateChanged);
}

void UICreative::OnDestroy() {
    world().tweens().Kill(this);
}

void UICreative::OnStateChanged(UIState from, UIState to) {
    if (winPanel)
        winPanel->SetActive(false);
    if (failPanel)
        failPanel->SetActive(false);
    // Ends the last effect before a new one starts; otherwise two tweens could write the same
    // position or scale.
    world().tweens().Kill(this);
    switch (to) {
        case UIState::Fail:
            ShowFail();
            break;
        case UIState::Win:
            ShowWin();
            break;
        default:
            HideAll();
            break;
    }
}

// Hides by transparency and leaves the objects active, so ShowFail and ShowWin only have to bring
// the opacity back.
void UICreative::HideAll() {
    if (win)
        win->alpha = 0.0f;
    if (fail)
        fail->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void UICreative::ShowFail() {
    if (!fail)
        return;
    auto* rect = fail->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return;
    engine::Ref<engine::Image> image(fail.Get());
    engine::Ref<engine::RectTransform> target(rect);
    // Each offset is taken from this point, not from the last one, so the shake cannot wander off.
    const glm::vec2 start = rect->anchoredPosition;
    engine::TweenManager& tweens = world().tweens();
    auto moveTo = [&](glm::vec2 to, float seconds) {
        // The inner callbacks run after this function has returned, so they hold copies of the
        // reference and the start point.
        return tweens.To([target, start] { return target ? target->anchoredPosition : start; },
                         [target](glm::vec2 p) {
                             if (target)
                                 target->SetAnchoredPosition(p);
                         },
                         to, seconds);
    };
    engine::Sequence shake = tweens.CreateSequence();
    shake.AppendCallback([image] {
        if (image)
            image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    });
    for (int i = 0; i < kShakeMoves; ++i) {
        // At most failDisplacementDistance away from the start, in a random direction.
        const glm::vec2 offset = world().random().insideUnitCircle() * failDisplacementDistance;
        shake.Append(moveTo(start + offset, kShakeMoveSeconds));
        shake.AppendInterval(kShakePauseSeconds);
    }
    // The last move brings the image back to where it stood.
    shake.Append(moveTo(start, kShakeMoveSeconds));
    shake.SetEase(engine::Ease::OutBack).SetTarget(this);
}

// The title is set even without a win group; the rest of the effect needs one.
void UICreative::ShowWin() {
    if (winText && LevelManager::Default())
        winText->SetText(Title(LevelManager::Default()->CurrentLevelCount()));
    if (!win)
        return;
    win->alpha = 1.0f;
    engine::Ref<engine::CanvasGroup> group(win.Get());
    group->transform().SetLocalScale(glm::vec3(0.0f));
    // Both tween callbacks use this value after the function has returned, so they share its
    // ownership.
    auto spring = std::make_shared<float>(0.0f);
    world()
        .tweens()
        .To([spring] { return *spring; },
            [spring, group](float v) {
                *spring = v;
                // The value 0 gives half size and 1 gives full size. The elastic ease swings past
                // 1 on the way: 1.2 would give a scale of 1.1.
                if (group)
                    group->transform().SetLocalScale(glm::vec3(0.5f + 0.5f * v));
            },
            1.0f, kSpringSeconds)
        .SetEase(engine::Ease::OutElastic)
        .SetTarget(this);
}
