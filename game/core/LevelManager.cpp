#include "game/core/LevelManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Skybox.h"
#include "game/core/ILevelBoard.h"

RAGMERGE_REGISTER_COMPONENT(LevelManager)

void Level::Fields(engine::FieldVisitor& v) {
    FIELD(v, LevelTemplate);
    FIELD(v, SkyboxMaterial);
}

LevelManager::LevelManager() {
    default_ = this;
}

void LevelManager::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, editorMode);
    FIELD(v, startRandomFrom);
    FIELD(v, Levels);
}

void LevelManager::CheckContent() const {
    if (Levels.empty())
        throw engine::FieldProblem{"Levels", "the level list is empty: there is nothing to play"};
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (!Levels[i].LevelTemplate)
            throw engine::FieldProblem{"Levels/" + std::to_string(i) + "/LevelTemplate",
                                       "every level needs a template"};
}

void LevelManager::Awake() {
    editorMode = false;
    const int last = std::max(0, static_cast<int>(Levels.size()) - 1);
    SelectLevel(engine::PlayerPrefs::Current().GetIntInRange(PREFS_KEY_LAST_INDEX, 0, 0, last),
                true);
}

void LevelManager::OnDestroy() {
    // Also the application's quit: the world destroys its scene on the way out.
    engine::PlayerPrefs::Current().SetInt(PREFS_KEY_LAST_INDEX, CurrentLevelIndex);
}

