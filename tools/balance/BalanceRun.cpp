/*
 * Plays one simulated game from a seed, records its battles, and turns such a run into JSON and
 * back. PlaySeed builds a world, then for each frame lets the autoplayer act, ticks the world and
 * shows it to BattleWatcher, which writes into the SeedRun as the phases change. The watcher and
 * the small helpers read the game through its process-wide accessors, so PlaySeed asks them while
 * the world still exists. The two JSON functions must agree on their keys.
 */
#include "tools/balance/BalanceRun.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/CurrentLevel.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/tools/Autoplayer.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

// The kinds the player owns now: the board's fighters in cell order, then the waiting ones.
std::vector<std::string> OwnedKinds() {
    // One entry per fighter, not per kind: two fighters of kind A give A twice, which lets
    // CountParty count heads and CountLosses match them one by one. A missing area or party
    // manager adds nothing.
    std::vector<std::string> kinds;
    if (BattlefieldArea* area = CurrentPlayerArea())
        for (int i = 0; i < area->CellCount(); ++i) {
            BattlefieldCell* cell = area->GetCell(i);
            if (cell != nullptr && cell->hasCharacter && cell->character)
                kinds.push_back(cell->character->specifier);
        }
    if (const PartyManager* party = PartyManager::Default())
        for (const std::string& kind : party->Waiting()) kinds.push_back(kind);
    return kinds;
}

int WorthOf(const std::string& kind) {
    const GameData* data = GameData::Default();
    const CharacterListAsset* catalogue = data != nullptr ? data->characterList.Get() : nullptr;
    return catalogue != nullptr ? catalogue->GetMoneyForCharacter(kind) : 0;
}

// partyWorth is added to, not set, so the record must be fresh; Observe resets it before the call.
void CountParty(BattleRecord& record, const std::vector<std::string>& kinds) {
    record.partySize = static_cast<int>(kinds.size());
    for (const std::string& kind : kinds) record.partyWorth += WorthOf(kind);
}

// What went into battle and is no longer owned; each owned kind excuses one that went in.
void CountLosses(BattleRecord& record, std::vector<std::string> wentIn) {
    // wentIn is this function's own copy and is used up here. With A, A, B going in and A, C owned
    // now, one A is struck out and C matches nothing, so A and B remain: two fighters lost.
    for (const std::string& kind : OwnedKinds()) {
        auto it = std::find(wentIn.begin(), wentIn.end(), kind);
        if (it != wentIn.end())
            wentIn.erase(it);
    }
    record.lostFighters = static_cast<int>(wentIn.size());
    for (const std::string& kind : wentIn) record.lostWorth += WorthOf(kind);
}

bool EndedByTime() {
    const BattleMaster* master = CurrentBattleMaster();
    return master != nullptr && master->EndedByTime();
}

int Money() {
    MoneyService* money = MoneyService::Default();
    return money ? money->GetMoney() : 0;
}

int LevelCount() {
    LevelManager* levels = LevelManager::Default();
    return levels ? levels->CurrentLevelCount() : 0;
}

// Watches the phases from outside, as a spectator would: start tap, verdict, next start screen.
class BattleWatcher {
public:
    explicit BattleWatcher(SeedRun& run) : run_(run) {}

    // True once the run should stop.
    bool Observe(const engine::World& world, int lastLevel) {
        UIManager* ui = UIManager::Default();
        if (ui == nullptr)
            return false;
        const UIState state = ui->CurentState();
        // Frames without a phase change end here, so a branch below acts once per change and not
        // once per frame. previous_ begins as Start, so a world that opens on the start screen
        // causes no change.
        if (state == previous_)
            return false;
        const UIState from = previous_;
        previous_ = state;
        if (state == UIState::Process) {
            current_ = BattleRecord{};
            current_.level = LevelCount();
            // Failing at level 3 and starting it again makes this attempt 2; starting level 4 next
            // brings it back to 1. lastLevelSeen_ must be updated after this comparison.
            current_.attempt = current_.level == lastLevelSeen_ ? attempts_ + 1 : 1;
            attempts_ = current_.attempt;
            lastLevelSeen_ = current_.level;
            current_.moneyBefore = Money();
            wentIn_ = OwnedKinds();
            CountParty(current_, wentIn_);
            battleStart_ = world.time().timeExact;
            current_.startSeconds = battleStart_;
            inBattle_ = true;
        } else if (inBattle_ && (state == UIState::Win || state == UIState::Fail)) {
            current_.won = state == UIState::Win;
            current_.seconds = static_cast<float>(world.time().timeExact - battleStart_);
            current_.decidedByTime = EndedByTime();
            // The record is not stored yet: the money and the fighters kept are read on the next
            // start screen, so awaitingStart_ carries the battle over to the branch below.
            inBattle_ = false;
            awaitingStart_ = true;
        } else if (awaitingStart_ && state == UIState::Start &&
                   (from == UIState::Win || from == UIState::Fail)) {
            current_.moneyAfter = Money();
            CountLosses(current_, wentIn_);
            run_.battles.push_back(current_);
            awaitingStart_ = false;
            // A lost battle at the last level does not stop the run. With lastLevel 5, winning
            // level 5 or a higher one does; 0 switches this stop off and leaves the time limit.
            if (lastLevel > 0 && current_.won && current_.level >= lastLevel)
                return true;
        }
        return false;
    }

