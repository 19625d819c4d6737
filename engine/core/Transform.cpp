#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(const glm::vec3& p) {
    EnsureLocal();
    localPosition_ = p;
    ++version_;
    WorldPoseChanged();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    EnsureLocal();
    localRotation_ = glm::normalize(r);
    cached_ &= ~kInverseLocal;
    ++version_;
    WorldPoseChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}

void Transform::Touch() {
    EnsureLocal();
    ++version_;
    WorldChanged();
}

void Transform::WorldChanged() {
    // Before the parent's cached world values go: a late local pose comes from them.
    EnsureLocal();
    ++worldVersion_;
    cached_ &= ~(kPosition | kRotation | kScale | kInverse);
    for (Transform* child = firstChild_; child != nullptr; child = child->nextSibling_)
        child->WorldChanged();
    cached_ |= kSubtreeStale;
}

void Transform::WorldPoseChanged() {
    EnsureLocal();
    ++worldVersion_;
    cached_ &= ~(kPosition | kRotation | kInverse);
    // Scales stay cached on this path, so a stale subtree stays stale: nothing below to visit.
    if (Cached(kSubtreeStale))
        return;
    for (Transform* child = firstChild_; child != nullptr; child = child->nextSibling_)
        child->WorldPoseChanged();
    cached_ |= kSubtreeStale;
}

// The cached values are the same numbers the parent chain gives, only kept.
glm::vec3 Transform::CachePosition() const {
    EnsureLocal();
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    cached_ |= kPosition;
    NoteRead();
    return worldPosition_;
}

glm::quat Transform::CacheRotation() const {
    EnsureLocal();
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    cached_ |= kRotation;
    NoteRead();
    return worldRotation_;
}

const glm::quat& Transform::InverseLocalRotation() const {
    EnsureLocal();
    if (!Cached(kInverseLocal)) {
        inverseLocalRotation_ = glm::inverse(localRotation_);
        cached_ |= kInverseLocal;
    }
    return inverseLocalRotation_;
}

const glm::quat& Transform::CacheInverseRotation() const {
    inverseRotation_ = glm::inverse(rotation());
    cached_ |= kInverse;
    NoteRead();
    return inverseRotation_;
}

glm::vec3 Transform::CacheScale() const {
    bool uniform = localScale_.x == localScale_.y && localScale_.y == localScale_.z;
    if (parent_ != nullptr) {
        worldScale_ = parent_->lossyScale() * localScale_;
        uniform = uniform && parent_->Cached(kUniformChain);
    } else {
        worldScale_ = localScale_;
    }
    cached_ = static_cast<std::uint8_t>((cached_ & ~kUniformChain) | kScale |
                                        (uniform ? kUniformChain : 0));
    NoteRead();
    return worldScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    EnsureLocal();
    glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    EnsureLocal();
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 unrotated = InverseLocalRotation() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    EnsureLocal();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    SetLocalRotation(parent_ ? parent_->InverseRotation() * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& worldPosition,
                                       const glm::quat& worldRotation) {
    // The same values as SetPosition then SetRotation, with one change notice for the subtree.
    cached_ &= ~kLocalStale;  // both local values are set here
    if (parent_ != nullptr) {
        localPosition_ = parent_->InverseTransformPoint(worldPosition);
        localRotation_ = glm::normalize(parent_->InverseRotation() * worldRotation);
    } else {
        localPosition_ = worldPosition;
        localRotation_ = glm::normalize(worldRotation);
    }
    cached_ &= ~kInverseLocal;
    version_ += 2;
    WorldPoseChanged();
}

void Transform::ResolveLocal() const {
    // The parent's world transform is a plain similarity: invert it from its cached world pose
    // in one step. Both rotations are of unit length and the local value is worked out afresh
    // from every set, so no rounding builds up: no normalizing.
    const Transform& p = *parent_;
    const glm::quat& inverse = p.inverseRotation_;
    localPosition_ = inverse * (worldPosition_ - p.worldPosition_);
    if (p.worldScale_.x != 1.0f)
        localPosition_ /= p.worldScale_.x;
    localRotation_ = inverse * worldRotation_;
    cached_ &= ~kLocalStale;
}

std::uint64_t Transform::SetWorldPose(const glm::vec3& worldPosition,
                                      const glm::quat& worldRotation) {
    cached_ &= ~kLocalStale;  // both local values are set here, now or late
    bool late = false;
    if (parent_ == nullptr) {
        localPosition_ = worldPosition;
        localRotation_ = glm::normalize(worldRotation);
    } else if (parent_->UniformScaleChain() && parent_->worldScale_.x != 0.0f) {
        // Worked out when first read (ResolveLocal), from the parent's cached world pose: made
        // sure of here, kept until the parent moves.
        parent_->InverseRotation();
        parent_->position();
        late = true;
    } else {
        localPosition_ = parent_->InverseTransformPoint(worldPosition);
        localRotation_ = glm::normalize(parent_->InverseRotation() * worldRotation);
    }
    cached_ &= ~kInverseLocal;
    version_ += 2;
    WorldPoseChanged();
    // Kept as given (a body's rotation is already of unit length): readers of the world pose
    // see the body's own numbers.
    worldPosition_ = worldPosition;
    worldRotation_ = worldRotation;
    cached_ |= kPosition | kRotation;
    if (late)
        cached_ |= kLocalStale;
    NoteRead();
    return worldVersion_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this)
        return;
    EnsureLocal();  // against the parent it was worked out for
    if (parent != nullptr && parent->IsChildOf(*this))
        return;
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = gameObject_->activeInHierarchy();
    if (parent_ != nullptr)
        parent_->DetachChild(*this);
    parent_ = parent;
    if (parent_ != nullptr)
        parent_->AttachChild(*this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    Touch();
    gameObject_->OnParentChanged(wasActive);
}

void Transform::AttachChild(Transform& child) {
    children_.push_back(&child);
    child.nextSibling_ = firstChild_;
    firstChild_ = &child;
    // What comes in may hold values that were read: moves above must reach it.
    cached_ &= ~kSubtreeStale;
    NoteRead();
}

void Transform::DetachChild(Transform& child) {
    std::erase(children_, &child);
    for (Transform** link = &firstChild_; *link != nullptr; link = &(*link)->nextSibling_) {
        if (*link == &child) {
            *link = child.nextSibling_;
            break;
        }
    }
    child.nextSibling_ = nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current != nullptr && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* child : current->children_) {
                if (child->gameObject().name() == part) {
                    next = child;
                    break;
                }
            }
            current = next;
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr)
        return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr)
        return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace engine
