/*
 * Plays duels between one merged fighter and two of the kind it is merged from, using the game's
 * main scene and its own battle code without a display. ListDuelPairs takes the pairs from the
 * merge recipes, PlayDuel fights one pair with one seed, and SummariseDuels and DuelsToMarkdown
 * turn the results into a table. Each game lives in a QuietGame, which fills process-wide slots
 * for preferences, analytics and logging, so only one may exist at a time in a process. Results
 * can also be passed on as JSON text.
 */
#include "tools/balance/BalanceDuel.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/battlefield/RecipeListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "game/controls/UIButton.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/CurrentLevel.h"
#include "game/flow/LevelMaster.h"
#include "game/phases/main/UIManager.h"
#include "game/tools/Autoplayer.h"
#include "game/ui/UIStartPanel.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

constexpr float kFrame = 1.0f / 60.0f;

// A world of the main scene on a fresh in-memory store holding `level`, with the log silenced;
// the process-wide slots are restored when it goes.
class QuietGame {
public:
    QuietGame(const std::filesystem::path& contentDir, std::uint32_t seed, int level)
        : prefs_(engine::Prefs::OpenInMemory()) {
        // The store counts levels from 0 while callers count from 1, so level 3 is stored as 2; a
        // level of 0 or less is taken as the first.
        prefs_->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, std::max(0, level - 1));
        // The store and the sink are installed before the world is built and the scene loaded, so
        // code that runs during loading already finds the chosen level.
        engine::PlayerPrefs::SetCurrent(prefs_.get());
        engine::Analytics::SetSink(&analytics_);
        previousLog_ = engine::SetLogHandler([](engine::LogLevel, std::string_view) {});
        engine::WorldSettings ws;
        ws.contentDir = contentDir;
        ws.seed = seed;
        ws.screenSize = kDefaultScreenSize;
        world_ = std::make_unique<engine::World>(ws);
        world_->SetScreenSize(ws.screenSize);
        // A failed load doesn't throw: callers must check loaded() before they use the world, and
        // error() then holds the reason.
        loaded_ = engine::LoadScene(*world_, "scenes/main.json", error_);
    }
    ~QuietGame() {
        // The world is destroyed while the store, the sink and the silent log are still in place,
        // since objects may use them as they go. Only then are the slots given up, before the
        // members they point to are destroyed.
        world_.reset();
        engine::SetLogHandler(previousLog_);
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }
    engine::World& world() { return *world_; }

private:
    std::unique_ptr<engine::Prefs> prefs_;
    engine::MemoryAnalyticsSink analytics_;
    engine::LogHandler previousLog_;
    std::unique_ptr<engine::World> world_;
    bool loaded_ = false;
    std::string error_;
};

// Every fighter off the battlefield, back into the pool, its cell freed.
void ClearBoard(BattlefieldArea& area) {
    // Walks a copy of the list, because RemoveCharacter works on the area whose list this is.
    const std::vector<engine::Ref<Character>> fighters = area.characters;
    for (const auto& ref : fighters) {
        Character* fighter = ref.Get();
        if (fighter == nullptr)
            continue;
        area.RemoveCharacter(fighter);
        if (PoolManager* pool = PoolManager::Default())
            pool->Push(fighter, true);
    }
    // Also covers cells whose fighter reference was already empty and was skipped above.
    for (BattlefieldCell& cell : area.cells) cell.Clear();
}

// The middle cells of the front row (row 0 faces the other board), `count` of them side by
// side.
bool Place(BattlefieldArea& area, const std::string& kind, int count, std::string& error) {
    const GameData* data = GameData::Default();
    const CharacterListAsset* catalogue = data != nullptr ? data->characterList.Get() : nullptr;
    const int columns = std::max(1, area.gridSize.x);
    // Centres the group: with 5 columns, one fighter gets cell 2 and two fighters get cells 1 and
    // 2. A group wider than the row starts at cell 0.
    const int first = std::max(0, (columns - count) / 2);
    for (int i = 0; i < count; ++i) {
        // The index is capped at the last cell on small boards. If that cell is already taken, the
        // fighter goes to any empty cell instead, and Place fails only when there is none.
        BattlefieldCell* cell = area.GetCell(std::min(first + i, area.CellCount() - 1));
        if (cell != nullptr && cell->hasCharacter)
            cell = nullptr;
        if (cell == nullptr && !area.GetEmptyCell(cell))
            cell = nullptr;
        Character* fighter = nullptr;
        if (cell == nullptr || catalogue == nullptr ||
            !catalogue->TrySpawnWithSpecifier(fighter, kind, cell->position,
                                              area.transform().rotation()) ||
            fighter == nullptr) {
            // Fighters placed before the failure stay on the board; PlayDuel gives up the whole
            // game in that case.
            error = "cannot place " + kind + " on " + area.gameObject().name();
            return false;
        }
        area.AddCharacter(fighter, *cell);
    }
    return true;
}

}  // namespace