namespace {

// A damaged store at the top of the range stays there instead of wrapping.
int PlusOne(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

}  // namespace

int LevelManager::CurrentLevelCount() const {
    return PlusOne(engine::PlayerPrefs::Current().GetIntInRange(PREFS_KEY_LEVEL_ID, 0, 0,
                                                                std::numeric_limits<int>::max()));
}

int LevelManager::GetCorrectedIndex(int levelIndex) {
    const int count = static_cast<int>(Levels.size());
    if (editorMode)
        return levelIndex >= 1 && levelIndex <= count - 1 ? levelIndex : 0;

    // A damaged store must not send the scripted sequence below the list.
    const int completed = engine::PlayerPrefs::Current().GetIntInRange(
        PREFS_KEY_LEVEL_ID, 0, 0, std::numeric_limits<int>::max());
    if (completed <= count - 1)
        return completed;
    if (count < 2)
        return world().random().Range(0, count);
    return PickRandomIndex(count);
}

int LevelManager::PlayerBoardCells(int index) const {
    if (index < 0 || index >= static_cast<int>(Levels.size()) || !Levels[index].LevelTemplate)
        return 0;
    const ILevelBoard* board = Levels[index].LevelTemplate->GetComponent<ILevelBoard>();
    return board != nullptr ? board->PlayerBoardCells() : 0;
}

int LevelManager::LargestBoardPlayed() const {
    const int count = static_cast<int>(Levels.size());
    const int completed = engine::PlayerPrefs::Current().GetIntInRange(
        PREFS_KEY_LEVEL_ID, 0, 0, std::numeric_limits<int>::max());
    int largest = PlayerBoardCells(CurrentLevelIndex);
    for (int i = 0; i < std::min(completed + 1, count); ++i)
        largest = std::max(largest, PlayerBoardCells(i));
    return largest;
}

// Once the scripted sequence is used up: a uniform pick among the entries from startRandomFrom
// on that can be placed, are not the level just played and whose player board is no smaller
// than the largest the player has had, so a grown party never has to wait for cells. Exactly
// one draw, so the pick always ends. When that range holds no such entry, the current level is
// played again rather than looping for ever or leaving the list; should its board be smaller
// (content that puts the largest boards before the range), the pick widens to the whole list.
int LevelManager::PickRandomIndex(int count) {
    const int largest = LargestBoardPlayed();
    auto pickFrom = [&](int from) {
        auto fits = [&](int i) {
            return i != CurrentLevelIndex && Levels[i].LevelTemplate &&
                   PlayerBoardCells(i) >= largest;
        };
        int candidates = 0;
        for (int i = from; i < count; ++i) candidates += fits(i) ? 1 : 0;
        if (candidates == 0)
            return -1;
        int pick = world().random().Range(0, candidates);
        for (int i = from; i < count; ++i)
            if (fits(i) && pick-- == 0)
                return i;
        return -1;
    };
    const int current = std::clamp(CurrentLevelIndex, 0, count - 1);
    int index = pickFrom(std::clamp(startRandomFrom, 0, count - 1));
    if (index < 0 && PlayerBoardCells(current) < largest)
        index = pickFrom(0);
    return index >= 0 ? index : current;
}

void LevelManager::SelectLevel(int levelIndex, bool indexCheck) {
    if (indexCheck)
        levelIndex = GetCorrectedIndex(levelIndex);
    if (levelIndex < 0 || levelIndex >= static_cast<int>(Levels.size())) {
        engine::LogError("LevelManager '" + gameObject().name() + "': level index " +
                         std::to_string(levelIndex) + " is outside the level list of " +
                         std::to_string(Levels.size()) + " entries; nothing placed");
        return;
    }
    const Level& level = Levels[levelIndex];
    if (!level.LevelTemplate)
        return;
    SelLevelParams(level);
    CurrentLevelIndex = levelIndex;
    engine::PlayerPrefs::Current().SetInt(PREFS_KEY_LAST_INDEX, levelIndex);
}

void LevelManager::SelLevelParams(const Level& level) {
    // Copied first: a handler of the events may change the list under us.
    engine::Ref<engine::GameObject> levelTemplate = level.LevelTemplate;
    engine::Ref<engine::SkyMaterial> sky = level.SkyboxMaterial;
    OnLevelPreLoad.Invoke();
    if (levelTemplate) {
        // Pooled objects have left during OnLevelPreLoad; everything still under us goes now,
        // so the new level never meets the old one.
        std::vector<engine::Ref<engine::GameObject>> old;
        for (engine::Transform* child : transform().children())
            old.emplace_back(&child->gameObject());
        for (auto& child : old)
            if (child)
                world().DestroyImmediate(child.Get());
        engine::GameObject* placed = world().Instantiate(*levelTemplate, &transform());
        currentLevel_ = placed;
    }
    if (sky)
        SetSky(*sky);
    OnLevelLoaded.Invoke();
}

// The scene's sky is its first Skybox; a scene without one gets it on the level manager.
void LevelManager::SetSky(engine::SkyMaterial& material) {
    engine::Skybox* sky = world().FindObjectOfType<engine::Skybox>();
    if (sky == nullptr)
        sky = gameObject().AddComponent<engine::Skybox>();
    sky->material = &material;
}

void LevelManager::PrepareLevel() {
    OnLevelPrepare.Invoke();
}

void LevelManager::StartLevel() {
    SendStart();
    OnLevelStarted.Invoke();
}

void LevelManager::RestartLevel() {
    SendRestart();
    SelectLevel(CurrentLevelIndex, false);
}

void LevelManager::NextLevel() {
    SendComplete();
    engine::Prefs& prefs = engine::PlayerPrefs::Current();
    prefs.SetInt(PREFS_KEY_LEVEL_ID, PlusOne(prefs.GetIntInRange(PREFS_KEY_LEVEL_ID, 0, 0,
                                                                 std::numeric_limits<int>::max())));
    SelectLevel(CurrentLevelIndex + 1, true);
    ++localCounter;
}

void LevelManager::PrevLevel() {
    SelectLevel(CurrentLevelIndex - 1, true);
}

void LevelManager::ClearListAtIndex(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(Levels.size())) {
        engine::LogError("LevelManager: cannot clear level " + std::to_string(levelIndex) +
                         " of a list of " + std::to_string(Levels.size()));
        return;
    }
    Levels[levelIndex].LevelTemplate.Reset();
}

void LevelManager::SendStart() {
    engine::Analytics::LevelStarted(std::to_string(CurrentLevelCount()));
}

void LevelManager::SendRestart() {
    engine::Analytics::LevelFailed();
}

void LevelManager::SendComplete() {
    engine::Analytics::LevelCompleted();
}
