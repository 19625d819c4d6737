#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/flow/ILevelPanel.h"
#include "game/phases/main/Panel.h"

namespace engine {
class Camera;
}
class UIButton;
class Character;
class BattleMover;
class BattlefieldArea;
class LevelMaster;
struct BattlefieldCell;

// The panel of the Start phase: sells fighters, starts the battle on a short tap and turns
// touches on the board into picking, dragging, moving and merging.
class UIStartPanel final : public Orlath::UI::Main::Panel, public ILevelPanel {
    RAGMERGE_TYPE(UIStartPanel)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void ShowPanel(bool animate) override;
    void HidePanel() override;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    UIButton* StartButton() const { return startButton.Get(); }
    UIButton* AddButton() const { return addButton.Get(); }

    bool AddButtonCheck() const;
    int MoneyForCharacter() const;
    void OnSpawnButtonClick();
    void OnStartButtonClick();
    void OnMerge();
    void SpawnAll();
    void OnLevelLoaded();
    void PointerDown();
    // The placed level, handed over by its level master; null while none is placed.
    void SetLevel(LevelMaster* level) override;
    LevelMaster* Level() const { return level_.Get(); }
    // Taps answered by a pulse of the add button (nobody on the board to fight).
    int AddButtonPulses() const { return addButtonPulses_; }

    // A finger that pressed on a fighter and moved off before the pick-up's rest was over: the
    // drag does nothing, and the player is told to hold first. Raised once per touch, with the
    // screen point where the finger pressed.
    engine::Event<glm::vec2> OnDragTooEarly;
    // Raised at every pick-up, with the fighter lifted.
    engine::Event<Character*> OnPickUp;

    bool isActive = true;
    engine::Ref<UIButton> startButton;
    engine::Ref<UIButton> addButton;
    // Shown while the placed level is a boss level.
    engine::Ref<engine::GameObject> bossBadge;
    engine::LayerMask selectLayer;
    engine::LayerMask moveLayer;

private:
    void RefreshLevel();
    bool Raycast(engine::RaycastHit& hit);
    void TryFindCharacter(const engine::RaycastHit& hit);
    void TrySelect();
    void Release();
    void SetAddInteractable(bool value);
    void PulseAddButton();
    void PopMarker();
    bool MovedTooFar(glm::vec2 position) const;

    engine::Ref<LevelMaster> level_;
    engine::Ref<engine::Camera> cam;
    glm::vec2 lastPositionInput{-1000.0f, 0.0f};
    float lastTouchTime = 0.0f;
    bool hasCharacter = false;
    bool hasSelect = false;
    engine::Ref<Character> character;
    engine::Ref<BattleMover> mover;
    engine::Ref<BattlefieldArea> area;
    BattlefieldCell* from = nullptr;
    BattlefieldCell* to = nullptr;
    float startClickTime = -1000.0f;
    engine::ScopedConnection levelLoaded_;
    engine::ScopedConnection pointerDown_;
    glm::vec3 addButtonRestScale_{1.0f};
    int addButtonPulses_ = 0;
    // Where this touch pressed, and whether it pressed on a fighter.
    glm::vec2 pressPosition_{0.0f};
    glm::vec3 markerRestScale_{0.0f};
    bool pressedOnFighter_ = false;
    bool touchCast_ = false;
    bool earlyDragTold_ = false;
};
