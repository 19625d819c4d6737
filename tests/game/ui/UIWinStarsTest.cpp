// What a win and the road through the levels show: stars for the party that stood, dots for
// the stretch of levels.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RichText.h"
#include "game/ui/UILevelProgress.h"
#include "game/ui/UIWinStars.h"

namespace {

// Pins the text that two UI helpers build, without a world or a widget. The star count is checked
// as a plain number, while the formatted strings are judged by counting glyphs and colour codes,
// so a changed colour in either helper breaks these counts.
TEST(UIWinStarsTest, StarsCountThePartyThatStood) {
    struct Case {
        int alive, total, stars;
    };
    // A full party earns three stars, even 1 of 1; 2 of 4 still earns two, 1 of 3 only one. An
    // empty party, 0 of 0, counts as full.
    const Case cases[] = {{3, 3, 3}, {2, 3, 2}, {2, 4, 2}, {1, 3, 1},
                          {1, 4, 1}, {1, 1, 3}, {0, 0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(UIWinStars::Stars(c.alive, c.total), c.stars) << c.alive << " of " << c.total;
}

TEST(UIWinStarsTest, EveryStarIsDrawnAndTheEarnedOnesAreGold) {
    for (int stars = 1; stars <= 3; ++stars) {
        const std::string text = UIWinStars::Format(stars);
        EXPECT_EQ(engine::StripRichTextTags(text), "\u2605 \u2605 \u2605");
        int gold = 0;
        // The stripped text is the same for 1, 2 and 3 stars, so only the colour tags tell them
        // apart.
        for (std::size_t at = text.find("#ffc531"); at != std::string::npos;
             at = text.find("#ffc531", at + 1))
            ++gold;
        EXPECT_EQ(gold, stars);
    }
}

TEST(UIWinStarsTest, TheProgressShowsTheStretchOfFiveWithTheCurrentLevelMarked) {
    struct Case {
        int level;
        int done;  // green dots before the current one
    };
    // Stretches restart after five levels: 12 is second in 11 to 15, so one green dot. Level 0
    // shows as level 1 does.
    const Case cases[] = {{1, 0}, {3, 2}, {5, 4}, {6, 0}, {12, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string text = UILevelProgress::Format(c.level);
        int dots = 0, green = 0, gold = 0;
        for (std::size_t at = text.find("\u25cf"); at != std::string::npos;
             at = text.find("\u25cf", at + 1))
            ++dots;
        for (std::size_t at = text.find("#3bc45a"); at != std::string::npos;
             at = text.find("#3bc45a", at + 1))
            ++green;
        for (std::size_t at = text.find("#ffc531"); at != std::string::npos;
             at = text.find("#ffc531", at + 1))
            ++gold;
        EXPECT_EQ(dots, UILevelProgress::kStretch);
        EXPECT_EQ(green, c.done);
        EXPECT_EQ(gold, 1);
    }
}

}  // namespace
