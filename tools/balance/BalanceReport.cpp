/*
 * Condenses recorded runs into figures and renders them as Markdown, CSV and SVG. SummariseLevels
 * groups battles by level across runs, while SummariseRuns looks at each run from start to end for
 * extremes and streaks. Introductions pairs the elements of each level with the time runs first
 * got there, and its result feeds LargestGap. The rendering functions only format these results
 * and share the small helpers at the top, so a level nobody played looks different from one that
 * was lost.
 */
#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off
// by snprintf.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Takes a share from 0 to 1: 0.456 becomes "46 %".
std::string Percent(float share) {
    return Format("%.0f %%", share * 100.0);
}

// A level no run played has no rates or lengths: a dash in the table, an empty csv field,
// so nobody reads it as a level everybody lost.
const char* const kNotPlayed = "\u2014";

std::string OrDash(bool played, const std::string& text) {
    return played ? text : kNotPlayed;
}

// Takes a copy because it sorts. An even count averages the two middle values, so 1, 2, 4, 9 gives
// 3; an empty list gives zero.
template <class T>
T Median(std::vector<T> values) {
    if (values.empty())
        return T{};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::vector<LevelRow> SummariseLevels(const std::vector<SeedRun>& runs, int firstLevel,
                                      int lastLevel) {
    std::vector<LevelRow> rows;
    // Both ends are included, and a level without battles still gets its row, with zero counts.
    for (int level = firstLevel; level <= lastLevel; ++level) {
        LevelRow row;
        row.level = level;
        double seconds = 0.0, money = 0.0, worth = 0.0;
        std::vector<float> lengths;
        for (const SeedRun& run : runs) {
            // These start afresh for each run, so neither a loss streak nor a retry comparison
            // reaches from one seed into the next.
            bool reached = false, passed = false;
            int streak = 0;
            const BattleRecord* lost = nullptr;
            for (const BattleRecord& b : run.battles) {
                if (b.level != level)
                    continue;
                // Compares with the latest loss at this level in the same run. After a loss at
                // worth 120, a retry at 120 counts and one at 150 does not; a win clears the
                // pointer, so a battle after it is not taken for a retry.
                if (lost != nullptr && b.partyWorth <= lost->partyWorth)
                    ++row.retriesWithoutGrowth;
                lost = b.won ? nullptr : &b;
                // Adds the worth of the run's first battle here only, so the sum holds one value
                // per run and is divided by seedsReached below, not by battles.
                if (!reached)
                    worth += b.partyWorth;
                reached = true;
                ++row.battles;
                seconds += b.seconds;
                lengths.push_back(b.seconds);
                money += b.moneyAfter - b.moneyBefore;
                row.longestSeconds = std::max(row.longestSeconds, b.seconds);
                if (b.won) {
                    ++row.wins;
                    passed = true;
                    if (b.attempt == 1)
                        ++row.firstTryWins;
                    streak = 0;
                } else {
                    // The increment comes first so that this loss is included: loss, loss, win,
                    // loss leaves 2.
                    row.longestLossStreak = std::max(row.longestLossStreak, ++streak);
                }
            }
            row.seedsReached += reached ? 1 : 0;
            row.seedsPassed += passed ? 1 : 0;
        }
        // Guards the divisions; an unplayed level keeps the zeros that the renderers replace by a
        // dash or an empty field.
        if (row.battles > 0) {
            row.meanSeconds = static_cast<float>(seconds / row.battles);
            row.medianSeconds = Median(lengths);
            row.meanMoneyEarned = static_cast<float>(money / row.battles);
        }
        if (row.seedsReached > 0)
            row.meanPartyWorth = static_cast<float>(worth / row.seedsReached);
        rows.push_back(row);
    }
    return rows;
}

std::string LevelsToMarkdown(const std::vector<LevelRow>& rows) {
    std::ostringstream out;
    out << "| level | runs reached | runs passed | battles | win rate | first try | mean battle | "
           "median battle | longest battle | money per battle | party worth | losses in a row | "
           "retries without growth |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelRow& r : rows) {
        // Decides between figures and dashes. The counts are printed either way, since zero
        // battles is a true count while a zero win rate would mislead.
        const bool played = r.battles > 0;
        out << "| " << r.level << " | " << r.seedsReached << " | " << r.seedsPassed << " | "
            << r.battles << " | " << OrDash(played, Percent(r.WinRate())) << " | "
            << OrDash(played, Percent(r.FirstTryWinRate())) << " | "
            << OrDash(played, Format("%.1f s", r.meanSeconds)) << " | "
            << OrDash(played, Format("%.1f s", r.medianSeconds)) << " | "
            << OrDash(played, Format("%.1f s", r.longestSeconds)) << " | "
            << OrDash(played, Format("%.0f", r.meanMoneyEarned)) << " | "
            << OrDash(played, Format("%.0f", r.meanPartyWorth)) << " | " << r.longestLossStreak
            << " | " << r.retriesWithoutGrowth << " |\n";
    }
    return out.str();
}

