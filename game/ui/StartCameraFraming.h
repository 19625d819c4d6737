#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Keeps the player's whole board clear of the buttons below it on the start screen: the camera
// on this object steps back along its view when the placed level's player board reaches nearer
// to it than the board its authored pose was framed for (the 4 x 3 board has a third row).
class StartCameraFraming final : public engine::Behaviour {
    RAGMERGE_TYPE(StartCameraFraming)
public:
    // How near the authored pose lets a board's edge come, measured along the camera's
    // horizontal view direction, in world units.
    float framedNearEdge = -4.3f;
    // Metres the camera steps back for each metre the board reaches beyond that.
    float stepBackPerMetre = 2.4f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // How far the camera stands back from its authored pose now.
    float StepBack() const { return stepBack_; }

private:
    void Frame();

    glm::vec3 authoredPosition_{0.0f};
    float stepBack_ = 0.0f;
    engine::ScopedConnection levelLoaded_;
};
