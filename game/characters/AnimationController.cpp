/*
 * Registers the abstract animation interface; concrete subclasses have to supply Play.
 */
#include "game/characters/AnimationController.h"

RAGMERGE_REGISTER_ABSTRACT(AnimationController)
