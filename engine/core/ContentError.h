#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content: names the file, the JSON path, the field and the problem. Thrown only inside the
// loaders and turned into an error result at their public edge.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& jsonPath, const std::string& field,
                 const std::string& problem)
        : std::runtime_error(Format(file, jsonPath, field, problem)) {}

    static std::string Format(const std::string& file, const std::string& jsonPath,
                              const std::string& field, const std::string& problem) {
        std::string message = file.empty() ? std::string("content") : file;
        message += ": " + (jsonPath.empty() ? std::string("/") : jsonPath);
        if (!field.empty())
            message += ": field '" + field + "'";
        message += ": " + problem;
        return message;
    }
};

// Thrown by a type's own content checks, which know the field but not the file; the loader
// turns it into a ContentError naming the file and the JSON path.
struct FieldProblem {
    std::string field;
    std::string problem;
};

}  // namespace engine
