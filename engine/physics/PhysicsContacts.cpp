// Contact reporting: which pairs started touching in a step, and the collision and trigger messages
// for them.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;
using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using bullet::ToPose;

void PhysicsWorld::ForgetContacts(const btCollisionObject* object) {
    std::erase_if(impl_->touching,
                  [object](const PairKey& k) { return k.a == object || k.b == object; });
}

void PhysicsWorld::Identify(const btCollisionObject* object, int child, Collider*& collider,
                            Rigidbody*& body) {
    collider = nullptr;
    body = nullptr;
    if (object == nullptr)
        return;
    if (object->getUserIndex() == kBodyTag) {
        body = static_cast<Rigidbody*>(object->getUserPointer());
        const auto& list = body->shapeColliders_;
        if (child >= 0 && child < static_cast<int>(list.size()))
            collider = list[child];
        else if (!list.empty())
            collider = list.front();
    } else if (object->getUserIndex() == kColliderTag) {
        collider = static_cast<Collider*>(object->getUserPointer());
        body = collider->owner_;
    }
}

namespace {

void DeliverTo(GameObject* go, const Collision* collision, Collider* triggerOther) {
    if (go == nullptr || !go->IsAlive() || !go->activeInHierarchy())
        return;
    const auto& components = go->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive())
            continue;
        if (collision != nullptr)
            c->OnCollisionEnter(*collision);
        else
            c->OnTriggerEnter(*triggerOther);
        if (!go->IsAlive() || !go->activeInHierarchy())
            return;
    }
}

// The contact point of a manifold that goes deepest, or -1 when none touches yet (only near).
int DeepestPoint(const btPersistentManifold& manifold) {
    int deepest = -1;
    float depth = 0.0f;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const float d = manifold.getContactPoint(p).getDistance();
        if (d <= 0.0f && (deepest < 0 || d < depth)) {
            deepest = p;
            depth = d;
        }
    }
    return deepest;
}

// The lists grow with headroom: a later step with a few more pairs than any before then
// allocates nothing.
template <class List>
void MakeRoom(List& list, std::size_t need) {
    if (list.capacity() < need)
        list.reserve(2 * need);
}

}  // namespace

void PhysicsWorld::ReportContacts() {
    FindNewContacts();
    MergeTouching();
    if (impl_->events.empty())
        return;
    // Resolve everything before any handler runs: handlers may destroy bodies.
    ResolveDeliveries();
    Deliver();
}

// Marks the pairs of `touching` that still touch, lists the pairs new to it, and an event for
// each new pair that a handler may hear of.
void PhysicsWorld::FindNewContacts() {
    Impl& m = *impl_;
    auto HasBody = [](const btCollisionObject* o) {
        Collider* collider;
        Rigidbody* body;
        Identify(o, -1, collider, body);
        return body != nullptr;
    };
    const int count = m.dispatcher.getNumManifolds();
    const auto manifolds = static_cast<std::size_t>(count);
    auto& still = m.stillTouching;
    MakeRoom(still, m.touching.size());
    still.assign(m.touching.size(), 0);
    m.newlyTouching.clear();
    MakeRoom(m.newlyTouching, manifolds);
    m.events.clear();
    MakeRoom(m.events, manifolds);
    MakeRoom(m.nextTouching, m.touching.size() + manifolds);
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const PairKey key = o0 < o1 ? PairKey{o0, o1} : PairKey{o1, o0};
        const auto at = std::lower_bound(m.touching.begin(), m.touching.end(), key);
        if (at != m.touching.end() && *at == key) {
            still[static_cast<std::size_t>(at - m.touching.begin())] = 1;
            continue;
        }
        const int deepest = DeepestPoint(*manifold);
        if (deepest < 0)
            continue;
        m.newlyTouching.push_back(key);
        if (!o0->hasContactResponse() && !o1->hasContactResponse())
            continue;
        if (!HasBody(o0) && !HasBody(o1))
            continue;  // static against static
        bool seen = false;
        for (const Impl::Event& e : m.events) seen = seen || e.key == key;
        if (seen)
            continue;
        const btManifoldPoint& pt = manifold->getContactPoint(deepest);
        m.events.push_back({key,
                            {o0, o1},
                            {pt.m_index0, pt.m_index1},
                            ToGlm(pt.getPositionWorldOnB()),
                            ToGlm(pt.m_normalWorldOnB),
                            pt.getAppliedImpulse()});
    }
}

// The next `touching`: the pairs still touching and the new ones, merged in order.
void PhysicsWorld::MergeTouching() {
    Impl& m = *impl_;
    auto& fresh = m.newlyTouching;
    const auto& still = m.stillTouching;
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    // A new pair is never in the old list, so the merge needs no further check for equals.
    auto& next = m.nextTouching;
    next.clear();
    std::size_t f = 0;
    for (std::size_t i = 0; i < m.touching.size(); ++i) {
        if (!still[i])
            continue;
        while (f < fresh.size() && fresh[f] < m.touching[i]) next.push_back(fresh[f++]);
        next.push_back(m.touching[i]);
    }
    next.insert(next.end(), fresh.begin() + static_cast<std::ptrdiff_t>(f), fresh.end());
    m.touching.swap(next);
}

// Each event's two sides as components, with the velocities from before the step.
void PhysicsWorld::ResolveDeliveries() {
    Impl& m = *impl_;
    m.deliveries.clear();
    if (m.deliveries.capacity() < m.events.size())
        m.deliveries.reserve(2 * m.events.size());
    for (const Impl::Event& e : m.events) {
        Impl::Delivery d{};
        for (int k = 0; k < 2; ++k) {
            Impl::Side& s = d.sides[k];
            Identify(e.objects[k], e.child[k], s.collider, s.body);
            s.trigger = !e.objects[k]->hasContactResponse();
            if (s.body != nullptr && !s.trigger)
                s.velocity = m.sync[s.body->index_].velocityBeforeStep;
        }
        if (d.sides[0].collider == nullptr || d.sides[1].collider == nullptr)
            continue;
        d.point = e.point;
        d.normal = e.normal;
        d.impulse = e.impulse;
        m.deliveries.push_back(d);
    }
}

// The collision and trigger messages, to each side's collider and body objects.
void PhysicsWorld::Deliver() {
    Impl& m = *impl_;
    for (const Impl::Delivery& d : m.deliveries) {
        for (int k = 0; k < 2; ++k) {
            const Impl::Side& self = d.sides[k];
            const Impl::Side& other = d.sides[1 - k];
            if (!self.collider->IsAlive() || !other.collider->IsAlive())
                break;
            GameObject* targets[2] = {
                &self.collider->gameObject(),
                self.body && self.body->IsAlive() ? &self.body->gameObject() : nullptr};
            if (targets[1] == targets[0])
                targets[1] = nullptr;
            if (d.sides[0].trigger || d.sides[1].trigger) {
                for (GameObject* go : targets) DeliverTo(go, nullptr, other.collider);
                continue;
            }
            Collision c;
            c.collider = other.collider;
            c.rigidbody = other.body && other.body->IsAlive() ? other.body : nullptr;
            c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.collider->gameObject();
            c.transform = &c.gameObject->transform();
            c.thisCollider = self.collider;
            c.point = d.point;
            c.normal = k == 0 ? d.normal : -d.normal;
            c.relativeVelocity = other.velocity - self.velocity;
            c.impulse = d.impulse;
            for (GameObject* go : targets) DeliverTo(go, &c, nullptr);
        }
    }
    m.deliveries.clear();
}

}  // namespace engine
