#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Position, rotation and scale of one game object relative to its parent, and the hierarchy.
// Y up, +Z forward, +X right.
class alignas(64) Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    const glm::vec3& localPosition() const {
        EnsureLocal();
        return localPosition_;
    }
    const glm::quat& localRotation() const {
        EnsureLocal();
        return localRotation_;
    }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);

    // Inline while cached (the per-step readers: bodies, ragdolls); worked out otherwise.
    glm::vec3 position() const { return Cached(kPosition) ? worldPosition_ : CachePosition(); }
    glm::quat rotation() const { return Cached(kRotation) ? worldRotation_ : CacheRotation(); }
    glm::vec3 lossyScale() const { return Cached(kScale) ? worldScale_ : CacheScale(); }
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    void SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);
    // For poses that come from elsewhere in world space (physics bodies): position() and
    // rotation() give back exactly these values, and the local values are worked out from the
    // parent's world pose, not through the whole parent chain. Answers worldVersion() after it.
    std::uint64_t SetWorldPose(const glm::vec3& worldPosition, const glm::quat& worldRotation);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return InverseRotation() * world;
    }
    glm::mat4 localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    // keepWorld: the world pose stays, the local values change to match the new parent.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Counts every change to this transform's local values; lets systems notice moves.
    std::uint32_t version() const { return version_; }
    // Changes whenever this transform's world pose or scale may have changed: its own local
    // values, any ancestor's, or its parent. Lets systems notice moves without walking up.
    std::uint64_t worldVersion() const {
        NoteRead();
        return worldVersion_;
    }

private:
    friend class GameObject;
    friend class World;
    void Touch();
    // This transform and everything below it moved: new world versions, cached world values gone.
    void WorldChanged();
    // The same for a move that keeps every scale: the world scales stay cached.
    void WorldPoseChanged();
    // Every local scale from the root down to here is uniform, so the world transform is a
    // rotation, one scale factor and a translation; computed with the world scale.
    bool UniformScaleChain() const {
        if (!Cached(kScale))
            CacheScale();
        return Cached(kUniformChain);
    }
    // glm::inverse of the local and the world rotation, kept between changes.
    const glm::quat& InverseLocalRotation() const;
    const glm::quat& InverseRotation() const {
        return Cached(kInverse) ? inverseRotation_ : CacheInverseRotation();
    }
    // The world values through the parent chain, kept until the next change.
    glm::vec3 CachePosition() const;
    glm::quat CacheRotation() const;
    glm::vec3 CacheScale() const;
    const glm::quat& CacheInverseRotation() const;

    // Cache flags, bits of cached_.
    static constexpr std::uint8_t kPosition = 1, kRotation = 2, kScale = 4, kUniformChain = 8,
                                  kInverseLocal = 16, kInverse = 32;
    // Every transform below this one has had its world values dropped and its world version
    // changed since anyone last read them: a move need not visit them again. Set on an ancestor
    // implies set on every transform between it and its descendants.
    static constexpr std::uint8_t kSubtreeStale = 64;
    // The local pose is out of date: it follows from the world pose SetWorldPose was given and
    // the parent's world pose then (kept in the parent's cached values until the parent moves,
    // which works it out first). Headless, nobody reads the local pose of a body.
    static constexpr std::uint8_t kLocalStale = 128;
    bool Cached(std::uint8_t bit) const { return (cached_ & bit) != 0; }
    // A world value or version of this transform was read or cached: the next move above it
    // must reach it.
    void NoteRead() const {
        for (Transform* p = parent_; p != nullptr && p->Cached(kSubtreeStale); p = p->parent_)
            p->cached_ &= ~kSubtreeStale;
    }
    void EnsureLocal() const {
        if (Cached(kLocalStale))
            ResolveLocal();
    }
    void ResolveLocal() const;
    void AttachChild(Transform& child);
    void DetachChild(Transform& child);

    // Laid out for the per-step pose write-back of physics bodies: the first cache line holds
    // what a move touches in every transform below the moved one (version, cache flags, the
    // intrusive child links), the second the pose a body writes; the rest is cold. Object's
    // own fields fill the start of the first line.
    std::uint64_t worldVersion_ = 0;
    Transform* firstChild_ = nullptr;  // the same children as children_, in no set order
    Transform* nextSibling_ = nullptr;
    std::uint32_t version_ = 0;
    // World values as the parent chain gives them, computed on first use after a change.
    mutable std::uint8_t cached_ = kUniformChain;  // kUniformChain is valid with kScale

    Transform* parent_ = nullptr;
    mutable glm::vec3 localPosition_{0.0f};  // mutable: worked out late, see kLocalStale
    mutable glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    GameObject* gameObject_;
    std::vector<Transform*> children_;
    glm::vec3 localScale_{1.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::quat inverseLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
