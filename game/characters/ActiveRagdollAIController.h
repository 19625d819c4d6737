#pragma once

#include "game/characters/AIController.h"

// The target tracking of ragdoll fighters; behaves exactly like its base.
class ActiveRagdollAIController final : public AIController {
    RAGMERGE_TYPE(ActiveRagdollAIController)
};
