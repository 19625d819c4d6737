/*
 * Connects to the show event of the panel on the same object and hands cameraState to the default
 * camera system at each show. Without a panel nothing is connected; without a camera system the
 * show has no effect.
 */
#include "game/ui/PanelCameraState.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/phases/camera/CameraSystem.h"
#include "game/phases/main/Panel.h"

RAGMERGE_REGISTER_COMPONENT(PanelCameraState)

void PanelCameraState::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, cameraState);
}

void PanelCameraState::Awake() {
    panel_ = GetComponent<Orlath::UI::Main::Panel>();
    if (panel_)
        panelShow_ = panel_->onPanelShow.Connect(this, &PanelCameraState::OnShow);
}

void PanelCameraState::OnShow() {
    if (auto* cameras = Orlath::UI::Camera::CameraSystem::Default())
        cameras->SetCurentState(cameraState);
}
