#pragma once

class BattleMaster;
class BattlefieldArea;

// The battle master of the level that is placed now, or null.
BattleMaster* CurrentBattleMaster();
// The player's battlefield of the level that is placed now, or null.
BattlefieldArea* CurrentPlayerArea();
// A fighter's money value at the current level; 0 without a catalogue or for an unknown kind.
int MoneyValueOf(const class Character& character);
