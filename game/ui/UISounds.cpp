#include "game/ui/UISounds.h"

// The sound holder is not part of the game yet; the calls are in place for it.
void PlayUISound(const char* /*soundPack*/) {}
