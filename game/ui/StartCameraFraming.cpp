/*
 * Measures how near the player's board comes along the camera's horizontal view and moves the
 * camera back in proportion. Awake records the authored position and each Frame works from that
 * record, so repeated level loads do not add up. Frame runs once in Start and again on the
 * level-loaded event.
 */
#include "game/ui/StartCameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/core/LevelManager.h"
#include "game/flow/CurrentLevel.h"

RAGMERGE_REGISTER_COMPONENT(StartCameraFraming)

void StartCameraFraming::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, framedNearEdge);
    FIELD_RANGE(v, stepBackPerMetre, 0.0, 10.0);
}

void StartCameraFraming::Awake() {
    authoredPosition_ = transform().position();
}

void StartCameraFraming::Start() {
    if (LevelManager* levels = LevelManager::Default())
        levelLoaded_ = levels->OnLevelLoaded.Connect(this, &StartCameraFraming::Frame);
    // The level placed before this object's first frame counts as loaded.
    Frame();
}

void StartCameraFraming::OnDestroy() {
    levelLoaded_.Disconnect();
}

void StartCameraFraming::Frame() {
    glm::vec3 ahead = transform().forward();
    ahead.y = 0.0f;
    float reach = 0.0f;
    const BattlefieldArea* board = CurrentPlayerArea();
    if (board != nullptr && glm::dot(ahead, ahead) > 1e-6f) {
        // From the authored grid, centred on the board's object: the cells may not be built yet.
        ahead = glm::normalize(ahead);
        const engine::Transform& at = board->transform();
        const float halfWidth =
            0.5f * static_cast<float>(std::max(board->gridSize.x, 0)) * board->cellSize.x;
        const float halfDepth =
            0.5f * static_cast<float>(std::max(board->gridSize.y, 0)) * board->cellSize.z;
        // The absolute values give each half extent's share along the view, so the nearest corner
        // is found whichever way the board is turned.
        const float across = std::abs(glm::dot(at.rotation() * glm::vec3(1, 0, 0), ahead));
        const float along = std::abs(glm::dot(at.forward(), ahead));
        const float nearest =
            glm::dot(at.position(), ahead) - across * halfWidth - along * halfDepth;
        reach = framedNearEdge - nearest;
    }
    // With the defaults, a nearest edge at -5.3 gives a reach of 1 and a step back of 2.4; an edge
    // farther than framedNearEdge gives 0, the authored pose.
    stepBack_ = std::max(reach, 0.0f) * stepBackPerMetre;
    transform().SetPosition(authoredPosition_ - transform().forward() * stepBack_);
}