    // At the end of the run: a battle that never ended counts with the time it had lasted.
    void Finish(const engine::World& world) {
        run_.stoppedInBattle = inBattle_;
        if (inBattle_)
            run_.openBattleSeconds = static_cast<float>(world.time().timeExact - battleStart_);
    }

private:
    SeedRun& run_;
    UIState previous_ = UIState::Start;
    BattleRecord current_;
    double battleStart_ = 0.0;
    bool inBattle_ = false;
    bool awaitingStart_ = false;
    int lastLevelSeen_ = 0;
    int attempts_ = 0;
    std::vector<std::string> wentIn_;
};

}  // namespace

SeedRun PlaySeed(const SeedRunSettings& settings) {
    SeedRun run;
    run.seed = settings.seed;
    auto prefs = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics;
    engine::PlayerPrefs::SetCurrent(prefs.get());
    engine::Analytics::SetSink(&analytics);
    const engine::LogHandler previousLog =
        engine::SetLogHandler([](engine::LogLevel, std::string_view) {});
    {
        // The inner block ends the world before the log handler and the two slots are changed
        // back, so its teardown still finds the prefs, the sink and the silent log.
        engine::WorldSettings ws;
        ws.contentDir = settings.contentDir;
        ws.seed = settings.seed;
        ws.screenSize = kDefaultScreenSize;
        engine::World world(ws);
        world.SetScreenSize(ws.screenSize);
        std::string error;
        if (!engine::LoadScene(world, "scenes/main.json", error)) {
            run.error = "bad content: " + error;
        } else {
            Autoplayer player(world);
            BattleWatcher watcher(run);
            const double end = world.time().timeExact + settings.maxGameSeconds;
            while (world.time().timeExact < end) {
                // The order matters: the player acts, the frame runs, then the watcher looks at
                // the phase that came out. The step is a fixed 1/60 s, so the pace of the machine
                // does not set it.
                player.BeforeFrame();
                world.Tick(1.0f / 60.0f);
                if (watcher.Observe(world, settings.lastLevel))
                    break;
            }
            watcher.Finish(world);
            run.levelReached = LevelCount();
            run.gameSeconds = world.time().timeExact;
        }
    }
    engine::SetLogHandler(previousLog);
    // The slots are emptied, not set back to an earlier value, before the locals they point to go
    // away.
    engine::Analytics::SetSink(nullptr);
    engine::PlayerPrefs::SetCurrent(nullptr);
    return run;
}

std::string SeedRunToJson(const SeedRun& run) {
    // Starts as an array, so a run without battles writes [] and not null.
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& b : run.battles)
        battles.push_back({{"level", b.level},
                           {"attempt", b.attempt},
                           {"won", b.won},
                           {"seconds", b.seconds},
                           {"money_before", b.moneyBefore},
                           {"money_after", b.moneyAfter},
                           {"party_worth", b.partyWorth},
                           {"party_size", b.partySize},
                           {"start_seconds", b.startSeconds},
                           {"lost_fighters", b.lostFighters},
                           {"lost_worth", b.lostWorth},
                           {"decided_by_time", b.decidedByTime}});
    return nlohmann::json{{"seed", run.seed},
                          {"level_reached", run.levelReached},
                          {"game_seconds", run.gameSeconds},
                          {"stopped_in_battle", run.stoppedInBattle},
                          {"open_battle_seconds", run.openBattleSeconds},
                          {"error", run.error},
                          {"battles", battles}}
        .dump();
}

bool SeedRunFromJson(const std::string& text, SeedRun& run, std::string& error) {
    // The last argument turns parse exceptions off; broken text comes back as a discarded value
    // instead.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        // A key read with at must be present and of the right type, or the exception ends in the
        // handler below. Keys read with value may be absent and then take the given default. On
        // failure run may be partly filled, so the caller has to mark it as failed.
        run.seed = j.at("seed").get<std::uint32_t>();
        run.levelReached = j.at("level_reached").get<int>();
        run.gameSeconds = j.at("game_seconds").get<double>();
        run.error = j.at("error").get<std::string>();
        run.stoppedInBattle = j.value("stopped_in_battle", false);
        run.openBattleSeconds = j.value("open_battle_seconds", 0.0f);
        run.battles.clear();
        for (const auto& b : j.at("battles")) {
            BattleRecord r;
            r.level = b.at("level").get<int>();
            r.attempt = b.at("attempt").get<int>();
            r.won = b.at("won").get<bool>();
            r.seconds = b.at("seconds").get<float>();
            r.moneyBefore = b.at("money_before").get<int>();
            r.moneyAfter = b.at("money_after").get<int>();
            r.partyWorth = b.at("party_worth").get<int>();
            r.partySize = b.at("party_size").get<int>();
            r.startSeconds = b.value("start_seconds", 0.0);
            r.lostFighters = b.value("lost_fighters", 0);
            r.lostWorth = b.value("lost_worth", 0);
            r.decidedByTime = b.value("decided_by_time", false);
            run.battles.push_back(r);
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}
