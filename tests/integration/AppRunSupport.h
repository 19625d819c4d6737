#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace app_test {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs a shell command line and collects its output and exit status.
inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// Quotes one argument for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

// The game without a display, so every run is headless and quiet about windows.
inline RunResult RunGame(const std::string& arguments) {
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuoted(RAGMERGE_BINARY) + " " +
                      arguments);
}

}  // namespace app_test
