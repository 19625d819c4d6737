#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/controls/UIButton.h"

namespace engine {
class GameObject;
}

// The phone's back key (Escape in a window), answered as phone games answer it: the panel the
// player opened last closes; during a battle the pause opens or closes; on a result screen the
// panel's own button is pressed; on the start screen a small card asks "Quit?" and only its YES
// closes the game.
class UIBackKey final : public engine::Behaviour {
    RAGMERGE_TYPE(UIBackKey)
public:
    static UIBackKey* Default() { return default_.Get(); }
    // The key was pressed: false when there is no back key in the scene, and the caller closes
    // the game as it always did.
    static bool Press();
    // The player said YES on the quit card.
    static bool QuitWanted() { return default_ && default_->quitWanted_; }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void Back();

    void AskQuit();
    void AnswerQuit(bool quit);
    bool Asking() const;

    engine::Ref<engine::GameObject> quitCard;

private:
    bool quitWanted_ = false;

    static inline engine::Ref<UIBackKey> default_;
};

// YES or NO on the quit card.
class UIQuitAnswerButton final : public UIButton {
    RAGMERGE_TYPE(UIQuitAnswerButton)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Click() override;

    bool quit = false;
};
