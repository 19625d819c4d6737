/*
 * Keeps one log shared by the whole process, which probes and tests append to, and builds worlds
 * that start with that log emptied.
 */
#include "CoreTestSupport.h"

namespace core_test {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::string Joined() {
    std::string out;
    for (const std::string& call : Calls()) out += (out.empty() ? "" : " ") + call;
    return out;
}

void Mark(const std::string& text) {
    Calls().push_back("|" + text);
}

std::unique_ptr<engine::World> MakeWorld() {
    // Entries left by an earlier test in the same process would otherwise show up in this one's
    // comparison.
    Calls().clear();
    return std::make_unique<engine::World>(
        engine::WorldSettings{std::filesystem::path(RAGMERGE_TEST_DATA_DIR) / "core"});
}

RAGMERGE_REGISTER_COMPONENT(CoreProbe)
RAGMERGE_REGISTER_COMPONENT(CoreCtorProbe)
RAGMERGE_REGISTER_COMPONENT(CoreLinks)
RAGMERGE_REGISTER_COMPONENT(CorePlain)
RAGMERGE_REGISTER_ASSET(CoreData)
RAGMERGE_REGISTER_ASSET(CoreOtherData)

}  // namespace core_test
