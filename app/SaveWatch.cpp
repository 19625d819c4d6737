/*
 * Forwards a run's saving to the preferences store and turns its commit state into words for the
 * player, on screen during the run and on standard error at its end.
 */
#include "app/SaveWatch.h"

#include <iostream>

#include "engine/platform/Prefs.h"

namespace ragmerge {

void SaveWatch::Commit() {
    prefs_.Commit();
}

bool SaveWatch::Failing() const {
    return prefs_.CommitFailing();
}

std::string SaveWatch::ScreenText() const {
    if (!Failing())
        return "";
    return "PROGRESS IS NOT BEING SAVED\n" + prefs_.LastCommitFailure() +
           "\nFree some disk space: it is saved\nas soon as writing works again.";
}

bool SaveWatch::Finish() {
    // One more try, so a failure that has cleared by now loses nothing.
    if (prefs_.Commit())
        return true;
    std::cerr << "ragmerge: progress could not be saved to '" << prefs_.FilePath().string()
              << "': " << prefs_.LastCommitFailure()
              << "; what this run changed since the last save is lost\n";
    return false;
}

}  // namespace ragmerge