std::vector<DuelPair> ListDuelPairs(const std::filesystem::path& contentDir, std::string& error) {
    std::vector<DuelPair> pairs;
    // The recipes are reached through GameData, so a whole game is loaded just to read them. The
    // names are copied into the pairs before that game is destroyed on return.
    QuietGame game(contentDir, 1, 1);
    if (!game.loaded()) {
        error = "bad content: " + game.error();
        return pairs;
    }
    const GameData* data = GameData::Default();
    const RecipeListAsset* recipes = data != nullptr ? data->mergeRecipeList.Get() : nullptr;
    if (recipes == nullptr) {
        error = "the configuration names no merge recipes";
        return pairs;
    }
    // Recipes with an unset side are skipped. What a recipe needs becomes the weak side and what
    // it yields the strong side.
    for (const RecipeListAsset::RecipeStruct& recipe : recipes->recipes)
        if (recipe.need && recipe.result)
            pairs.push_back({recipe.need->specifier, recipe.result->specifier});
    return pairs;
}

// Runs one duel to its verdict. Every failure is reported in result.error, with pair and seed
// already filled in, so the caller can still tell which duel it was.
DuelResult PlayDuel(const DuelSettings& settings, const DuelPair& pair, std::uint32_t seed) {
    DuelResult result;
    result.pair = pair;
    result.seed = seed;
    QuietGame game(settings.contentDir, seed, settings.level);
    if (!game.loaded()) {
        result.error = "bad content: " + game.error();
        return result;
    }
    engine::World& world = game.world();
    // The level is placed and its start screen shown.
    for (int i = 0; i < 90; ++i) world.Tick(kFrame);
    // Looked up only after the ticks above, when the level and its panel are there to be found.
    LevelMaster* master = CurrentLevelMaster();
    BattleMaster* battle = CurrentBattleMaster();
    auto* panel = world.FindObjectOfType<UIStartPanel>();
    if (master == nullptr || battle == nullptr || battle->GetBattlefieldCount() < 2 ||
        panel == nullptr || panel->StartButton() == nullptr) {
        result.error = "level " + std::to_string(settings.level) + " has no two boards to duel on";
        return result;
    }
    for (int i = 0; i < battle->GetBattlefieldCount(); ++i)
        if (BattlefieldArea* area = battle->GetBattlefield(i))
            ClearBoard(*area);
    // Odd seeds put the stronger fighter on board 0, the player's, and even seeds on board 1, so a
    // run of consecutive seeds evens out any advantage of one side.
    const bool strongIsPlayer = seed % 2 == 1;
    BattlefieldArea* strongSide = battle->GetBattlefield(strongIsPlayer ? 0 : 1);
    BattlefieldArea* weakSide = battle->GetBattlefield(strongIsPlayer ? 1 : 0);
    // One merged fighter against the two it costs to make.
    if (!Place(*strongSide, pair.strong, 1, result.error) ||
        !Place(*weakSide, pair.weak, 2, result.error))
        return result;
    world.Tick(kFrame);
    master->InitBattle();
    panel->StartButton()->SetInteractable(true);
    panel->StartButton()->Click();
    // The time limit runs from the click on the start button, so it includes any wait before the
    // battle itself is running.
    const double begin = world.time().timeExact;
    double started = -1.0;
    UIManager* ui = UIManager::Default();
    while (world.time().timeExact - begin < settings.maxGameSeconds) {
        world.Tick(kFrame);
        // Noted once, on the first frame in which the battle runs; -1 means it has not been seen
        // running yet.
        if (started < 0.0 && battle->BattleRunning())
            started = world.time().timeExact;
        // Without a UI manager no verdict can be seen, so the loop runs into the time limit and
        // reports an error.
        const UIState state = ui != nullptr ? ui->CurentState() : UIState::Start;
        if (state == UIState::Win || state == UIState::Fail) {
            // Win and Fail are from the player's view. With seed 2 the stronger fighter is the
            // opponent, so a Fail gives false == false and counts as its win.
            result.strongWon = (state == UIState::Win) == strongIsPlayer;
            result.decidedByTime = battle->EndedByTime();
            // Measured from the start of the fight, or from the click if the battle was never seen
            // running.
            result.seconds =
                static_cast<float>(world.time().timeExact - (started >= 0.0 ? started : begin));
            return result;
        }
    }
    result.error =
        "no verdict after " + std::to_string(static_cast<int>(settings.maxGameSeconds)) + " s";
    return result;
}