std::string LevelsToCsv(const std::vector<LevelRow>& rows) {
    std::ostringstream out;
    out << "level,runs_reached,runs_passed,battles,wins,win_rate,first_try_win_rate,mean_seconds,"
           "median_seconds,longest_seconds,money_per_battle,party_worth,losses_in_a_row,retries_"
           "without_growth\n";
    for (const LevelRow& r : rows) {
        const bool played = r.battles > 0;
        // An unplayed level yields empty text, but the commas around it are still written, so each
        // row has as many columns as the header.
        auto field = [&](const char* format, double value) {
            return played ? Format(format, value) : std::string();
        };
        out << r.level << ',' << r.seedsReached << ',' << r.seedsPassed << ',' << r.battles << ','
            << r.wins << ',' << field("%.3f", r.WinRate()) << ','
            << field("%.3f", r.FirstTryWinRate()) << ',' << field("%.2f", r.meanSeconds) << ','
            << field("%.2f", r.medianSeconds) << ',' << field("%.2f", r.longestSeconds) << ','
            << field("%.1f", r.meanMoneyEarned) << ',' << field("%.1f", r.meanPartyWorth) << ','
            << r.longestLossStreak << ',' << r.retriesWithoutGrowth << '\n';
    }
    return out.str();
}

std::string LevelsToSvg(const std::vector<LevelRow>& rows) {
    const double width = 760, height = 360, left = 60, right = 60, top = 40, bottom = 50;
    // The margins leave a plot of 640 by 270 units, with room for both axes' labels at the sides.
    const double plotW = width - left - right, plotH = height - top - bottom;
    float longest = 10.0f;
    for (const LevelRow& r : rows) longest = std::max(longest, r.meanSeconds);
    // Rounds the longest mean up to a full ten seconds, at least 10: a mean of 43 s gives an axis
    // that ends at 50 s.
    const double secondsScale = std::ceil(longest / 10.0) * 10.0;
    // Each level gets an equal slot and x() returns its centre: with 8 rows a slot is 80 wide and
    // the first centre lies at 100. The empty case avoids dividing by zero.
    const double slot = rows.empty() ? plotW : plotW / rows.size();
    auto x = [&](std::size_t i) { return left + slot * (i + 0.5); };
    // SVG y grows downwards, so shares are flipped: 1 lands on the top edge at 40, 0.5 at 175 and
    // 0 on the baseline at 310.
    auto yRate = [&](double share) { return top + plotH * (1.0 - share); };
    auto ySeconds = [&](double s) { return top + plotH * (1.0 - s / secondsScale); };

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left
        << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Win rate (bars) and "
        << "mean battle length (line) per level</text>\n";
    // Five grid lines serve both axes. With a 50 s scale, tick 2 is labelled 50% on the left and
    // 25 s on the right.
    for (int tick = 0; tick <= 4; ++tick) {
        const double share = tick / 4.0, y = yRate(share);
        out << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << left + plotW << "\" y2=\""
            << y << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << left - 8 << "\" y=\"" << y + 4
            << "\" text-anchor=\"end\" fill=\"#2a6\">" << tick * 25 << "%</text>\n"
            << "<text x=\"" << left + plotW + 8 << "\" y=\"" << y + 4 << "\" fill=\"#c50\">"
            << Format("%.0f s", secondsScale * share) << "</text>\n";
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].battles > 0) {
            const double y = yRate(rows[i].WinRate());
            // The bar takes 70 % of the slot, centred, and reaches from the rate down to the
            // baseline.
            out << "<rect x=\"" << x(i) - slot * 0.35 << "\" y=\"" << y << "\" width=\""
                << slot * 0.7 << "\" height=\"" << top + plotH - y << "\" fill=\"#3b8\"/>\n";
        } else {
            out << "<text x=\"" << x(i) << "\" y=\"" << top + plotH - 4
                << "\" text-anchor=\"middle\" fill=\"#999\">" << kNotPlayed << "</text>\n";
        }
        out << "<text x=\"" << x(i) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">"
            << rows[i].level << "</text>\n";
    }
    // The line breaks where no run played a level.
    bool open = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].battles == 0) {
            // Closes the current polyline only if one was started; the next played level then
            // opens a new one.
            if (open)
                out << "\"/>\n";
            open = false;
            continue;
        }
        if (!open)
            out << "<polyline fill=\"none\" stroke=\"#c50\" stroke-width=\"2\" points=\"";
        open = true;
        out << x(i) << ',' << ySeconds(rows[i].meanSeconds) << ' ';
    }
    if (open)
        out << "\"/>\n";
    // Drawn after the line so the dots lie on top. They also show a played level between two
    // unplayed ones, whose polyline has a single point and so no visible stroke.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].battles > 0)
            out << "<circle cx=\"" << x(i) << "\" cy=\"" << ySeconds(rows[i].meanSeconds)
                << "\" r=\"3\" fill=\"#c50\"/>\n";
    out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 12
        << "\" text-anchor=\"middle\">level</text>\n"
        << "</svg>\n";
    return out.str();
}

