#pragma once

// Plays a sound pack of the game's sound holder once, not looping; nothing without one.
void PlayUISound(const char* soundPack);
