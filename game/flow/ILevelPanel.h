#pragma once

class LevelMaster;

// A phase panel that works on the placed level's board. The level master hands itself to the
// panels of the phases when it is placed, so a panel never looks the level up; a panel keeps it
// as a live reference, which empties when the level goes.
class ILevelPanel {
public:
    virtual ~ILevelPanel() = default;
    virtual void SetLevel(LevelMaster* level) = 0;
};
