#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared liveness cell of one engine object; references hold it, the object clears it when it
// goes away, so a reference can always answer whether its object still lives.
struct ObjectHandle {
    Object* object = nullptr;
};

// Base of everything a reference can point at: game objects, transforms, components, assets.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the life of the process, never reused.
    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    // False once the object was destroyed (it may still be in memory until the frame ends).
    bool IsAlive() const { return handle_->object != nullptr; }

protected:
    friend class World;
    // Cuts every reference to this object; called when destruction begins for good.
    void Invalidate() { handle_->object = nullptr; }

private:
    int instanceId_;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
