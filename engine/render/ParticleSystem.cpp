/*
 * Simulates particles on the CPU and keeps the system registered with the Renderer while it is
 * enabled. Update passes the frame's delta to Simulate, which moves and ages the live particles,
 * drops the expired ones and only then emits new ones. Play, Stop and Clear go through
 * ForSelfAndChildren to the private versions that act on one system. SizeAt and ColorAt derive a
 * particle's look from its age when asked, so changed curves also show on particles already
 * flying.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(ParticleSystem)

void ParticleBurst::Fields(FieldVisitor& v) {
    FIELD(v, time);
    FIELD(v, count);
}

void ParticleColorKey::Fields(FieldVisitor& v) {
    FIELD(v, time);
    FIELD(v, color);
}

void ParticleSystem::Fields(FieldVisitor& v) {
    FIELD(v, duration);
    FIELD(v, looping);
    FIELD(v, playOnAwake);
    FIELD(v, startLifetime);
    FIELD(v, startSpeed);
    FIELD(v, startSize);
    FIELD(v, startColor);
    FIELD(v, gravityModifier);
    FIELD(v, maxParticles);
    FIELD(v, rateOverTime);
    FIELD(v, bursts);
    FIELD(v, shape);
    FIELD(v, shapeRadius);
    FIELD(v, shapeAngle);
    FIELD(v, sizeOverLifetime);
    FIELD(v, colorOverLifetime);
    FIELD(v, sortingOrder);
}

void ParticleSystem::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
    // Room for as many particles as can live at once, made when the system is, so a pooled
    // effect's first play does not grow its list in the middle of a frame.
    if (particles_.capacity() == 0) {
        float perCycle = std::max(0.0f, rateOverTime) * std::max(0.0f, duration);
        for (const ParticleBurst& b : bursts) perCycle += static_cast<float>(std::max(0, b.count));
        const float lifetime = std::max(startLifetime.x, startLifetime.y);
        // A looping system still has particles of earlier cycles alive while the current one
        // emits, hence the extra cycle.
        const float cycles =
            looping && duration > 0.0f ? std::ceil(lifetime / duration) + 1.0f : 1.0f;
        // With rate 10, duration 5, no bursts and lifetime 1, a cycle makes 50 particles,
        // ceil(0.2) + 1 gives 2 cycles, and room is made for 100, within a maxParticles of 1000.
        const float most =
            std::min(static_cast<float>(std::max(0, maxParticles)), std::ceil(perCycle * cycles));
        particles_.reserve(static_cast<std::size_t>(most));
        // Filled and emptied at once, only so that family_ already has its room when Play first
        // needs it.
        gameObject().GetComponentsInChildren<ParticleSystem>(family_, true);
        family_.clear();
    }
    // PlaySelf and not Play, so a child whose own playOnAwake is off is not started by its parent.
    if (playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
    // Without this, PlaySelf would return early on the next enable and the cycle would not start
    // from 0.
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::ForSelfAndChildren(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    // Pooled effects play and clear on every pop and push: the list keeps its room.
    family_.clear();
    gameObject().GetComponentsInChildren<ParticleSystem>(family_, true);
    for (ParticleSystem* p : family_) (p->*fn)();
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, &ParticleSystem::PlaySelf);
}
void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, &ParticleSystem::StopSelf);
}
void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, &ParticleSystem::ClearSelf);
}

void ParticleSystem::PlaySelf() {
    // A system that is already emitting keeps its place in the cycle; only a stopped one starts
    // over.
    if (emitting_)
        return;
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateAccumulator_ = 0.0f;
    // Bursts at time 0 fire on the first simulated step (from -epsilon).
    EmitOverInterval(-1.0f, 0.0f);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not put off until there is room. A negative limit
    // counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles))
        return;
    Random& rng = world().random();
    auto range = [&rng](glm::vec2 r) {
        // Equal ends use up no random number, and swapped ends are put in order.
        return r.x == r.y ? r.x : rng.Range(std::min(r.x, r.y), std::max(r.x, r.y));
    };
    glm::vec3 dir;
    glm::vec3 offset;
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            glm::vec3 u = rng.insideUnitSphere();
            // Normalising a vector of almost no length would give unusable values, so +Z stands
            // in.
            if (glm::dot(u, u) < 1e-8f)
                u = glm::vec3(0, 0, 1);
            dir = glm::normalize(u);
            if (shape == ParticleShape::Hemisphere)
                dir.z = std::fabs(dir.z);
            // The square root moves start points outward: a drawn 0.25 starts at half the radius.
            offset = dir * shapeRadius * std::sqrt(rng.value());
            break;
        }
        case ParticleShape::Cone:
        default: {
            glm::vec2 c = rng.insideUnitCircle();
            offset = glm::vec3(c.x, c.y, 0.0f) * shapeRadius;
            // The tilt grows with the distance from the axis: at 25 degrees a particle on the rim
            // leaves at 25 and one halfway out at about 13. The clamp stays below 90, where the
            // tangent has no finite value.
            float spread = std::tan(Clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
            dir = glm::normalize(glm::vec3(c.x * spread, c.y * spread, 1.0f));
            break;
        }
    }
    const Transform& t = transform();
    Particle p;
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(dir) * range(startSpeed);
    // The floor keeps age / lifetime finite in SizeAt and ColorAt.
    p.lifetime = std::max(1e-3f, range(startLifetime));
    p.startSize = range(startSize);
    p.startColor = startColor;
    particles_.push_back(p);
}

// The interval leaves out `from` and takes in `to`, so steps that follow each other fire a burst
// once: one at 0.5 fires in (0.4, 0.5] and not in (0.5, 0.6]. Callers pass -1 at the start of a
// cycle so that a burst at 0 is taken in.
void ParticleSystem::EmitOverInterval(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to)
            Emit(b.count);
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f)
        return;
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        // Exact under constant gravity, whatever the step.
        p.position += p.velocity * seconds + 0.5f * gravity * seconds * seconds;
        // Comes after the position, whose formula needs the velocity from the start of the step.
        p.velocity += gravity * seconds;
        p.age += seconds;
    }
    // Done before emitting, so the expired free their room under maxParticles, and before the
    // emitting_ check, so particles still die out after a stop.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_)
        return;

    float remaining = seconds;
    const float cycle = std::max(duration, 1e-3f);
    // A step that crosses the end of a cycle is split there: with a cycle of 1 at 0.9, a step of
    // 0.3 runs 0.1, wraps, then runs 0.2.
    while (remaining > 0.0f && emitting_) {
        float step = std::min(remaining, cycle - cycleTime_);
        float from = cycleTime_, to = cycleTime_ + step;
        // The fraction is carried over, so slow rates still emit: at 10 per second and steps of
        // 0.016 each step adds 0.16, and the seventh reaches 1.12, emits one and keeps 0.12.
        rateAccumulator_ += std::max(0.0f, rateOverTime) * step;
        int n = static_cast<int>(rateAccumulator_);
        rateAccumulator_ -= static_cast<float>(n);
        Emit(n);
        EmitOverInterval(from, to);
        cycleTime_ = to;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0.0f;
                EmitOverInterval(-1.0f, 0.0f);
            } else {
                emitting_ = false;
            }
        }
    }
}

float ParticleSystem::SizeAt(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    float scale = sizeOverLifetime.Length() > 0 ? sizeOverLifetime.Evaluate(t) : 1.0f;
    return p.startSize * scale;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    if (colorOverLifetime.empty())
        return p.startColor;
    float t = Clamp01(p.age / p.lifetime);
    const auto& keys = colorOverLifetime;
    // Stays the answer when a single key lies later than t, since the loop below then has nothing
    // to visit.
    Color c = keys.front().color;
    if (t >= keys.back().time) {
        c = keys.back().color;
    } else {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                // Keys are expected in time order. Between keys at 0.2 and 0.6, t = 0.3 gives u =
                // 0.25; before 0.2 the first colour holds. Two keys at the same time give u = 1,
                // the later key's colour, without dividing by zero.
                float span = keys[i].time - keys[i - 1].time;
                float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                c = t < keys[i - 1].time ? keys[i - 1].color
                                         : LerpUnclamped(keys[i - 1].color, keys[i].color, u);
                break;
            }
        }
    }
    return p.startColor * c;
}

}  // namespace engine
