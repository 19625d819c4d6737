#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Orlath::UI::Main {

// Base of every full-screen panel: shows and hides itself with a short fade of the canvas group
// on its own object.
class Panel : public engine::Behaviour {
    RAGMERGE_TYPE(Panel)
public:
    void Fields(engine::FieldVisitor& v) override;
    // First-frame set-up; overrides run this first.
    void Start() override;
    void OnDestroy() override;

    // Activates the panel and lets it catch touches; animate fades it in from alpha 0.
    virtual void ShowPanel(bool animate);
    // Stops catching touches at once, fades out, then deactivates the object.
    virtual void HidePanel();

    bool _hideOnStart = false;
    float _animDuration = 0.25f;

    engine::Event<> onPanelShow;
    engine::Event<> onPanelHide;

protected:
    // The canvas group of the panel's own object (taken on first use if the first frame has not
    // run yet), or null.
    engine::CanvasGroup* Group();

    engine::Ref<engine::CanvasGroup> _group;

private:
    void KillFades();
};

}  // namespace Orlath::UI::Main
