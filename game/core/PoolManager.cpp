/*
 * Recycles scene objects through one ring buffer per tag, first in, first out. A Pop looks up the
 * tag's pool, hands out the longest-waiting live object, and instantiates the pool's template only
 * when none is waiting. Push stops an object, switches it off and queues it again under the pool's
 * root. Reserve makes objects ahead of need and shares the made and reserved counts with Pop, so
 * an object created by either counts towards later reservations.
 */
#include "game/core/PoolManager.h"

#include <algorithm>

#include "engine/core/World.h"

RAGMERGE_REGISTER_COMPONENT(PoolManager)

PoolManager::Pool::Pool(engine::GameObject& poolTemplate, engine::Transform& root)
    : template_(&poolTemplate), root_(&root) {}

void PoolManager::Pool::Push(IPoolObject& poolObject) {
    // The object's own Push runs while it is still active, before the scene object is switched
    // off.
    poolObject.Push();
    poolObject.SceneObject().SetActive(false);
    if (count_ == objects_.size()) {
        // Grow by unrolling the ring into a larger buffer.
        std::vector<Entry> grown(objects_.empty() ? 8 : objects_.size() * 2);
        // Copies in queue order, so the oldest entry lands at index 0. With 8 slots and head_ at
        // 3, old slots 3 to 7 go to 0 to 4 and old slots 0 to 2 go to 5 to 7; the new entry then
        // takes slot 8 of 16.
        for (std::size_t i = 0; i < count_; ++i)
            grown[i] = std::move(objects_[(head_ + i) % objects_.size()]);
        objects_ = std::move(grown);
        head_ = 0;
    }
    Entry& slot = objects_[(head_ + count_) % objects_.size()];
    slot.object = &poolObject;
    // The handle is kept beside the raw pointer because the pointer alone cannot tell whether the
    // object was destroyed while waiting.
    slot.alive = poolObject.SceneObject().Handle();
    ++count_;
}

PoolManager::IPoolObject* PoolManager::Pool::Pop(const glm::vec3& pos, const glm::quat& rot) {
    while (count_ > 0) {
        Entry& slot = objects_[head_];
        IPoolObject* poolObject = slot.object;
        bool alive = slot.alive && slot.alive->object != nullptr;
        // The slot is emptied and the ring advanced before any of the object's code runs, so a
        // push or pop made from that code finds a consistent queue.
        slot.object = nullptr;
        slot.alive.reset();
        head_ = (head_ + 1) % objects_.size();
        --count_;
        // A waiting object destroyed from outside is dropped, never handed out.
        if (!alive)
            continue;
        // Placed before it is activated, and its own Pop comes last, so whatever that starts
        // already sees the final position and an active object.
        poolObject->SetPosition(pos);
        poolObject->SetRotation(rot);
        poolObject->SceneObject().SetActive(true);
        poolObject->Pop();
        return poolObject;
    }
    return nullptr;
}

// Linear in the number of waiting objects. It compares addresses only and looks only at occupied
// slots.
bool PoolManager::Pool::Contains(const IPoolObject& poolObject) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (objects_[(head_ + i) % objects_.size()].object == &poolObject)
            return true;
    return false;
}

void PoolManager::Awake() {
    default_ = this;
}

PoolManager::Pool* PoolManager::FindPool(const std::string& tag) {
    auto it = pools.find(tag);
    return it == pools.end() ? nullptr : it->second.get();
}

// The object becomes the template for later copies; it is not queued here. An empty tag is
// refused, and so is a tag that already has a pool, which keeps its first template.
bool PoolManager::AddPool(IPoolObject* poolObject) {
    if (poolObject == nullptr)
        return false;
    const std::string& tag = poolObject->PoolTag();
    if (tag.empty() || pools.contains(tag))
        return false;
    engine::GameObject* root = CreateRoot(tag);
    pools.emplace(tag, std::make_unique<Pool>(poolObject->SceneObject(), root->transform()));
    return true;
}

bool PoolManager::AddPool(engine::GameObject* sceneObject) {
    if (sceneObject == nullptr)
        return false;
    return AddPool(sceneObject->GetComponent<IPoolObject>());
}

void PoolManager::Push(IPoolObject* poolObject, bool addPoolOnFailure) {
    if (poolObject == nullptr)
        return;
    Pool* pool = FindPool(poolObject->PoolTag());
    if (pool == nullptr && addPoolOnFailure && AddPool(poolObject))
        pool = FindPool(poolObject->PoolTag());
    // With no pool to hold it, the object is still stopped and hidden, but it is not kept for
    // reuse.
    if (pool == nullptr) {
        poolObject->SceneObject().SetActive(false);
        poolObject->Push();
        return;
    }
    // Queuing an object twice would let two later pops hand out the same instance, so a repeated
    // push is ignored.
    if (pool->Contains(*poolObject))
        return;
    poolObject->Transform().SetParent(pool->Root(), true);
    poolObject->SetPosition(glm::vec3(0.0f));
    poolObject->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    pool->Push(*poolObject);
}

