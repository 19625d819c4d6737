#pragma once

// What the level manager asks of a level template's root: the size of the player's board as
// authored, so that the random pick after the list never hands the player a smaller board than
// one they already had (fighters without a cell would have to wait).
class ILevelBoard {
public:
    virtual ~ILevelBoard() = default;
    virtual int PlayerBoardCells() const = 0;
};
