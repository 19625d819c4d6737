/*
 * Registers the ActiveRagdollAIController component type with the engine.
 */
#include "game/combat/ActiveRagdollAIController.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdollAIController)
