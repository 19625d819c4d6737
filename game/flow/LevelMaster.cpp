/*
 * Carries a level from its placement to its result. At creation it hands the player's battlefield
 * to the mover and the party, and itself to the phase panels. InitBattle then arms a wait for the
 * camera, which LateUpdate checks during the Process phase, and the battle starts once the camera
 * brain is close to the battle camera. The battle master's verdict comes back as an event and
 * becomes the Win or Fail phase.
 */
#include "game/flow/LevelMaster.h"

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/ILevelPanel.h"
#include "game/flow/PartyManager.h"
#include "game/flow/WonLevel.h"
#include "game/phases/camera/CameraBrain.h"
#include "game/phases/camera/CameraSystem.h"
#include "game/phases/main/UIManager.h"

RAGMERGE_REGISTER_COMPONENT(LevelMaster)

using Orlath::UI::Camera::CameraBrain;
using Orlath::UI::Camera::CameraState;
using Orlath::UI::Camera::CameraSystem;
using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void LevelMaster::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, battleMaster);
    FIELD(v, boss);
}

void LevelMaster::Awake() {
    mover = GetComponent<::BattleMover>();
    // Done before HandOver, so the party receives a mover that already knows its board.
    if (mover)
        mover->area = PlayerBattlefield();
    HandOver();
    if (battleMaster)
        battleFinished_ =
            battleMaster->OnBattleFinished.Connect(this, &LevelMaster::OnBattleFinished);
}

// The party gets the player battlefield, the phase panels this level. A level placed later
// hands them over before its load event; the level placed while the scene awakes may come
// before the party and the panels, and hands them over again on its first frame.
void LevelMaster::HandOver() {
    // Repeating this from Start is harmless: given the same mover, the party keeps the connection
    // it has.
    if (PartyManager* party = PartyManager::Default())
        party->SetPlayerBattlefield(PlayerBattlefield(), mover.Get());
    // The cast gives null for a phase without a panel and for a panel that takes no level, and
    // both are passed over.
    if (UIManager* ui = UIManager::Default())
        for (UIState state : {UIState::Start, UIState::Process, UIState::Win, UIState::Fail})
            if (auto* panel = dynamic_cast<ILevelPanel*>(ui->PanelOf(state)))
                panel->SetLevel(this);
}

void LevelMaster::Start() {
    HandOver();
}

BattlefieldArea* LevelMaster::PlayerBattlefield() const {
    return GetBattlefield(0);
}

BattlefieldArea* LevelMaster::GetBattlefield(int id) const {
    return battleMaster ? battleMaster->GetBattlefield(id) : nullptr;
}

int LevelMaster::PlayerBoardCells() const {
    const BattlefieldArea* board = PlayerBattlefield();
    return board != nullptr ? board->AuthoredCellCount() : 0;
}

void LevelMaster::InitBattle() {
    inStart = true;
    SetEnabled(true);
}

void LevelMaster::LateUpdate() {
    UIManager* ui = UIManager::Default();
    // Any other phase ends the wait. InitBattle enables the component before the phase changes, so
    // the change to Process must come before the next LateUpdate, or the battle would not start.
    if (ui == nullptr || ui->CurentState() != UIState::Process) {
        SetEnabled(false);
        return;
    }
    if (inStart && CheckStart())
        SetEnabled(false);
}

bool LevelMaster::CheckStart() {
    CameraSystem* cameras = CameraSystem::Default();
    CameraBrain* brain = CameraBrain::Default();
    engine::VirtualCamera* battleCamera =
        cameras != nullptr ? (*cameras)[CameraState::Process] : nullptr;
    if (battleCamera == nullptr || brain == nullptr)
        return false;
    const glm::vec3 d = battleCamera->transform().position() - brain->transform().position();
    // The limit is on the squared distance, so the camera must be within about 0.32 m. An offset
    // of 0.2 m on all three axes gives 0.12 and still waits.
    if (glm::dot(d, d) > 0.1f)
        return false;
    // Comes before StartBattle, so whatever the level's start sets off directly is done before any
    // fighter is given a target.
    if (LevelManager* levels = LevelManager::Default())
        levels->StartLevel();
    if (battleMaster)
        battleMaster->StartBattle();
    inStart = false;
    return true;
}

void LevelMaster::OnBattleFinished(int idArea) {
    UIManager* ui = UIManager::Default();
    if (idArea == 0) {
        // Kept before the result screen shows: closing the game on it keeps the win.
        won_level::RecordWin();
        if (ui != nullptr)
            ui->SetCurentState(UIState::Win);
        return;
    }
    if (ui != nullptr)
        ui->SetCurentState(UIState::Fail);
    // Only a loss gets this check. The party's version also weighs the fighters still owned and
    // the next price; the plain one stands in when there is no party manager.
    if (PartyManager* party = PartyManager::Default())
        party->CheckNotStuck();
    else if (MoneyService* money = MoneyService::Default())
        money->BankrotCheck();
}
