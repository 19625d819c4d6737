/*
 * Collects a run's figures as ready-made text parts and joins them into one line; each adder
 * returns the object, so calls can be chained.
 */
#include "app/RunSummary.h"

#include <cstdio>

namespace ragmerge {

RunSummary& RunSummary::Count(long long value, std::string_view one, std::string_view many) {
    std::string part = std::to_string(value);
    part += ' ';
    // Only exactly 1 takes the singular; 0 takes the plural.
    part += value == 1 ? one : many;
    parts_.push_back(std::move(part));
    return *this;
}

RunSummary& RunSummary::Seconds(double value, std::string_view what) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s ", value);
    std::string part = text;
    part += what;
    parts_.push_back(std::move(part));
    return *this;
}

RunSummary& RunSummary::Text(std::string part) {
    parts_.push_back(std::move(part));
    return *this;
}

std::string RunSummary::Line() const {
    std::string line = "ragmerge:";
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // Parts "3 a" and "1.50 s b" give "ragmerge: 3 a, 1.50 s b"; with no parts the prefix
        // stands alone.
        line += i == 0 ? " " : ", ";
        line += parts_[i];
    }
    return line;
}

}  // namespace ragmerge
