#include "app/PauseAt.h"

#include "engine/core/World.h"
#include "game/ui/UIBattleControls.h"

namespace ragmerge {

void PauseAt::Check(const engine::World& world) {
    UIBattleControls* controls = UIBattleControls::Default();
    if (!at || frames >= 0 || controls == nullptr)
        return;
    if (asked && controls->Paused()) {
        frames = 0;
        return;
    }
    if (asked || world.time().timeExact < *at || !controls->InBattle())
        return;
    // Before the fighters are released, the pause waits for them.
    controls->SetPaused(true);
    asked = true;
    if (controls->Paused())
        frames = 0;
}

}  // namespace ragmerge
