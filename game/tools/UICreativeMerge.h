#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
}  // namespace engine
class UIStartPanel;
class Character;
class BattleMover;
class BattlefieldArea;
struct BattlefieldCell;

// For recording footage: replaces the start panel's pick-and-drag with a group gesture. A swipe
// across the board marks every fighter it touches and draws a trail; on release the group runs
// together to its centre and becomes one new fighter. Does nothing unless the configuration's
// enableCreativeMerge is on.
//
// Two cases are settled here: a group whose first fighter has no recipe (and no custom template
// is set) has nothing to become, so it does not gather at all and everyone keeps their cell; and
// the new fighter takes the free or group-held cell nearest the meeting point, never the cell of
// a fighter outside the group.
class UICreativeMerge final : public engine::Behaviour {
    RAGMERGE_TYPE(UICreativeMerge)
public:
    static constexpr float kCastRadius = 0.25f;
    static constexpr float kCastDistance = 1000.0f;
    // A trail point is fixed once the finger is this far from the last fixed one.
    static constexpr float kTrailStep = 0.5f;

    engine::Ref<engine::Camera> cam;
    engine::Ref<UIStartPanel> panel;
    engine::LayerMask selectLayer;
    // Kept for content; our fighters are drawn without outlines.
    float outlineWidth = 30.0f;
    engine::Ref<engine::LineRenderer> selectLine;
    glm::vec3 selectLineOffset{0.0f};
    engine::Ref<engine::GameObject> indicator;
    std::vector<engine::Ref<engine::GameObject>> indicators;
    engine::Ref<Character> customMergeTemplate;
    std::vector<engine::Ref<Character>> selected;
    std::vector<BattlefieldCell*> selectedCells;
    glm::vec3 center{0.0f};
    engine::Ref<BattleMover> mover;
    BattlefieldCell* targetCell = nullptr;
    engine::Ref<BattlefieldArea> area;
    bool inMove = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    bool Raycast(engine::RaycastHit& hit);
    void TryFindCharacter(const engine::RaycastHit& hit);
    void LineRender(const engine::RaycastHit& hit);
    void MoveGroup();

    // The fighter that came out of the last merge, if any.
    Character* LastMerged() const { return lastMerged_.Get(); }

private:
    void OnLevelLoaded();
    void RefreshLevel();
    // Ends the gesture without a merge: markers and trail go, everyone stays.
    void ClearGesture();
    Character* Template() const;
    BattlefieldCell* FreeCellNearest(const glm::vec3& point) const;
    void Merge();

    engine::ScopedConnection levelLoaded_;
    engine::Ref<Character> lastMerged_;
};
