#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/math/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RichTextLabel;
class World;
}  // namespace engine
class BattlefieldArea;
class Character;
class UIStartPanel;

// The pieces both lessons of the start screen are made of: finding the start panel, freeing
// the board, making the next fighter affordable, and the looping hand and title.
namespace tutorial {

// Tutorials run only on the first two levels, and only while at most one level was advanced
// since launch: a player who already moved on has learnt it.
bool EarlyLevel();

// The start panel that the phase holder shows for the Start phase; null (with error naming
// the tutorial) when there is none, or when its add button is not the buy button.
UIStartPanel* FindStartPanel(const engine::GameObject& tutorial, std::string& error);

// What the overlay of a lesson lacks of the pieces both lessons animate, or empty.
std::string MissingOverlayPart(const engine::CanvasGroup* hand,
                               const engine::CanvasGroup* mainGroup,
                               const engine::RichTextLabel* title);

// The price of the next fighter and whether the balance covers it.
int Price();
bool MoneyCheck();
// Credits exactly the next price when the balance cannot pay it.
void MakeAffordable();

// Takes a fighter off the board: its cell freed, the fighter removed and pooled, and the count
// of bought fighters one lower (never below 0), so the price falls with it.
void TakeOff(BattlefieldArea& area, Character& character);
// Saves the player's board as it stands now. The count of bought fighters is saved as soon as it
// falls, so the board must be saved with it: a game killed between the two would come back with the
// removed fighters and lower the count for them a second time.
void SaveBoard();

void Fade(engine::World& world, engine::CanvasGroup& group, float alpha, float seconds);
// The image's own colour alpha; the tween's target is the image.
void Fade(engine::World& world, engine::Image& image, float alpha, float seconds);

// The title's slow breathing: scale 1 to 0.9 and back, for ever.
void PulseTitle(engine::World& world, engine::RichTextLabel& title);

struct Hand {
    engine::CanvasGroup* group = nullptr;
    float scale = 1.0f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::InOutBack;
    // How long the dragging hand rests on the fighter before it moves: the pick-up's wait.
    float rest = 0.0f;
};

// One pass of the hand tapping `to` after appearing at `from` (screen pixels); 2.35 s with the
// defaults.
engine::Sequence BuildTap(engine::World& world, const Hand& hand, glm::vec2 from, glm::vec2 to);
// One pass of the hand pressing at one screen point, resting `rest` seconds, lifting and
// dragging to another; 1.96 s + rest with the defaults.
engine::Sequence BuildDrag(engine::World& world, const Hand& hand, glm::vec2 from, glm::vec2 to);
// Screen pixels of a world point as the rendering camera of the camera brain sees it.
glm::vec2 WorldToScreen(const glm::vec3& point);
// The screen offset of 200 canvas units to the right, where the tapping hand appears.
glm::vec2 TapStartOffset(const engine::CanvasGroup& hand);

}  // namespace tutorial
