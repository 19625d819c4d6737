#pragma once

#include <string>

namespace engine {
class Prefs;
}

namespace ragmerge {

// The store's commit at the end of every frame, watched: a commit that fails (a full disk, a
// file-size limit, an I/O error) keeps the changes in memory and is retried each frame, and
// while it fails the player is told on screen. At the end of the run, changes that could still
// not be written end the run with a message and a non-zero status.
class SaveWatch {
public:
    explicit SaveWatch(engine::Prefs& prefs) : prefs_(prefs) {}

    // The frame-end commit.
    void Commit();
    // Since the last commit failed, until one succeeds again.
    bool Failing() const;
    // What the screen says meanwhile; empty while saving works.
    std::string ScreenText() const;
    // The last commit, once the world is gone; false, with the message on standard error, when
    // changes of this run are lost.
    bool Finish();

private:
    engine::Prefs& prefs_;
};

}  // namespace ragmerge
