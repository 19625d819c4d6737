/*
 * Registers the abstract base type that the concrete effect actions derive from.
 */
#include "game/effects/EffectDynamicAction.h"

RAGMERGE_REGISTER_ABSTRACT(EffectDynamicAction)
