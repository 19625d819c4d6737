#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Owner of every pool: fighters, projectiles and effects are popped from and pushed back to
// pools keyed by the tag each object reports, instead of being created and destroyed.
class PoolManager final : public engine::Behaviour {
    RAGMERGE_TYPE(PoolManager)
public:
    class IPoolObject {
    public:
        virtual ~IPoolObject() = default;
        // Stays valid while the object lives; pools are keyed by it.
        virtual const std::string& PoolTag() const = 0;
        virtual void SetPosition(const glm::vec3& position) = 0;
        virtual void SetRotation(const glm::quat& rotation) = 0;
        virtual void Push() = 0;
        virtual void Pop() = 0;
        virtual engine::GameObject& SceneObject() = 0;
        virtual engine::Transform& Transform() = 0;
    };

    enum class PoolPopInfo { failure = 0, done = 1, force = 2 };

    class Pool {
    public:
        Pool(engine::GameObject& poolTemplate, engine::Transform& root);

        void Push(IPoolObject& poolObject);
        IPoolObject* Pop(const glm::vec3& pos, const glm::quat& rot);
        bool Contains(const IPoolObject& poolObject) const;
        engine::GameObject* Template() const { return template_.Get(); }
        engine::Transform* Root() const { return root_.Get(); }
        std::size_t WaitingCount() const { return count_; }
        // Objects this pool instantiated, waiting or out.
        std::size_t MadeCount() const { return made_; }
        std::size_t Reserved() const { return reserved_; }

    private:
        friend class PoolManager;
        struct Entry {
            IPoolObject* object = nullptr;
            std::shared_ptr<engine::ObjectHandle> alive;
        };
        // A ring buffer: a warm pool's push and pop allocate nothing.
        std::vector<Entry> objects_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
        std::size_t made_ = 0;
        std::size_t reserved_ = 0;
        engine::Ref<engine::GameObject> template_;
        engine::Ref<engine::Transform> root_;
    };

    static PoolManager* Default() { return default_.Get(); }

    bool AddPool(IPoolObject* poolObject);
    bool AddPool(engine::GameObject* sceneObject);
    void Push(IPoolObject* poolObject, bool addPoolOnFailure);
    IPoolObject* Pop(IPoolObject* poolObject, PoolPopInfo& info, const glm::vec3& pos,
                     const glm::quat& rot, bool addPoolOnFailure);
    IPoolObject* Pop(IPoolObject* poolObject, const glm::vec3& pos, const glm::quat& rot,
                     bool addPoolOnFailure);

    // Users that know how many objects they may hold out at once (a shooter's projectiles in
    // flight) reserve them when they are set up, so the pool makes them then, at level load,
    // instead of in the middle of a battle; Unreserve when the user goes. Reservations add up
    // over users; a pool never shrinks. Creates the template's pool if needed.
    void Reserve(IPoolObject* poolTemplate, std::size_t count);
    void Unreserve(IPoolObject* poolTemplate, std::size_t count);

    // The pool of a tag, or null.
    Pool* FindPool(const std::string& tag);

    void Awake() override;

private:
    IPoolObject* ForcePop(engine::GameObject& poolTemplate, const glm::vec3& pos,
                          const glm::quat& rot, engine::Transform& parent);
    engine::GameObject* CreateRoot(const std::string& rootName);

    std::unordered_map<std::string, std::unique_ptr<Pool>> pools;
    // Made for the reservation under way, going in when the outermost one is done.
    std::vector<std::pair<Pool*, IPoolObject*>> reserving_;
    int reserveDepth_ = 0;

    static inline engine::Ref<PoolManager> default_;
};
