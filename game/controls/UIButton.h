#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// Base of every game button: wraps the engine button at or below its object, adds a lock that
// freezes the interactable state, and turns the engine button's click into the game's
// OnClickAction, so animation and sound can react to any button kind.
class UIButton : public engine::Behaviour {
    RAGMERGE_TYPE(UIButton)
public:
    // The creation step: takes the engine button and makes Click() its first click listener.
    void Awake() override;

    virtual bool Interactable() const;
    // Ignored when the value is the current one or the button is locked; otherwise sets the
    // engine button's flag, then raises OnInteractableChange.
    virtual void SetInteractable(bool value);
    // Raises OnClickAction; a direct call does so whether or not the button is interactable.
    virtual void Click();

    bool Lock() const { return locked; }
    void SetLock(bool value) { locked = value; }

    // Listeners of the engine button's click event, run in the order they were added.
    engine::EventConnection AddListener(std::function<void()> action);
    void RemoveListener(engine::EventConnection connection);
    // Removes the listener the creation step added and adds action in its place: from then on
    // a click runs only action, which decides whether to call Click().
    engine::EventConnection ReplaceListener(std::function<void()> action);

    engine::Button* button() const { return button_.Get(); }

    engine::Event<bool> OnInteractableChange;
    engine::Event<> OnClickAction;
    // A tap on the engine button while it was not interactable: the tap was refused, and the
    // look and sound components can say so.
    engine::Event<> OnBlockedClick;

protected:
    UIButton() = default;

    bool locked = false;

private:
    void OnButtonClick() { Click(); }
    void OnButtonBlockedClick() { OnBlockedClick.Invoke(); }

    engine::Ref<engine::Button> button_;
    engine::ScopedConnection ownListener_;
    engine::ScopedConnection blockedListener_;
};