Overall SummariseRuns(const std::vector<SeedRun>& runs) {
    Overall o;
    std::vector<double> minutes;
    for (const SeedRun& run : runs) {
        minutes.push_back(run.gameSeconds / 60.0);
        // Restarts per run but, unlike the streak in SummariseLevels, carries on across levels.
        int streak = 0;
        for (const BattleRecord& b : run.battles) {
            ++o.battles;
            o.lostFighters += b.lostFighters;
            o.lostWorth += b.lostWorth;
            o.battlesWithLosses += b.lostFighters > 0 ? 1 : 0;
            o.battlesOver90 += b.seconds > 90.0f ? 1 : 0;
            o.decidedByTime += b.decidedByTime ? 1 : 0;
            // Strictly greater, so among equally long battles the first one found keeps its seed
            // and level.
            if (b.seconds > o.longestSeconds) {
                o.longestSeconds = b.seconds;
                o.longestSeed = run.seed;
                o.longestLevel = b.level;
                // An open battle of an earlier run may have set this; a longer finished battle has
                // to clear it again.
                o.longestUnfinished = false;
            }
            streak = b.won ? 0 : streak + 1;
            if (streak > o.worstLossStreak) {
                o.worstLossStreak = streak;
                o.streakSeed = run.seed;
                o.streakLevel = b.level;
            }
        }
        // The open battle counts towards the 90-second tally and the longest battle, but is not
        // added to o.battles or to the streak, as it has no outcome.
        if (run.stoppedInBattle) {
            o.battlesOver90 += run.openBattleSeconds > 90.0f ? 1 : 0;
            if (run.openBattleSeconds > o.longestSeconds) {
                o.longestSeconds = run.openBattleSeconds;
                o.longestSeed = run.seed;
                o.longestLevel = run.levelReached;
                o.longestUnfinished = true;
            }
        }
    }
    o.medianRunMinutes = Median(minutes);
    return o;
}

