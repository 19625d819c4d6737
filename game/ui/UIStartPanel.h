#pragma once

#include <glm/glm.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/phases/main/Panel.h"

namespace engine {
class Camera;
}
class UIButton;
class Character;
class BattleMover;
class BattlefieldArea;
struct BattlefieldCell;

// The panel of the Start phase: sells fighters, starts the battle on a short tap and turns
// touches on the board into picking, dragging, moving and merging.
class UIStartPanel final : public Orlath::UI::Main::Panel {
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
    // Taps answered by a pulse of the add button (nobody on the board to fight).
    int AddButtonPulses() const { return addButtonPulses_; }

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
    bool subscribedToLevels_ = false;
    bool subscribedToInput_ = false;
    glm::vec3 addButtonRestScale_{1.0f};
    int addButtonPulses_ = 0;
};
