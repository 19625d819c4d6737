/*
 * Parses content text and reports syntax errors and too deep nesting as a ContentError naming the
 * file.
 */
#include "engine/core/ContentJson.h"

#include "engine/core/ContentError.h"

namespace engine {

nlohmann::json ParseContentJson(const std::string& text, const std::string& file) {
    using nlohmann::json;
    // Not a JSON exception, so the depth limit gets its own message below.
    struct TooDeep {};
    auto limitDepth = [](int depth, json::parse_event_t event, json&) {
        // The outermost object or list arrives with depth 0, so 128 levels pass and the start of
        // the 129th throws.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= kMaxContentJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return json::parse(text, limitDepth);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        throw ContentError(file, "", "", std::string("not valid JSON: ") + e.what());
    } catch (const TooDeep&) {
        throw ContentError(file, "", "",
                           "nested deeper than " + std::to_string(kMaxContentJsonDepth) +
                               " levels of objects and lists");
    }
}

}  // namespace engine
