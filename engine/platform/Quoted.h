#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The text in single quotes, as messages name files, options and values.
std::string Quoted(std::string_view text);
inline std::string Quoted(const std::string& text) {
    return Quoted(std::string_view(text));
}
inline std::string Quoted(const char* text) {
    return Quoted(std::string_view(text));
}
inline std::string Quoted(const std::filesystem::path& path) {
    return Quoted(std::string_view(path.native()));
}

}  // namespace engine
