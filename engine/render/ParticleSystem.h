#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {

enum class ParticleShape : int { Sphere = 0, Hemisphere = 1, Cone = 2 };

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    void Fields(FieldVisitor& v);
};

struct ParticleColorKey {
    float time = 0.0f;  // 0..1 of the particle's life
    Color color = Color::White();
    void Fields(FieldVisitor& v);
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
};

// Emits particles from its transform in scaled game time: `rateOverTime` per second plus
// bursts, over cycles of `duration` seconds (repeating when looping). Each particle gets a
// lifetime, speed and size drawn uniformly from the [x, y] ranges, flies outward from the
// shape (Hemisphere and Cone open along the transform's +Z), falls with gravityModifier x
// 9.81 m/s^2 and is drawn as a camera-facing soft disc whose size and colour follow the
// curves over its normalised life. Simulation runs without any GL context.
class ParticleSystem : public Behaviour {
    RAGMERGE_TYPE(ParticleSystem)
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{0.2f, 0.2f};
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.5f;
    float shapeAngle = 25.0f;
    // Multiplies the start size; empty = 1 throughout.
    AnimationCurve sizeOverLifetime;
    // Multiplies the start colour, linear between keys; empty = white throughout.
    std::vector<ParticleColorKey> colorOverLifetime;
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts (or restarts after a stop) emitting from the beginning of a cycle; children too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (Update does this with the frame's delta).
    void Simulate(float seconds);

    // Emitting, or particles still alive since the last Play.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }

    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

private:
    void ForSelfAndChildren(bool withChildren, void (ParticleSystem::*fn)());

    std::vector<ParticleSystem*> family_;
    void PlaySelf();
    void StopSelf() { emitting_ = false; }
    void ClearSelf() { particles_.clear(); }
    void EmitOne();
    void EmitOverInterval(float from, float to);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateAccumulator_ = 0.0f;
};

}  // namespace engine

RAGMERGE_ENUM(engine::ParticleShape, {"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2})
