#pragma once

class BattleMaster;
class BattlefieldArea;
class LevelMaster;

// The pieces of the level that is placed now; each is null while no level is placed.
LevelMaster* CurrentLevelMaster();
BattleMaster* CurrentBattleMaster();
BattlefieldArea* CurrentPlayerArea();
