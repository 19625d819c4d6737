#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class TweenManager;
class AssetDatabase;
struct LayerFile;
class Behaviour;

struct WorldSettings {
    std::filesystem::path contentDir;
    std::uint32_t seed = 1;
    glm::ivec2 screenSize{1080, 1920};
};

// Owns everything live: scene objects, systems (physics, camera brain, renderer), tweens,
// coroutines, time, random and the content loaded for it. One world is current at a time: the last
// one constructed or ticked (or made current); when the current one is destroyed, the newest world
// still alive becomes current.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    // A new, active, empty object; its creation hooks have run when this returns.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Deep copy of a template or a live object (and its subtree) with every reference that points
    // inside the copied tree remapped to the copy. Awake/OnEnable of the copy run before return
    // when it ends up active in the hierarchy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& original, Transform* parent = nullptr) {
        return static_cast<T*>(InstantiateComponent(original, nullptr, nullptr, parent));
    }
    template <class T>
    T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation,
                   Transform* parent = nullptr) {
        return static_cast<T*>(InstantiateComponent(original, &position, &rotation, parent));
    }

    // At the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once: OnDisable where active and enabled, then OnDestroy where Awake ran, subtree
    // included; afterwards every reference to them reads null.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // One frame with the given real time since the last.
    void Tick(float realDeltaSeconds);
    // Runs at the very end of every frame, after end-of-frame destruction and before the frame
    // is shown: where the app commits the saved state. Empty: nothing runs.
    void SetFrameEndHook(std::function<void()> hook) { frameEndHook_ = std::move(hook); }
    // Frames of a fixed real delta (1/60 s by default) until this much game time has passed;
    // returns early once the clock is paused (time().paused), when none would pass.
    void RunFor(float gameSeconds, float realDelta = 1.0f / 60.0f);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    TweenManager& tweens() { return *tweens_; }
    AssetDatabase& assets() { return *assets_; }
    LayerTable& layers() { return layers_; }
    // The content's layers.json as read when the world was made; null when there is none or it
    // was refused, and then layerFileError() says why (scene loads fail with it).
    const LayerFile* layerFile() const { return layerFile_.get(); }
    const std::string& layerFileError() const { return layerFileError_; }
    const WorldSettings& settings() const { return settings_; }
    glm::ivec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
    // Counts layer changes of objects, so that systems can skip looking at every layer.
    std::uint64_t layerChanges() const { return layerChanges_; }
    void NoteLayerChange() { ++layerChanges_; }

    template <class T>
    T& GetSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end())
            return static_cast<T&>(*systems_[it->second]);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systemIndex_[std::type_index(typeid(T))] = systems_.size();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

    // Top-level live objects in creation order.
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(const std::string& path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c == nullptr || c->destroyed_ || c->gameObject().isTemplate())
                continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy())
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }
    std::size_t ObjectCount() const { return objects_.size(); }

    // Internal to the engine core.
    GameObject* CreateTemplateObject(std::string name, Transform* parent);
    // A live object that stays asleep until ActivateLoaded; for building trees before waking them.
    GameObject* CreateDormantObject(std::string name, Transform* parent);
    void ActivateLoaded(GameObject& root, bool active);
    // A copy of `original` that stays asleep (or becomes a template) under `parent`; the caller
    // wakes it with ActivateLoaded.
    GameObject* CloneDormant(const GameObject& original, Transform* parent, bool asTemplate);
    void RegisterComponent(Component& component);
    void ActivateSubtree(GameObject& root);
    void DeactivateSubtree(GameObject& root);
    CoroutineHandle StartCoroutine(Behaviour& owner, Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopCoroutinesOf(const Behaviour& owner);
    void QueueStart(Component& component);
    void RunEnable(Component& component);
    void RunDisable(Component& component);

private:
    std::function<void()> frameEndHook_;
    struct RunningCoroutine {
        std::uint64_t id;
        Behaviour* owner;
        std::shared_ptr<ObjectHandle> ownerHandle;
        std::coroutine_handle<Coroutine::promise_type> handle;
        double resumeAt;
        int resumeFrame;
        bool stopped = false;
    };

    void LoadLayerFile();
    GameObject* NewObject(std::string name, Transform* parent, bool isTemplate);
    Component* InstantiateComponent(const Component& original, const glm::vec3* position,
                                    const glm::quat* rotation, Transform* parent);
    GameObject* InstantiateImpl(const GameObject& original, const glm::vec3* position,
                                const glm::quat* rotation, Transform* parent,
                                std::unordered_map<const Object*, Object*>& map);
    void ScheduleWait(RunningCoroutine& rc);
    void RunStarts();
    void RunFixedStep();
    void RunHook(std::vector<Component*>& list, std::uint8_t skipBit, void (Component::*hook)());
    void ResumeCoroutines();
    void FlushDestroyed();
    void ReleaseObject(GameObject& object);
    void CompactComponents();

    WorldSettings settings_;
    glm::ivec2 screenSize_;
    Time time_;
    Random random_;
    LayerTable layers_;
    std::unique_ptr<LayerFile> layerFile_;
    std::string layerFileError_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AssetDatabase> assets_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, std::size_t> systemIndex_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Components of each per-frame hook, in creation order: after their first call only those
    // that override it stay.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStarts_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<RunningCoroutine> coroutines_;
    std::uint64_t nextCoroutineId_ = 0;
    double fixedAccumulator_ = 0.0;
    bool componentsDirty_ = false;
    std::uint64_t layerChanges_ = 0;
};

}  // namespace engine
