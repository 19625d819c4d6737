#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ragmerge {

// The one line a run ends with, built from named counts, e.g.
//   ragmerge: 300 frames, 5.00 s of game time, 1 battle started
// Each count is one call: Count(n, "battle started", "battles started").
class RunSummary {
public:
    // `one` follows a count of 1, `many` any other count.
    RunSummary& Count(long long value, std::string_view one, std::string_view many);
    RunSummary& Seconds(double value, std::string_view what);
    RunSummary& Text(std::string part);

    std::string Line() const;

private:
    std::vector<std::string> parts_;
};

}  // namespace ragmerge
