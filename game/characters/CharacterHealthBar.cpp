/*
 * Keeps a sprite bar at a fighter, turned to the camera, and sizes its fill from the health
 * percentage. Awake records the fill's full size before anything resizes it; OnEnable restores
 * that size and UpdateFill takes its share of it. LateUpdate places the bar and decides whether it
 * shows, while the hurt and death events resize or hide it at once. visible_ holds the last state
 * set, so LateUpdate toggles the sprites only on a change.
 */
#include "game/characters/CharacterHealthBar.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/combat/Health.h"
#include "game/phases/camera/CameraBrain.h"
#include "game/phases/main/UIManager.h"

RAGMERGE_REGISTER_COMPONENT(CharacterHealthBar)

void CharacterHealthBar::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, health);
    FIELD(v, bar);
    FIELD(v, back);
    FIELD(v, origin);
    FIELD(v, offset);
}

void CharacterHealthBar::Awake() {
    if (health) {
        healthEvents_ += health->OnDeath.Connect(this, &CharacterHealthBar::OnDeath);
        healthEvents_ += health->OnHurt.Connect(this, &CharacterHealthBar::OnHurt);
    }
    if (bar) {
        const glm::vec2 size = bar->DrawnSize();
        healthBarSize = glm::vec3(size.x, size.y, 0.0f);
    }
}

void CharacterHealthBar::OnEnable() {
    Follow();
    if (bar) {
        bar->SetSize(glm::vec2(healthBarSize));
        bar->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    SetVisible(true);
}

void CharacterHealthBar::LateUpdate() {
    using Orlath::UI::Camera::CameraBrain;
    if (CameraBrain* brain = CameraBrain::Default()) {
        const engine::Transform& cam = brain->transform();
        const glm::vec3 toCamera = cam.position() - transform().position();
        // A near-zero vector has no usable direction to normalize, so with the camera within about
        // a millionth of a unit the bar keeps its last rotation.
        if (glm::dot(toCamera, toCamera) > 1e-12f)
            transform().SetRotation(engine::LookRotation(glm::normalize(toCamera), cam.up()));
    }
    Follow();
    // A result screen or the pause menu covers the field: the bars stay under it, not over it.
    const bool wanted = !FieldCovered() && (!health || health->IsAlive());
    if (wanted != visible_)
        SetVisible(wanted);
}

bool CharacterHealthBar::FieldCovered() const {
    using Orlath::UI::Main::UIManager;
    using Orlath::UI::Main::UIState;
    const UIManager* ui = UIManager::Default();
    // Without a UI manager the state counts as Start, so only a pause covers the field.
    const UIState state = ui ? ui->CurentState() : UIState::Start;
    return world().time().paused || state == UIState::Win || state == UIState::Fail;
}

void CharacterHealthBar::Follow() {
    if (origin)
        transform().SetPosition(origin->position() + offset);
}

void CharacterHealthBar::SetVisible(bool visible) {
    visible_ = visible;
    if (bar)
        bar->gameObject().SetActive(visible);
    if (back)
        back->gameObject().SetActive(visible);
}

void CharacterHealthBar::UpdateFill() {
    if (!bar || !health)
        return;
    const float full = healthBarSize.x;
    const float w = health->HealthPercent() * full;
    bar->SetSize(glm::vec2(w, healthBarSize.y));
    // The bar's own x axis, in the frame the fill's local position is written in.
    glm::vec3 axis(1.0f, 0.0f, 0.0f);
    const engine::Transform* parent = bar->transform().parent();
    // A fill directly under this object already uses its axes. Under another parent, the bar's
    // world right vector is turned back through that parent's rotation, or the identity if there
    // is none, so the shift still runs along the bar.
    if (parent != &transform()) {
        const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
        axis = glm::inverse(parentRotation) * transform().right();
    }
    // Half the lost width keeps the +x edge in place: a full width of 2 at a quarter health gives
    // w = 0.5 and a shift of 0.75, so the edge stays at 0.75 + 0.25 = 1.
    bar->transform().SetLocalPosition(axis * ((full - w) * 0.5f));
}

void CharacterHealthBar::OnHurt(DamageStruct) {
    UpdateFill();
}

void CharacterHealthBar::OnDeath(DamageStruct) {
    SetVisible(false);
}
