#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/UIButton.h"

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
    void OnDestroy() override;

    void Back();
    // A panel the player opened, closed by `close` on the back key (last opened first); Closed
    // takes it off when it closes by other means.
    void Opened(const void* owner, std::function<void()> close);
    void Closed(const void* owner);

    void AskQuit();
    void AnswerQuit(bool quit);
    bool Asking() const;

    engine::Ref<engine::GameObject> quitCard;

private:
    struct Open {
        const void* owner;
        std::function<void()> close;
    };
    std::vector<Open> open_;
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
