/*
 * Registers the ragdoll fighters' AI component, whose behaviour is all inherited.
 */
#include "game/characters/ActiveRagdollAIController.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdollAIController)
