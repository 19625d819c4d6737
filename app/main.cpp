#include <cstdio>
#include <iostream>

#include "app/App.h"
#include "engine/platform/CommandLine.h"

int main(int argc, char** argv) {
    engine::ParseResult parsed = engine::ParseCommandLine(argc, argv);
    if (!parsed.ok) {
        std::cerr << "ragmerge: " << parsed.error << "\n\n" << engine::Usage(argv[0]);
        return 2;
    }
    if (parsed.options.help) {
        std::cout << engine::Usage(argv[0]);
        return 0;
    }
    return ragmerge::RunApp(parsed.options);
}
