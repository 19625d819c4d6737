#pragma once

#include <memory>
#include <string>

namespace engine {
class Prefs;
class World;
}  // namespace engine

namespace ragmerge {

// For the kill harness (scripts/crash-kill.sh): with RAGMERGE_COMMIT_LOG=FILE in the
// environment, every commit that wrote changes appends one line "FRAME MS FINGERPRINT": the
// world's frame count (-1 once the world is gone), milliseconds since the program started, and
// the store's fingerprint (Prefs::Fingerprint, 16 hex digits). Each line is one write, so a killed
// run leaves whole lines.
class CommitLog {
public:
    // Null without the variable; false in `ok` with `error` set when the file cannot be opened.
    static std::unique_ptr<CommitLog> FromEnvironment(engine::Prefs& prefs, std::string& error,
                                                      bool& ok);
    ~CommitLog();
    CommitLog(const CommitLog&) = delete;
    CommitLog& operator=(const CommitLog&) = delete;

    // The world whose frames the lines count; null when it goes.
    void SetWorld(const engine::World* world) { world_ = world; }

private:
    CommitLog(engine::Prefs& prefs, int fd);
    void Write(const engine::Prefs& prefs);

    engine::Prefs& prefs_;
    int fd_;
    const engine::World* world_ = nullptr;
};

}  // namespace ragmerge