PoolManager::IPoolObject* PoolManager::Pop(IPoolObject* poolObject, PoolPopInfo& info,
                                           const glm::vec3& pos, const glm::quat& rot,
                                           bool addPoolOnFailure) {
    info = PoolPopInfo::failure;
    if (poolObject == nullptr)
        return nullptr;
    Pool* pool = FindPool(poolObject->PoolTag());
    if (pool == nullptr) {
        if (addPoolOnFailure && AddPool(poolObject)) {
            // The pool now exists, so this second call cannot come back to this branch.
            IPoolObject* result = Pop(poolObject, info, pos, rot, true);
            info = PoolPopInfo::done;
            return result;
        }
        return nullptr;
    }
    if (IPoolObject* waiting = pool->Pop(pos, rot)) {
        info = PoolPopInfo::done;
        return waiting;
    }
    // Waiting objects are served even after the template is destroyed; only making new ones needs
    // the template and the root alive.
    engine::GameObject* poolTemplate = pool->Template();
    if (poolTemplate == nullptr || pool->Root() == nullptr)
        return nullptr;
    info = PoolPopInfo::force;
    IPoolObject* made = ForcePop(*poolTemplate, pos, rot, *pool->Root());
    if (made != nullptr)
        ++pool->made_;
    return made;
}

PoolManager::IPoolObject* PoolManager::Pop(IPoolObject* poolObject, const glm::vec3& pos,
                                           const glm::quat& rot, bool addPoolOnFailure) {
    PoolPopInfo info;
    return Pop(poolObject, info, pos, rot, addPoolOnFailure);
}

PoolManager::IPoolObject* PoolManager::ForcePop(engine::GameObject& poolTemplate,
                                                const glm::vec3& pos, const glm::quat& rot,
                                                engine::Transform& parent) {
    engine::GameObject* created = world().Instantiate(poolTemplate, pos, rot, &parent);
    if (created == nullptr)
        return nullptr;
    created->SetName(created->name() + std::to_string(created->GetInstanceID()));
    IPoolObject* poolObject = created->GetComponent<IPoolObject>();
    if (poolObject == nullptr)
        return nullptr;
    poolObject->SetPosition(pos);
    poolObject->SetRotation(rot);
    // The template may be inactive: an object whose push created the pool is both its template and
    // switched off in the queue.
    created->SetActive(true);
    poolObject->Pop();
    return poolObject;
}

void PoolManager::Reserve(IPoolObject* poolTemplate, std::size_t count) {
    if (poolTemplate == nullptr || count == 0)
        return;
    Pool* pool = FindPool(poolTemplate->PoolTag());
    if (pool == nullptr && AddPool(poolTemplate))
        pool = FindPool(poolTemplate->PoolTag());
    if (pool == nullptr || pool->Template() == nullptr || pool->Root() == nullptr)
        return;
    // Only the shortfall is made. A first Reserve of 5 makes 5; a second of 3 raises the total to
    // 8 and makes 3 more. Objects that Pop had to create count as well.
    pool->reserved_ += count;
    if (pool->made_ >= pool->reserved_)
        return;
    // Everything made for a reservation, with what those objects reserve in turn (a projectile
    // its bursts), is live at once before any goes in, so every list they join grows to its
    // peak now rather than when that many are out in a battle.
    ++reserveDepth_;
    while (pool->made_ < pool->reserved_) {
        engine::GameObject* created = world().Instantiate(
            *pool->Template(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), pool->Root());
        IPoolObject* poolObject = created ? created->GetComponent<IPoolObject>() : nullptr;
        if (poolObject == nullptr) {
            if (created != nullptr)
                world().Destroy(created);
            // Leaves only the loop, so the depth is still restored and objects already made still
            // reach their pools.
            break;
        }
        created->SetName(created->name() + std::to_string(created->GetInstanceID()));
        // Tags are worked out on first use; that use is now, not the object's first return.
        poolObject->PoolTag();
        ++pool->made_;
        reserving_.emplace_back(pool, poolObject);
    }
    // A Reserve called while a copy is being instantiated stops here and leaves its objects in
    // reserving_ for the outermost call to push.
    if (--reserveDepth_ > 0)
        return;
    // Pushing runs the objects' own code, which may reserve again: take the list first.
    std::vector<std::pair<Pool*, IPoolObject*>> made;
    // A Reserve made during these pushes starts again at depth 0 and fills and empties reserving_
    // itself, which would invalidate a loop running over that vector.
    made.swap(reserving_);
    for (auto& [into, poolObject] : made) into->Push(*poolObject);
}

// The count is unsigned, so it is clamped: releasing 5 of 3 leaves 0. made_ stays as it is, so a
// later reservation counts the existing objects first.
void PoolManager::Unreserve(IPoolObject* poolTemplate, std::size_t count) {
    if (poolTemplate == nullptr)
        return;
    if (Pool* pool = FindPool(poolTemplate->PoolTag()))
        pool->reserved_ -= std::min(count, pool->reserved_);
}

engine::GameObject* PoolManager::CreateRoot(const std::string& rootName) {
    return world().CreateGameObject(rootName, &transform());
}
