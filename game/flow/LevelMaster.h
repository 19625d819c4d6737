#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ILevelBoard.h"

class BattleMaster;
class BattleMover;
class BattlefieldArea;

// Ties a level to the game's phases: starts the battle once the camera has reached the battle
// view, and turns the battle master's verdict into the win or fail phase.
class LevelMaster : public engine::Behaviour, public ILevelBoard {
    RAGMERGE_TYPE(LevelMaster)
public:
    engine::Ref<::BattleMaster> battleMaster;
    engine::Ref<::BattleMover> mover;
    bool inStart = false;
    // A boss level: the start screen announces it.
    bool boss = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    // Waits for the camera while the phase is Process.
    void LateUpdate() override;

    ::BattleMaster* BattleMaster() const { return battleMaster.Get(); }
    ::BattleMover* BattleMover() const { return mover.Get(); }
    // Battlefield number 0.
    BattlefieldArea* PlayerBattlefield() const;
    BattlefieldArea* GetBattlefield(int id) const;
    // Cells of battlefield 0 as authored; answered by templates too, before any grid exists.
    int PlayerBoardCells() const override;

    // Called just before the phase switches to Process.
    void InitBattle();

private:
    void HandOver();
    void OnBattleFinished(int idArea);
    bool CheckStart();

    engine::ScopedConnection battleFinished_;
};
