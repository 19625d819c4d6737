#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Orlath::UI::Main {

class UIManager;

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

    // The phase manager that shows this panel, handed over when it awakes; null before that or
    // for a panel no manager holds.
    UIManager* Manager() const;

protected:
    // The canvas group of the panel's own object (taken on first use if the first frame has not
    // run yet), or null.
    engine::CanvasGroup* Group();

    engine::Ref<engine::CanvasGroup> _group;

private:
    friend class UIManager;
    void KillFades();

    engine::Ref<UIManager> manager_;
};

}  // namespace Orlath::UI::Main
