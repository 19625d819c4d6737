#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SkyMaterial.h"

// One entry of the level list.
struct Level {
    // The level's scene content; an entry without a template is skipped.
    engine::Ref<engine::GameObject> LevelTemplate;
    // Sky shown while the level is up; optional.
    engine::Ref<engine::SkyMaterial> SkyboxMaterial;

    void Fields(engine::FieldVisitor& v);
};

// Owns the level list, places the level the stored progress designates as its own child, and
// keeps progress in the persistent store. Default is valid from construction, so services can
// subscribe to the level events whatever the creation order.
class LevelManager final : public engine::Behaviour {
    RAGMERGE_TYPE(LevelManager)
public:
    static constexpr const char* PREFS_KEY_LEVEL_ID = "CurrentLevelCount";
    static constexpr const char* PREFS_KEY_LAST_INDEX = "LastLevelIndex";

    LevelManager();

    static LevelManager* Default() { return default_.Get(); }

    void Fields(engine::FieldVisitor& v) override;
    void CheckContent() const override;
    void Awake() override;
    void OnDestroy() override;

    // One-based number of the level being played: stored completed count + 1.
    int CurrentLevelCount() const;
    int LocalCounter() const { return localCounter; }
    // Root of the placed level instance, or null. (Its LevelMaster is the game's CurrentLevel.)
    engine::GameObject* CurrentLevelRoot() const { return currentLevel_.Get(); }

    void SelectLevel(int levelIndex, bool indexCheck);
    void PrepareLevel();
    void StartLevel();
    void RestartLevel();
    void NextLevel();
    void PrevLevel();
    void ClearListAtIndex(int levelIndex);

    void SendStart();
    void SendRestart();
    void SendComplete();

    // The index that a request for levelIndex actually places (see the .cpp for the rule).
    int GetCorrectedIndex(int levelIndex);
    // Cells of the player's board of list entry `index` (0 when its template does not say).
    int PlayerBoardCells(int index) const;
    // The largest player board of the entries the player has played: the list is played in
    // order, so these are the entries up to the stored completed count and the current one.
    int LargestBoardPlayed() const;

    bool editorMode = false;
    int startRandomFrom = 0;
    int localCounter = 0;
    int CurrentLevelIndex = 0;
    std::vector<Level> Levels;

    engine::Event<> OnLevelPrepare;
    engine::Event<> OnLevelStarted;
    engine::Event<> OnLevelLoaded;
    engine::Event<> OnLevelPreLoad;

private:
    void SelLevelParams(const Level& level);
    int PickRandomIndex(int count);
    void SetSky(engine::SkyMaterial& material);

    engine::Ref<engine::GameObject> currentLevel_;

    static inline engine::Ref<LevelManager> default_;
};
