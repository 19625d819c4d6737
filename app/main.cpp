/*
 * The program's entry point: it parses the command line, then reports a usage error, prints the
 * help, describes the content types or runs the game. Only the game needs a content folder, so
 * that is settled last and stored in the options the run receives. The exit status is 2 for a bad
 * command line, 1 for a failed description or a missing folder, and the run's own once it has
 * started.
 */
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/ContentReference.h"
#include "engine/platform/ContentDirectory.h"

#ifndef RAGMERGE_INSTALLED_CONTENT
#define RAGMERGE_INSTALLED_CONTENT "../share/ragmerge/content"
#endif

namespace {

int DescribeContent(const ragmerge::AppOptions& options) {
    const std::string text = engine::DescribeContentTypes();
    if (!options.describeContentFile) {
        std::cout << text;
        return std::cout.good() ? 0 : 1;
    }
    const std::filesystem::path& file = *options.describeContentFile;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out << text;
    // Closing flushes what is still buffered and marks the stream failed if that does not work, so
    // the test after it also catches a disk that fills up at the end.
    if (out)
        out.close();
    if (!out) {
        std::cerr << "ragmerge: cannot write '" << file.string() << "': " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

// The content folder beside the program, when --content did not name one.
bool ResolveContent(ragmerge::AppOptions& options, const char* argv0) {
    if (options.contentDir) {
        std::error_code ec;
        // With an error_code the call answers false instead of throwing when the path cannot be
        // examined.
        if (std::filesystem::is_directory(*options.contentDir, ec))
            return true;
        std::cerr << "ragmerge: --content '" << options.contentDir->string()
                  << "': no such folder\n";
        return false;
    }
    engine::ContentSearch search =
        engine::FindContentDirectory(engine::CurrentExecutable(argv0), RAGMERGE_INSTALLED_CONTENT);
    if (search.found) {
        options.contentDir = *search.found;
        return true;
    }
    std::cerr << "ragmerge: cannot find the content folder; looked in:\n";
    for (const auto& folder : search.tried) std::cerr << "  " << folder.string() << "\n";
    std::cerr << "pass --content DIR\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails (and the store says so) instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    ragmerge::ParseResult parsed = ragmerge::ParseCommandLine(argc, argv);
    if (!parsed.ok) {
        std::cerr << "ragmerge: " << parsed.error << "\n\n" << ragmerge::Usage(argv[0]);
        return 2;
    }
    if (parsed.options.help) {
        std::cout << ragmerge::Usage(argv[0]);
        return 0;
    }
    if (parsed.options.describeContent)
        return DescribeContent(parsed.options);
    if (!ResolveContent(parsed.options, argv[0]))
        return 1;
    return ragmerge::RunApp(parsed.options);
}
