/*
 * Shows and hides a panel by activating its object and tweening its canvas group's alpha. Both
 * calls first kill the tweens still running for the panel, then raise their event before any fade
 * begins. Showing activates the object at the start, while hiding deactivates it only once the
 * fade has ended, so it stays drawn meanwhile.
 */
#include "game/phases/main/Panel.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/phases/main/UIManager.h"

namespace Orlath::UI::Main {

RAGMERGE_REGISTER_COMPONENT(Panel)

void Panel::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _hideOnStart);
    FIELD(v, _animDuration);
}

void Panel::Start() {
    _group = GetComponent<engine::CanvasGroup>();
    gameObject().SetActive(!_hideOnStart);
    if (engine::CanvasGroup* group = Group())
        group->blocksRaycasts = !_hideOnStart;
    // A panel visible from the start goes through ShowPanel and so raises onPanelShow; one hidden
    // here raises no onPanelHide.
    if (!_hideOnStart)
        ShowPanel(false);
}

UIManager* Panel::Manager() const {
    return manager_.Get();
}

void Panel::OnDestroy() {
    KillFades();
}

engine::CanvasGroup* Panel::Group() {
    if (!_group)
        _group = GetComponent<engine::CanvasGroup>();
    return _group.Get();
}

// A show and a hide overlapping would fight over alpha, and the hide's completion would
// deactivate a panel that has just been shown again: the newer call wins.
void Panel::KillFades() {
    // Finds the tweens by their target, so each tween started in this class has to name the panel
    // in SetTarget.
    world().tweens().Kill(this);
}

void Panel::ShowPanel(bool animate) {
    KillFades();
    gameObject().SetActive(true);
    onPanelShow.Invoke();
    engine::CanvasGroup* group = Group();
    if (group != nullptr)
        group->blocksRaycasts = true;
    if (!animate) {
        // The killed tweens may have stopped half way, so scale and alpha are put at their end
        // values here.
        transform().SetLocalScale(glm::vec3(1.0f));
        if (group != nullptr)
            group->alpha = 1.0f;
        return;
    }
    engine::TweenManager& tweens = world().tweens();
    engine::Ref<Panel> self(this);
    // Scale runs from its present value to 1, whereas alpha below restarts from 0.
    tweens
        .To([self] { return self ? self->transform().localScale() : glm::vec3(1.0f); },
            [self](glm::vec3 s) {
                if (self)
                    self->transform().SetLocalScale(s);
            },
            glm::vec3(1.0f), _animDuration)
        .SetTarget(this);
    if (group == nullptr)
        return;
    group->alpha = 0.0f;
    // The callbacks hold a Ref and test it, so a group destroyed during the fade is skipped.
    engine::Ref<engine::CanvasGroup> fading(group);
    tweens
        .To([fading] { return fading ? fading->alpha : 1.0f; },
            [fading](float a) {
                if (fading)
                    fading->alpha = a;
            },
            1.0f, _animDuration)
        .SetTarget(this);
}

void Panel::HidePanel() {
    KillFades();
    onPanelHide.Invoke();
    transform().SetLocalScale(glm::vec3(1.0f));
    engine::CanvasGroup* group = Group();
    engine::Ref<Panel> self(this);
    if (group == nullptr) {
        // With no group there is nothing to fade, so the panel goes at once.
        gameObject().SetActive(false);
        return;
    }
    group->blocksRaycasts = false;
    // The fade starts from full alpha even when it cuts a show short: a panel at 0.4 jumps to 1,
    // then fades to 0.
    group->alpha = 1.0f;
    engine::Ref<engine::CanvasGroup> fading(group);
    world()
        .tweens()
        .To([fading] { return fading ? fading->alpha : 0.0f; },
            [fading](float a) {
                if (fading)
                    fading->alpha = a;
            },
            0.0f, _animDuration)
        .SetTarget(this)
        .OnComplete([self] {
            if (self)
                self->gameObject().SetActive(false);
        });
}

}  // namespace Orlath::UI::Main
