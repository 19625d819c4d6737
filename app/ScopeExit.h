#pragma once

#include <utility>

namespace ragmerge {

// Runs `undo` when the scope ends, however it ends: for process-wide state a run installs and
// must take back on every exit.
template <typename Undo>
class ScopeExit {
public:
    explicit ScopeExit(Undo undo) : undo_(std::move(undo)) {}
    ~ScopeExit() { undo_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Undo undo_;
};

}  // namespace ragmerge
