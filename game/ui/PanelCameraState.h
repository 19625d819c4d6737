#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/phases/camera/CameraState.h"

namespace Orlath::UI::Main {
class Panel;
}

// Makes a camera state live whenever the panel on its object is shown: the result screens
// ask for their own view of the board, whoever switched to them.
class PanelCameraState final : public engine::Behaviour {
    RAGMERGE_TYPE(PanelCameraState)
public:
    Orlath::UI::Camera::CameraState cameraState = Orlath::UI::Camera::CameraState::Win;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void OnShow();

    engine::Ref<Orlath::UI::Main::Panel> panel_;
    engine::ScopedConnection panelShow_;
};
