/*
 * Writes a row of coloured dots into the label on the same object as rich text. The row is rebuilt
 * when the component is enabled and whenever the parent panel raises onPanelShow; subscribed_
 * keeps the handler from being added twice.
 */
#include "game/ui/UILevelProgress.h"

#include <algorithm>

#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelManager.h"
#include "game/phases/main/Panel.h"

RAGMERGE_REGISTER_COMPONENT(UILevelProgress)

void UILevelProgress::Awake() {
    panel_ = GetComponentInParent<Orlath::UI::Main::Panel>(true);
    label_ = GetComponent<engine::RichTextLabel>();
}

void UILevelProgress::OnEnable() {
    if (panel_ && !subscribed_) {
        panel_->onPanelShow.Add(this, &UILevelProgress::HandleOnPanelShow);
        subscribed_ = true;
    }
    // The panel may have been shown before the handler was added, so the label is filled here as
    // well.
    HandleOnPanelShow();
}

void UILevelProgress::OnDisable() {
    if (panel_ && subscribed_)
        panel_->onPanelShow.Remove(this, &UILevelProgress::HandleOnPanelShow);
    subscribed_ = false;
}

std::string UILevelProgress::Format(int level) {
    level = std::max(1, level);
    // Integer division finds the first level of the stretch: level 5 gives 0 * 5 + 1 = 1, and
    // level 6 gives 1 * 5 + 1 = 6.
    const int first = (level - 1) / kStretch * kStretch + 1;
    std::string text;
    for (int n = first; n < first + kStretch; ++n) {
        if (n < level)
            text += "<color=#3bc45a>\u25cf</color>";
        else if (n == level)
            text += "<size=84><color=#ffc531>\u25cf</color></size>";
        else
            text += "<color=#ffffff80>\u25cf</color>";
        if (n + 1 < first + kStretch)
            text += "  ";
    }
    return text;
}

void UILevelProgress::HandleOnPanelShow() {
    const LevelManager* levels = LevelManager::Default();
    if (label_)
        label_->SetText(Format(levels ? levels->CurrentLevelCount() : 1));
}
