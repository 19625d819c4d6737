#pragma once

#include <string>

namespace engine {

// The designers' reference of the content format as Markdown: how files are laid out, then every
// registered component and data asset type with its fields, JSON form, default and valid range.
// Built by visiting fresh instances, so it always says what the loader accepts.
std::string DescribeContentTypes();

}  // namespace engine
