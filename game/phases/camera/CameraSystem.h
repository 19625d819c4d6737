#pragma once

#include <map>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/phases/camera/CameraState.h"

namespace Orlath::UI::Camera {

// Gives each phase its virtual camera and makes one live by priority (1 live, 0 the others);
// the brain then blends to it. The scene starts with the Start camera at 1 and the others at 0.
class CameraSystem final : public engine::Behaviour {
    RAGMERGE_TYPE(CameraSystem)
public:
    static CameraSystem* Default() { return default_.Get(); }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    CameraState CurentState() const { return _curentState; }
    // A repeated value changes no priority and raises nothing.
    void SetCurentState(CameraState value);

    // The virtual camera of a state, or null when the content left it unset.
    engine::VirtualCamera* operator[](CameraState state) const;

    engine::Ref<engine::VirtualCamera> _startCamera;
    engine::Ref<engine::VirtualCamera> _processCamera;
    engine::Ref<engine::VirtualCamera> _winCamera;
    engine::Ref<engine::VirtualCamera> _failCamera;

    engine::Event<CameraState, CameraState> OnStateChanged;

private:
    std::map<CameraState, engine::Ref<engine::VirtualCamera>> _stateToCamera;
    CameraState _curentState = CameraState::Start;

    static inline engine::Ref<CameraSystem> default_;
};

}  // namespace Orlath::UI::Camera
