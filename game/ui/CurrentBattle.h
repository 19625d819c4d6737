#pragma once

#include "game/flow/CurrentLevel.h"

// A fighter's money value at the current level; 0 without a catalogue or for an unknown kind.
int MoneyValueOf(const class Character& character);
