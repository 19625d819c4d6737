/*
 * Runs the game loop and owns the game objects from creation to release. Tick advances the clock,
 * then drives systems, queued Starts, fixed steps, updates, coroutines, tweens and rendering, and
 * carries out queued destruction near its end. Cloning builds the whole tree asleep, copies fields
 * with references redirected, and only then wakes it. Destruction marks things dead and parks them
 * in graveyards, because the hook lists hold raw pointers; CompactComponents purges those lists
 * before it frees the memory.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldCopy.h"
#include "engine/core/LayerFile.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
// Live worlds in creation order: when the current one goes, the newest left takes over.
std::vector<World*> liveWorlds;
}  // namespace

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      screenSize_(settings_.screenSize),
      random_(settings_.seed),
      tweens_(std::make_unique<TweenManager>()),
      assets_(std::make_unique<AssetDatabase>(*this, settings_.contentDir)) {
    currentWorld = this;
    liveWorlds.push_back(this);
    LoadLayerFile();
}

// Without a content folder this leaves the layer names alone. A ContentError is kept as text in
// layerFileError_ instead of leaving the constructor, so the world still comes up.
void World::LoadLayerFile() {
    if (settings_.contentDir.empty())
        return;
    // symlink_status: a dangling link is a file that is there, and refused below.
    std::error_code ec;
    if (!std::filesystem::exists(
            std::filesystem::symlink_status(settings_.contentDir / LayerFile::kPath, ec))) {
        layers_.SetSource(std::string("there is no ") + LayerFile::kPath +
                          " in the content folder to name it");
        return;
    }
    // Through the checks of every content file: no FIFO, folder or link out of the folder.
    try {
        layerFile_ = std::make_unique<LayerFile>(
            ReadLayerFile(assets_->ReadJson(LayerFile::kPath), LayerFile::kPath, layers_));
        layers_ = layerFile_->names;
        layers_.SetSource(std::string(LayerFile::kPath) + " names no such layer");
    } catch (const ContentError& e) {
        layerFileError_ = e.what();
    }
}

// The dying world makes itself current so that hooks asking World::Current reach it. Afterwards
// the place goes back to the world that held it, or to the newest survivor if that was this one.
World::~World() {
    World* saved = currentWorld;
    currentWorld = this;
    // Scene objects go with their hooks, as when a scene unloads; templates never woke.
    for (GameObject* root : RootObjects()) DestroyImmediate(root);
    // Detach left the world owning these frames. They go while objects and systems still exist,
    // since locals in a frame may refer to them when they are destroyed.
    for (auto& rc : coroutines_)
        if (rc.handle)
            rc.handle.destroy();
    coroutines_.clear();
    tweens_->KillAll(false);
    for (auto& o : objects_) {
        if (!o->template_)
            continue;
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    // Objects go before the systems, so a component's destructor may still reach its system.
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    objects_.clear();
    systems_.clear();
    assets_.reset();
    std::erase(liveWorlds, this);
    if (saved != this)
        currentWorld = saved;
    else
        currentWorld = liveWorlds.empty() ? nullptr : liveWorlds.back();
}

World* World::Current() {
    return currentWorld;
}

void World::MakeCurrent() {
    currentWorld = this;
}

GameObject* World::NewObject(std::string name, Transform* parent, bool isTemplate) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->template_ = isTemplate;
    // The object's slot in objects_, so that ReleaseObject can take it out without a search. It
    // must follow every move within the vector.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        // Linked directly, not through SetParent: a new transform has no cached world values to
        // drop, and OnParentChanged must not run for an object still being built.
        raw->transform_.parent_ = parent;
        parent->AttachChild(raw->transform_);
    }
    return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* object = NewObject(std::move(name), parent, false);
    // An empty object has nothing to wake; components added later wake on their own.
    return object;
}

GameObject* World::CreateTemplateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

// Only a root is switched off. A child keeps its own flag and sleeps only because of an inactive
// ancestor, so that ancestor has to stay inactive until the tree is complete.
GameObject* World::CreateDormantObject(std::string name, Transform* parent) {
    GameObject* object = NewObject(std::move(name), parent, false);
    if (parent == nullptr)
        object->activeSelf_ = false;
    return object;
}

// The flag is cleared first so that SetActive(true) sees a change, even when the object already
// carried a true flag without having been woken, as a copy from CloneDormant can.
void World::ActivateLoaded(GameObject& root, bool active) {
    root.activeSelf_ = false;
    root.SetActive(active);
}

void World::RegisterComponent(Component& component) {
    components_.push_back(&component);
    // Every component starts on every hook list; the base hook drops it on its first call.
    fixedUpdaters_.push_back(&component);
    updaters_.push_back(&component);
    lateUpdaters_.push_back(&component);
}

void World::RunHook(std::vector<Component*>& list, std::uint8_t skipBit,
                    void (Component::*hook)()) {
    // Compacts in place while it calls: components that turned out not to override the hook,
    // destroyed ones and those of templates leave the list; the rest keep their creation order.
    // Hooks may register new components, which land at the end (and wait for their Start).
    std::size_t kept = 0;
    // The size is read anew each round: components registered by a hook are visited too, and so
    // kept. Otherwise the resize at the end would cut them off.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_ || (c->skip_ & skipBit))
            continue;
        // Templates never start: their components would wait on the list for ever.
        if (!c->started_ && c->gameObject_->template_)
            continue;
        // kept never passes i, so entries not yet visited are intact. If B in [A, B, C] is
        // destroyed, C is read at index 2 and stored at index 1, and the list ends as [A, C].
        list[kept++] = c;
        // A component that is disabled or waiting for Start keeps its place in the list, so
        // enabling it later needs no new registration.
        if (!c->started_ || !c->enabledCalled_)
            continue;
        (c->*hook)();
        // Reading c is valid even if its hook destroyed it: the graveyard holds the memory until
        // CompactComponents runs.
        if (c->skip_ & skipBit)
            --kept;
    }
    list.resize(kept);
}

// startQueued_ stops a component that is disabled and enabled again before its Start from being
// queued twice; started_ limits Start to once in its life.
void World::QueueStart(Component& component) {
    if (component.started_ || component.startQueued_)
        return;
    component.startQueued_ = true;
    pendingStarts_.push_back(&component);
}

// The flag is set before the hook, so an OnEnable that leads back here does not run twice, and
// OnEnable and OnDisable alternate. A component destroyed by its own OnEnable is still queued, but
// RunStarts passes over it.
void World::RunEnable(Component& c) {
    if (c.enabledCalled_ || c.destroyed_)
        return;
    c.enabledCalled_ = true;
    c.OnEnable();
    QueueStart(c);
}

void World::RunDisable(Component& c) {
    if (!c.enabledCalled_)
        return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

// Goes from the top down, an object's components before its children. Each component gets Awake
// and then OnEnable before the next one is touched, so an OnEnable can run before the Awake of a
// later component on the same object.
void World::ActivateSubtree(GameObject& root) {
    if (!root.activeInHierarchy())
        return;
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        if (c.destroyed_)
            continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        // Awake may have switched this object or an ancestor off, and going on would enable
        // components on an inactive object. Those not reached still have awoken_ false and get
        // their Awake at the next activation.
        if (!root.activeInHierarchy())
            return;
        if (c.enabled() && !c.destroyed_)
            RunEnable(c);
        if (!root.activeInHierarchy())
            return;
    }
    auto& children = root.transform_.children_;
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (child.activeSelf_)
            ActivateSubtree(child);
        if (!root.activeInHierarchy())
            return;
    }
}

// Coroutines are stopped for good, not paused: activating the object again does not bring them
// back. A child with its own flag off is skipped along with everything below it.
void World::DeactivateSubtree(GameObject& root) {
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        if (auto* b = dynamic_cast<Behaviour*>(&c))
            StopCoroutinesOf(*b);
        RunDisable(c);
    }
    auto& children = root.transform_.children_;
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (child.activeSelf_)
            DeactivateSubtree(child);
    }
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    return InstantiateImpl(original, nullptr, nullptr, parent, map);
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    return InstantiateImpl(original, &position, &rotation, parent, map);
}

// Clones the whole object holding the component and looks the copy up in the clone map. The answer
// is null if the object is dead or the component was not copied, for instance because its type has
// no createComponent.
Component* World::InstantiateComponent(const Component& original, const glm::vec3* position,
                                       const glm::quat* rotation, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    InstantiateImpl(original.gameObject(), position, rotation, parent, map);
    auto it = map.find(&original);
    return it == map.end() ? nullptr : static_cast<Component*>(it->second);
}

namespace {

struct ClonePair {
    const Component* source;
    Component* copy;
};

// Builds one node and then its children, entering each object, transform and component in the map.
// Dead components, dead children and types without a factory are left out, so they have no map
// entry.
GameObject* CloneNode(World& world, const GameObject& src, Transform* parent,
                      std::unordered_map<const Object*, Object*>& map,
                      std::vector<ClonePair>& pairs) {
    GameObject* dst = world.CreateDormantObject(src.name(), parent);
    map[&src] = dst;
    map[&src.transform()] = &dst->transform();
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    // The root stays off whatever the source says, which keeps the whole copy asleep.
    // InstantiateImpl and CloneDormant apply the original's flag to it later.
    if (parent != nullptr)
        dst->SetActive(src.activeSelf());
    Transform& t = dst->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    for (const auto& component : src.components()) {
        if (!component->IsAlive())
            continue;
        const TypeInfo& type = component->GetType();
        if (!type.createComponent)
            continue;
        std::unique_ptr<Component> copy = type.createComponent();
        if (auto* b = dynamic_cast<const Behaviour*>(component.get())) {
            static_cast<Behaviour&>(*copy).SetEnabled(b->enabled());
        }
        Component* raw = dst->AddComponent(std::move(copy));
        map[component.get()] = raw;
        pairs.push_back({component.get(), raw});
    }
    // children() is in sibling order, unlike the intrusive links, and attaching appends to it, so
    // the copy keeps the order of the source.
    for (Transform* child : src.transform().children()) {
        if (!child->gameObject().IsAlive())
            continue;
        CloneNode(world, child->gameObject(), &t, map, pairs);
    }
    return dst;
}

// Copies the tree asleep, then its fields, with references into the tree pointing at the copy.
GameObject* CloneTree(World& world, const GameObject& original,
                      std::unordered_map<const Object*, Object*>& map) {
    std::vector<ClonePair> pairs;
    GameObject* root = CloneNode(world, original, nullptr, map, pairs);
    // A reference to something inside the tree becomes its copy. One to an object elsewhere is not
    // in the map and stays shared, and null stays null.
    auto remap = [&map](Object* object) -> Object* {
        auto it = map.find(object);
        return it == map.end() ? object : it->second;
    };
    // A pass of its own after the tree is built: a field may refer to a node cloned later than its
    // owner, which the map would not hold yet.
    for (const ClonePair& pair : pairs)
        CopyFields(const_cast<Component&>(*pair.source), *pair.copy, remap);
    return root;
}

}  // namespace

// With keepWorld false, the original's local values apply relative to the new parent; a position
// or rotation given here is a world value and replaces them. Placing comes before activation, so
// Awake and OnEnable see the final pose.
GameObject* World::InstantiateImpl(const GameObject& original, const glm::vec3* position,
                                   const glm::quat* rotation, Transform* parent,
                                   std::unordered_map<const Object*, Object*>& map) {
    if (!original.IsAlive())
        return nullptr;
    GameObject* root = CloneTree(*this, original, map);
    Transform& t = root->transform();
    t.SetParent(parent, false);
    if (position != nullptr)
        t.SetPosition(*position);
    if (rotation != nullptr)
        t.SetRotation(*rotation);
    ActivateLoaded(*root, original.activeSelf());
    return root;
}

// Runs no wake-up hooks: the parent link and activeSelf_ are written directly, not through
// SetParent and SetActive. The copy can therefore have a true flag while its components have had
// no Awake.
GameObject* World::CloneDormant(const GameObject& original, Transform* parent, bool asTemplate) {
    std::unordered_map<const Object*, Object*> map;
    GameObject* root = CloneTree(*this, original, map);
    if (asTemplate) {
        for (auto& [source, copy] : map)
            if (auto* go = dynamic_cast<GameObject*>(copy))
                go->template_ = true;
    }
    root->transform_.parent_ = parent;
    if (parent != nullptr)
        parent->AttachChild(root->transform_);
    // World values cached while the tree was built knew nothing of the parent, so they are dropped
    // here, as SetParent would have done.
    root->transform_.WorldChanged();
    root->activeSelf_ = original.activeSelf_;
    return root;
}

// Only queues the object, which stays alive until FlushDestroyed, near the end of the frame.
// Queued twice, it is already dead at the second request, which then does nothing.
void World::Destroy(GameObject* object) {
    if (object != nullptr && object->IsAlive())
        pendingDestroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (component != nullptr && component->IsAlive())
        pendingDestroyComponents_.emplace_back(component);
}

// OnDisable comes before OnDestroy, and a component that never had its Awake gets no OnDestroy.
void World::DestroyImmediate(Component* component) {
    if (component == nullptr || component->destroyed_)
        return;
    GameObject& owner = *component->gameObject_;
    if (auto* b = dynamic_cast<Behaviour*>(component))
        StopCoroutinesOf(*b);
    RunDisable(*component);
    if (component->awoken_)
        component->OnDestroy();
    component->destroyed_ = true;
    component->Invalidate();
    componentsDirty_ = true;
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            // Parked, not freed: the hook lists and pendingStarts_ may still point to it, and one
            // of them may be in the middle of a walk.
            graveyardComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

namespace {

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// Works in passes, releasing nothing until the OnDestroy hooks have run, so a hook can still reach
// the other objects of the tree. destroying_ makes a nested call from an OnDestroy return at once
// for any object in it.
void World::DestroyImmediate(GameObject* object) {
    if (object == nullptr || !object->IsAlive() || object->destroying_)
        return;
    if (object->activeInHierarchy())
        DeactivateSubtree(*object);
    std::vector<GameObject*> subtree;
    CollectSubtree(*object, subtree);
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        // Needed even after DeactivateSubtree, which skips inactive children and whose OnDisable
        // hooks may have started new coroutines.
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                StopCoroutinesOf(*b);
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.destroyed_)
                c.OnDestroy();
        }
    }
    // OnDestroy may have re-parented or added objects: collect again before releasing.
    subtree.clear();
    CollectSubtree(*object, subtree);
    if (Transform* parent = object->transform_.parent_) {
        parent->DetachChild(object->transform_);
        object->transform_.parent_ = nullptr;
    }
    for (GameObject* o : subtree) ReleaseObject(*o);
}

void World::ReleaseObject(GameObject& object) {
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        c->Invalidate();
    }
    object.transform_.Invalidate();
    object.Invalidate();
    componentsDirty_ = true;
    // The last object fills the gap, so removal needs no search or shifting. Releasing B from [A,
    // B, C, D] gives [A, D, C], and D's worldIndex_ becomes 1. If the object is itself the last,
    // its emptied slot is just popped.
    std::size_t index = object.worldIndex_;
    if (index < objects_.size() && objects_[index].get() == &object) {
        graveyardObjects_.push_back(std::move(objects_[index]));
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();
    }
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->template_ && o->transform_.parent_ == nullptr && o->IsAlive())
            roots.push_back(o.get());
    // objects_ loses its order through the swaps in ReleaseObject; sorting by id makes the result
    // independent of them.
    std::sort(roots.begin(), roots.end(),
              [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return roots;
}

// The first part names a root and Transform::Find takes the rest: for "A/B/C", first has length 1
// and the rest starts at index 2. Roots can share a name, so a root without the remaining path
// does not end the search.
GameObject* World::Find(const std::string& path) const {
    std::string first = path.substr(0, path.find('/'));
    for (GameObject* root : RootObjects()) {
        if (root->name() != first)
            continue;
        if (first.size() == path.size())
            return root;
        if (Transform* t = root->transform().Find(path.substr(first.size() + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

// Resumes nothing here: the wait already in the promise is scheduled, so the body goes on in the
// next frame at the earliest. Detach hands the frame to the world. A finished coroutine or an
// inactive owner gets an empty handle.
CoroutineHandle World::StartCoroutine(Behaviour& owner, Coroutine coroutine) {
    if (coroutine.done() || owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
        return {};
    }
    RunningCoroutine rc{++nextCoroutineId_, &owner, owner.Handle(), coroutine.Detach(), 0.0, 0};
    ScheduleWait(rc);
    coroutines_.push_back(rc);
    return CoroutineHandle{rc.id};
}

void World::ScheduleWait(RunningCoroutine& rc) {
    const CoroutineWait& wait = rc.handle.promise().wait;
    // Applies to every kind of wait, so even zero seconds lasts until the next frame and a loop of
    // such waits cannot spin within one.
    rc.resumeFrame = time_.frameCount + 1;
    switch (wait.kind) {
        case CoroutineWait::Kind::NextFrame:
            rc.resumeAt = 0.0;
            break;
        case CoroutineWait::Kind::ScaledSeconds:
            // Counted from now, not from the planned moment. With frames of 0.03 s, a wait of 0.1
            // s ends at 0.12, and another one begun then is due at 0.22, not 0.2.
            rc.resumeAt = time_.timeExact + wait.seconds;
            break;
        case CoroutineWait::Kind::RealSeconds:
            rc.resumeAt = time_.unscaledTimeExact + wait.seconds;
            break;
    }
}

// Only marks it, since a coroutine may stop itself while its body is running; ResumeCoroutines
// destroys the frame after its loop.
void World::StopCoroutine(CoroutineHandle handle) {
    for (auto& rc : coroutines_)
        if (rc.id == handle.id)
            rc.stopped = true;
}

void World::StopCoroutinesOf(const Behaviour& owner) {
    for (auto& rc : coroutines_)
        if (rc.owner == &owner)
            rc.stopped = true;
}

void World::ResumeCoroutines() {
    for (std::size_t i = 0; i < coroutines_.size(); ++i) {
        RunningCoroutine rc = coroutines_[i];
        // The handle tells whether the owner is gone without touching the owner, whose memory may
        // already be freed.
        if (rc.stopped || rc.ownerHandle->object == nullptr) {
            coroutines_[i].stopped = true;
            continue;
        }
        // This also holds back coroutines started during this loop: they are appended and visited,
        // but not due until the next frame.
        if (time_.frameCount < rc.resumeFrame)
            continue;
        const CoroutineWait& wait = rc.handle.promise().wait;
        if (wait.kind == CoroutineWait::Kind::ScaledSeconds && time_.timeExact < rc.resumeAt)
            continue;
        if (wait.kind == CoroutineWait::Kind::RealSeconds && time_.unscaledTimeExact < rc.resumeAt)
            continue;
        rc.handle.resume();
        // The body may have started coroutines (the vector may have moved) or stopped this one.
        RunningCoroutine& live = coroutines_[i];
        if (rc.handle.done()) {
            live.stopped = true;
        } else if (!live.stopped) {
            ScheduleWait(live);
        }
    }
    auto end = std::remove_if(coroutines_.begin(), coroutines_.end(), [](RunningCoroutine& rc) {
        if (!rc.stopped)
            return false;
        if (rc.handle)
            rc.handle.destroy();
        return true;
    });
    coroutines_.erase(end, coroutines_.end());
}

void World::RunStarts() {
    std::vector<Component*> starts;
    // Swapped out so that a Start which enables other components can queue them without disturbing
    // the loop. Those get their Start in the next frame.
    starts.swap(pendingStarts_);
    for (Component* c : starts) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_)
            continue;
        if (!c->enabledCalled_)
            continue;  // queued again when it is next enabled
        c->started_ = true;
        c->Start();
    }
    // Hand the buffer back so steady frames allocate nothing.
    starts.clear();
    // Only if nothing was queued meanwhile; otherwise the swap would throw the new entries away
    // with the local vector.
    if (pendingStarts_.empty())
        pendingStarts_.swap(starts);
}

void World::RunFixedStep() {
    const float fixedDelta = time_.fixedDeltaTime;
    time_.fixedTime += fixedDelta;
    time_.inFixedStep = true;
    const float savedDelta = time_.deltaTime;
    // Code called within the step reads the fixed step from deltaTime; the frame's own value
    // returns afterwards. Systems step last, so they see what FixedUpdate and the tweens set.
    time_.deltaTime = fixedDelta;
    RunHook(fixedUpdaters_, Component::kSkipFixedUpdate, &Component::FixedUpdate);
    tweens_->FixedUpdate(fixedDelta);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixedDelta);
    time_.deltaTime = savedDelta;
    time_.inFixedStep = false;
}

void World::Tick(float realDeltaSeconds) {
    MakeCurrent();
    float unscaled = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    // Read before any hook runs, so a pause or a new timeScale set by game code counts from the
    // next frame.
    const float scale = time_.EffectiveScale();
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * scale;
    // The sums are kept in double and the floats rounded from them. Near 100000 s neighbouring
    // floats are about 0.008 apart, so adding frame times to a float would drift.
    time_.unscaledTimeExact += unscaled;
    time_.timeExact += static_cast<double>(time_.deltaTime);
    time_.unscaledTime = static_cast<float>(time_.unscaledTimeExact);
    time_.time = static_cast<float>(time_.timeExact);
    ++time_.frameCount;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    RunStarts();

    fixedAccumulator_ += time_.deltaTime;
    // A long frame catches up at most maximumDeltaTime of real time, whatever the speed-up, so a
    // fast-forwarded game is not held back by the cap meant for a stalled one.
    const float catchUp = time_.maximumDeltaTime * std::max(1.0f, scale);
    // With the default values 0.3333 / 0.02 gives 16 steps, and at scale 4 it gives 66. The 1e-4
    // saves a step when a whole quotient comes out slightly low, and max allows one step even if
    // it is longer than the cap.
    const int maxSteps =
        std::max(1, static_cast<int>(std::floor(catchUp / time_.fixedDeltaTime + 1e-4)));
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < maxSteps) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        RunFixedStep();
        ++steps;
    }
    // Steps beyond the cap are dropped, so a slow game does not fall ever further behind. By
    // default, one frame of 0.3333 s runs 16 steps and leaves 0.0133; a second leaves 0.0267, more
    // than a step, and is reset to zero.
    if (fixedAccumulator_ >= time_.fixedDeltaTime)
        fixedAccumulator_ = 0.0;

    RunHook(updaters_, Component::kSkipUpdate, &Component::Update);
    ResumeCoroutines();
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    // Comes after Update, coroutines and tweens, so LateUpdate sees what they moved in this frame.
    RunHook(lateUpdaters_, Component::kSkipLateUpdate, &Component::LateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    // After Render, so what was queued for destruction during the frame is still present for it;
    // frameEndHook_ sees the world without it.
    FlushDestroyed();
    if (frameEndHook_)
        frameEndHook_();
}

void World::RunFor(float gameSeconds, float realDelta) {
    // The margin absorbs rounding: fifty ticks of 0.02f add up to slightly under 1, and without it
    // RunFor(1, 0.02f) from time zero would run a fifty-first. The guard ends the loop when a zero
    // timeScale lets no time pass.
    const double end = time_.timeExact + gameSeconds - 1e-6;
    int guard = 0;
    // Paused, no game time would ever pass.
    while (time_.timeExact < end && !time_.paused && guard++ < 10'000'000) Tick(realDelta);
}

void World::FlushDestroyed() {
    // Repeats because OnDisable and OnDestroy may queue more. Each queue is swapped out first, so
    // such requests do not change the vector being walked.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(pendingDestroyObjects_);
        for (auto& ref : objects) DestroyImmediate(ref.Get());
        std::vector<Ref<Component>> components;
        components.swap(pendingDestroyComponents_);
        for (auto& ref : components) DestroyImmediate(ref.Get());
    }
    if (componentsDirty_)
        CompactComponents();
}

// The order matters: the test reads destroyed_ through the raw pointers, so the lists are purged
// while the graveyards still hold the components, and only then is the memory freed.
void World::CompactComponents() {
    auto destroyed = [](Component* c) { return c->destroyed_; };
    std::erase_if(components_, destroyed);
    std::erase_if(fixedUpdaters_, destroyed);
    std::erase_if(updaters_, destroyed);
    std::erase_if(lateUpdaters_, destroyed);
    std::erase_if(pendingStarts_, destroyed);
    componentsDirty_ = false;
    graveyardComponents_.clear();
    graveyardObjects_.clear();
}

}  // namespace engine
