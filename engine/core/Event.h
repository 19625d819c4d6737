#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Identifies one subscription so that it can be removed again.
struct EventConnection {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// What a scoped connection knows of its event: where it is while it lives (null once it is
// gone) and how to end one subscription of it.
struct EventLife {
    void* event = nullptr;
    bool (*remove)(void* event, std::uint64_t id) = nullptr;
};
}  // namespace detail

// An owner-held subscription that ends itself: when the handle goes (or is assigned over, or
// Disconnect is called) the subscription is removed from its event. Move-only. Safe in either
// order: an event that dies first leaves its handles with nothing to do.
class [[nodiscard]] ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::EventLife> life, EventConnection connection)
        : life_(std::move(life)), connection_(connection) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : life_(std::move(other.life_)), connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            life_ = std::move(other.life_);
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ~ScopedConnection() { Disconnect(); }

    // Ends the subscription now; nothing when it has ended already or its event is gone.
    void Disconnect() {
        if (const auto life = life_.lock(); life && life->event != nullptr && connection_)
            life->remove(life->event, connection_.id);
        life_.reset();
        connection_ = {};
    }
    // Whether the subscription still stands: not disconnected, and its event alive.
    bool connected() const {
        const auto life = life_.lock();
        return life && life->event != nullptr && connection_;
    }

private:
    std::weak_ptr<detail::EventLife> life_;
    EventConnection connection_;
};

// Several scoped connections ended together, e.g. one per partner subscribed to.
class ScopedConnections {
public:
    ScopedConnections& operator+=(ScopedConnection connection) {
        connections_.push_back(std::move(connection));
        return *this;
    }
    void DisconnectAll() { connections_.clear(); }
    // Forgets the handles whose subscription has ended (their event is gone, say).
    void DropEnded() {
        std::erase_if(connections_, [](const ScopedConnection& c) { return !c.connected(); });
    }
    bool empty() const { return connections_.empty(); }

private:
    std::vector<ScopedConnection> connections_;
};

// Typed multicast event. Subscribers run synchronously in subscription order, each with its own
// copy of the arguments. Raising works on the list as it was when the raise began: subscribing
// or unsubscribing inside a handler affects the next raise. A subscriber whose owner object has
// been destroyed is skipped. Removal by identity (object and member) takes the last match first.
// Connect subscribes like Add and hands back a ScopedConnection that ends the subscription.
template <class... Args>
class Event {
public:
    Event() = default;
    // Copying an object never copies who listens to it.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event() {
        if (life_)
            life_->event = nullptr;
    }

    template <class C>
    ScopedConnection Connect(C* self, void (C::*member)(Args...)) {
        return Scoped(Add(self, member));
    }
    ScopedConnection Connect(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        return Scoped(Add(std::move(fn), owner));
    }

    template <class C>
    EventConnection Add(C* self, void (C::*member)(Args...)) {
        Entry entry;
        entry.self = self;
        StoreMember(entry, member);
        entry.owner = OwnerOf(self);
        entry.call = [](Entry& e, Args&... args) {
            auto m = LoadMember<C>(e);
            (static_cast<C*>(e.self)->*m)(args...);
        };
        return Push(std::move(entry));
    }

    // A free callback; with an owner it is skipped once the owner is destroyed.
    EventConnection Add(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Entry entry;
        // Kept apart from the entry: a handler that subscribes while it runs may move the
        // entries, and must not move itself.
        entry.fn = std::make_unique<std::function<void(Args...)>>(std::move(fn));
        if (owner != nullptr)
            entry.owner = owner->Handle();
        entry.call = [](Entry& e, Args&... args) { (*e.fn)(args...); };
        return Push(std::move(entry));
    }

    template <class C>
    bool Remove(C* self, void (C::*member)(Args...)) {
        Entry probe;
        StoreMember(probe, member);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!it->removed() && it->self == self && it->member == probe.member) {
                MarkRemoved(*it);
                return true;
            }
        }
        return false;
    }

    bool Remove(EventConnection connection) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!it->removed() && it->id == connection.id) {
                MarkRemoved(*it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_) {
            if (!e.removed())
                MarkRemoved(e);
        }
    }

    bool HasSubscribers() const {
        for (const auto& e : entries_) {
            if (!e.removed() && OwnerAlive(e))
                return true;
        }
        return false;
    }

    void Invoke(Args... args) {
        // The snapshot: entries present now and not removed before now.
        const std::size_t count = entries_.size();
        const std::uint64_t removalsBefore = removals_;
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = entries_[i];
            if ((e.removed() && e.removedAt <= removalsBefore) || !OwnerAlive(e))
                continue;
            InvokeWithCopies(entries_[i], args...);
        }
        if (--raising_ == 0 && needsCompaction_)
            Compact();
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        void* self = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> member{};
        std::unique_ptr<std::function<void(Args...)>> fn;
        std::shared_ptr<ObjectHandle> owner;
        // Which removal took it out (0: subscribed); a raise that began earlier still calls it.
        std::uint64_t removedAt = 0;
        bool removed() const { return removedAt != 0; }
        std::uint64_t id = 0;
        void (*call)(Entry&, Args&...) = nullptr;
    };

    template <class A>
    using Stored = std::conditional_t<std::is_reference_v<A>, A, std::remove_cv_t<A>>;

    static void InvokeWithCopies(Entry& entry, Args&... args) {
        // Each subscriber gets fresh copies, so one handler's changes never reach the next.
        std::tuple<Stored<Args>...> copies(args...);
        std::apply([&entry](auto&... a) { entry.call(entry, a...); }, copies);
    }

    template <class M>
    static void StoreMember(Entry& entry, M member) {
        static_assert(sizeof(M) <= sizeof(entry.member), "member pointer too large");
        std::memcpy(entry.member.data(), &member, sizeof(M));
    }

    template <class C>
    static auto LoadMember(const Entry& entry) {
        void (C::*member)(Args...);
        std::memcpy(&member, entry.member.data(), sizeof(member));
        return member;
    }

    template <class C>
    static std::shared_ptr<ObjectHandle> OwnerOf(C* self) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return static_cast<Object*>(self)->Handle();
        } else if constexpr (std::is_polymorphic_v<C>) {
            if (auto* object = dynamic_cast<Object*>(self))
                return object->Handle();
        }
        return nullptr;
    }

    static bool OwnerAlive(const Entry& e) { return !e.owner || e.owner->object != nullptr; }

    ScopedConnection Scoped(EventConnection connection) {
        if (!life_) {
            life_ = std::make_shared<detail::EventLife>();
            life_->event = this;
            life_->remove = [](void* event, std::uint64_t id) {
                return static_cast<Event*>(event)->Remove(EventConnection{id});
            };
        }
        return ScopedConnection(life_, connection);
    }

    EventConnection Push(Entry&& entry) {
        entry.id = ++nextId_;
        entries_.push_back(std::move(entry));
        return EventConnection{entries_.back().id};
    }

    void MarkRemoved(Entry& e) {
        e.removedAt = ++removals_;
        if (raising_ > 0) {
            needsCompaction_ = true;
        } else {
            Compact();
        }
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed(); });
        needsCompaction_ = false;
    }

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 0;
    std::uint64_t removals_ = 0;
    int raising_ = 0;
    bool needsCompaction_ = false;
    // Made by the first Connect: events nobody connects to stay without it.
    std::shared_ptr<detail::EventLife> life_;
};

}  // namespace engine