std::vector<Introduction> Introductions(const std::vector<LevelElements>& levels,
                                        const std::vector<SeedRun>& runs) {
    std::vector<Introduction> out;
    // Shared over all levels, so an element belongs to the first level in the list that has it.
    std::set<std::string> seen;
    for (const LevelElements& level : levels) {
        Introduction intro;
        intro.level = level.level;
        for (const std::string& element : level.elements)
            if (seen.insert(element).second)
                intro.elements.push_back(element);
        if (intro.elements.empty())
            continue;
        std::vector<double> starts;
        // Takes each run's first battle at this level; the break keeps retries from shifting the
        // median. Runs that never got here add nothing, so the median covers only those that did.
        for (const SeedRun& run : runs)
            for (const BattleRecord& b : run.battles)
                if (b.level == level.level) {
                    starts.push_back(b.startSeconds / 60.0);
                    break;
                }
        // Never reached: it cannot be timed, and a gap runs past it.
        if (starts.empty())
            continue;
        intro.minutes = Median(starts);
        out.push_back(std::move(intro));
    }
    return out;
}

Gap LargestGap(const std::vector<Introduction>& introductions, double horizonMinutes) {
    Gap best;
    double previous = 0.0;
    int previousLevel = 0;
    for (const Introduction& intro : introductions) {
        // Strictly greater, so the earliest of equal gaps is kept. Introductions at minutes 2, 5
        // and 20 on levels 1, 3 and 6 give stretches of 2, 3 and 15, and the result is 15 minutes
        // from level 3 to level 6.
        if (intro.minutes - previous > best.minutes)
            best = {intro.minutes - previous, previousLevel, intro.level};
        previous = intro.minutes;
        previousLevel = intro.level;
    }
    // The stretch after the last introduction competes too. With the last one at minute 20, a
    // horizon of 30 adds 10 and loses to the 15 above, while a horizon of 40 adds 20 and wins,
    // with untilLevel 0. Without introductions the whole horizon is the gap.
    if (horizonMinutes - previous > best.minutes)
        best = {horizonMinutes - previous, previousLevel, 0};
    return best;
}

std::string OverallToMarkdown(const Overall& o, const Gap& gap, double horizonMinutes) {
    std::ostringstream out;
    out << "| | |\n|---|---|\n"
        << "| battles | " << o.battles << " |\n"
        << "| party-worth losses | " << o.lostWorth << " (" << o.lostFighters << " fighters in "
        << o.battlesWithLosses << " battles) |\n"
        << "| longest battle | " << Format("%.1f s", o.longestSeconds);
    // The seed stays 0 until a battle sets it, so with no battles the place is left out.
    if (o.longestSeed != 0)
        out << " (seed " << o.longestSeed << ", level " << o.longestLevel
            << (o.longestUnfinished ? ", still running when the run stopped" : "") << ")";
    out << " |\n"
        << "| battles over 90 s | " << o.battlesOver90 << " |\n"
        << "| battles decided by the clock | " << o.decidedByTime << " |\n"
        << "| worst losing streak | " << o.worstLossStreak;
    if (o.streakSeed != 0)
        out << " (seed " << o.streakSeed << ", up to level " << o.streakLevel << ")";
    out << " |\n"
        << "| largest gap between new elements | " << Format("%.1f min", gap.minutes) << " ("
        << (gap.afterLevel == 0 ? std::string("from the start")
                                : "after level " + std::to_string(gap.afterLevel))
        << ", "
        << (gap.untilLevel == 0 ? "until minute " + Format("%.0f", horizonMinutes)
                                : "until level " + std::to_string(gap.untilLevel))
        << ") |\n"
        << "| median run | " << Format("%.1f min", o.medianRunMinutes) << " |\n";
    return out.str();
}

std::string IntroductionsToMarkdown(const std::vector<Introduction>& introductions) {
    std::ostringstream out;
    out << "| level | reached (median) | new |\n|---:|---:|---|\n";
    for (const Introduction& intro : introductions) {
        out << "| " << intro.level << " | " << Format("%.1f min", intro.minutes) << " | ";
        // The separator goes before each element but the first, so the cell has no trailing comma.
        for (std::size_t i = 0; i < intro.elements.size(); ++i)
            out << (i > 0 ? ", " : "") << intro.elements[i];
        out << " |\n";
    }
    return out.str();
}