std::string DuelResultToJson(const DuelResult& r) {
    return nlohmann::json{{"weak", r.pair.weak},
                          {"strong", r.pair.strong},
                          {"seed", r.seed},
                          {"strong_won", r.strongWon},
                          {"decided_by_time", r.decidedByTime},
                          {"seconds", r.seconds},
                          {"error", r.error}}
        .dump();
}

bool DuelResultFromJson(const std::string& text, DuelResult& r, std::string& error) {
    // With exceptions turned off the parser returns a discarded value for bad text, which the next
    // check catches along with JSON that is not an object.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // at() throws on a missing key and get() on a wrong type, so every field is required. On
    // failure r may be partly overwritten and should not be used.
    try {
        r.pair.weak = j.at("weak").get<std::string>();
        r.pair.strong = j.at("strong").get<std::string>();
        r.seed = j.at("seed").get<std::uint32_t>();
        r.strongWon = j.at("strong_won").get<bool>();
        r.decidedByTime = j.at("decided_by_time").get<bool>();
        r.seconds = j.at("seconds").get<float>();
        r.error = j.at("error").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

std::vector<DuelRow> SummariseDuels(const std::vector<DuelResult>& results) {
    std::vector<DuelRow> rows;
    for (const DuelResult& r : results) {
        // Rows are found by both names, and a new pair is added at the end, so the table keeps the
        // order in which pairs first appear in the results.
        auto it = std::find_if(rows.begin(), rows.end(), [&](const DuelRow& row) {
            return row.pair.weak == r.pair.weak && row.pair.strong == r.pair.strong;
        });
        if (it == rows.end()) {
            rows.push_back({r.pair});
            // push_back may move the rows and make the old iterator invalid, so it is taken anew.
            it = rows.end() - 1;
        }
        // A failed duel has no winner or length, so it only raises the error count.
        if (!r.error.empty()) {
            ++it->errors;
            continue;
        }
        // Running mean, which needs the count from before this duel and so must come ahead of the
        // increment: 10, 60 and 20 seconds give 10, then (10 * 1 + 60) / 2 = 35, then (35 * 2 +
        // 20) / 3 = 30.
        it->meanSeconds = (it->meanSeconds * it->duels + r.seconds) / (it->duels + 1);
        ++it->duels;
        it->strongWins += r.strongWon ? 1 : 0;
        it->decidedByTime += r.decidedByTime ? 1 : 0;
    }
    return rows;
}

std::string DuelsToMarkdown(const std::vector<DuelRow>& rows) {
    std::ostringstream out;
    out << "| two of | merge into | duels | won by the merged one | decided by the clock | mean "
           "duel | errors |\n|---|---|---:|---:|---:|---:|---:|\n";
    for (const DuelRow& r : rows) {
        char rate[32], seconds[32];
        // WinRate is a fraction, so two wins in three are printed as "67 %".
        std::snprintf(rate, sizeof rate, "%.0f %%", r.WinRate() * 100.0);
        std::snprintf(seconds, sizeof seconds, "%.1f s", r.meanSeconds);
        out << "| " << r.pair.weak << " | " << r.pair.strong << " | " << r.duels << " | " << rate
            << " | " << r.decidedByTime << " | " << seconds << " | " << r.errors << " |\n";
    }
    return out.str();
}
