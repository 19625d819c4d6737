#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Untyped part of a weak reference, used by the field system to load, clone and print
// references without knowing their type.
class RefBase {
public:
    Object* GetObject() const { return handle_ && handle_->object ? handle_->object : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    // The target as last set, live or not, for caches that learn of its end otherwise.
    const void* LastTarget() const { return typed_; }
    void Reset() {
        handle_.reset();
        typed_ = nullptr;
    }

protected:
    void SetRaw(Object* object, void* typed) {
        if (object == nullptr || typed == nullptr) {
            Reset();
            return;
        }
        handle_ = object->Handle();
        typed_ = typed;
    }
    void* Typed() const { return handle_ && handle_->object ? typed_ : nullptr; }

private:
    std::shared_ptr<ObjectHandle> handle_;
    void* typed_ = nullptr;
};

// Weak reference to an engine object (or an interface of one); reads null once the object is
// destroyed. The only safe way to hold another object across frames.
template <class T>
class Ref : public RefBase {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }

    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }

    T* Get() const { return static_cast<T*>(Typed()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Set(T* target) {
        if (target == nullptr) {
            Reset();
            return;
        }
        Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = static_cast<Object*>(target);
        } else {
            object = dynamic_cast<Object*>(target);
        }
        SetRaw(object, target);
    }

    // Assigns from an untyped object; false (and null) when the object is not a T.
    bool TrySetObject(Object* object) {
        if (object == nullptr) {
            Reset();
            return true;
        }
        T* typed = dynamic_cast<T*>(object);
        SetRaw(object, typed);
        return typed != nullptr;
    }
};

}  // namespace engine
