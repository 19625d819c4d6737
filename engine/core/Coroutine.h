#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a suspended coroutine waits for.
struct CoroutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
};

// Return type of a coroutine function: `Coroutine Blink() { co_await WaitForSeconds(1); }`.
// Its body runs at once up to the first wait; hand it to Behaviour::StartCoroutine to go on.
class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        bool waiting = false;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Coroutine() = default;
    explicit Coroutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Release(); }

    bool done() const { return !handle_ || handle_.done(); }
    std::coroutine_handle<promise_type> Detach() { return std::exchange(handle_, {}); }

private:
    void Release() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// Identifies a started coroutine; stays safe to use after it ended.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct WaitAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept {
        h.promise().wait = wait;
        h.promise().waiting = true;
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
inline WaitAwaiter NextFrame() {
    return {{CoroutineWait::Kind::NextFrame, 0.0}};
}
// Resumes once this many seconds of scaled game time have passed.
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {{CoroutineWait::Kind::ScaledSeconds, seconds}};
}
// Resumes once this many seconds of unscaled time have passed.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{CoroutineWait::Kind::RealSeconds, seconds}};
}

}  // namespace engine
