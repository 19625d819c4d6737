#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Percent(float share) {
    return Format("%.0f %%", share * 100.0);
}

}  // namespace

std::vector<LevelRow> SummariseLevels(const std::vector<SeedRun>& runs, int firstLevel,
                                      int lastLevel) {
    std::vector<LevelRow> rows;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        LevelRow row;
        row.level = level;
        double seconds = 0.0, money = 0.0, worth = 0.0;
        for (const SeedRun& run : runs) {
            bool reached = false, passed = false;
            int streak = 0;
            const BattleRecord* lost = nullptr;
            for (const BattleRecord& b : run.battles) {
                if (b.level != level)
                    continue;
                if (lost != nullptr && b.partyWorth <= lost->partyWorth)
                    ++row.retriesWithoutGrowth;
                lost = b.won ? nullptr : &b;
                if (!reached)
                    worth += b.partyWorth;
                reached = true;
                ++row.battles;
                seconds += b.seconds;
                money += b.moneyAfter - b.moneyBefore;
                row.longestSeconds = std::max(row.longestSeconds, b.seconds);
                if (b.won) {
                    ++row.wins;
                    passed = true;
                    if (b.attempt == 1)
                        ++row.firstTryWins;
                    streak = 0;
                } else {
                    row.longestLossStreak = std::max(row.longestLossStreak, ++streak);
                }
            }
            row.seedsReached += reached ? 1 : 0;
            row.seedsPassed += passed ? 1 : 0;
        }
        if (row.battles > 0) {
            row.meanSeconds = static_cast<float>(seconds / row.battles);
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
           "longest battle | money per battle | party worth | losses in a row | retries without "
           "growth |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelRow& r : rows)
        out << "| " << r.level << " | " << r.seedsReached << " | " << r.seedsPassed << " | "
            << r.battles << " | " << Percent(r.WinRate()) << " | " << Percent(r.FirstTryWinRate())
            << " | " << Format("%.1f s", r.meanSeconds) << " | "
            << Format("%.1f s", r.longestSeconds) << " | " << Format("%.0f", r.meanMoneyEarned)
            << " | " << Format("%.0f", r.meanPartyWorth) << " | " << r.longestLossStreak << " | "
            << r.retriesWithoutGrowth << " |\n";
    return out.str();
}

std::string LevelsToCsv(const std::vector<LevelRow>& rows) {
    std::ostringstream out;
    out << "level,runs_reached,runs_passed,battles,wins,win_rate,first_try_win_rate,mean_seconds,"
           "longest_seconds,money_per_battle,party_worth,losses_in_a_row,retries_without_growth\n";
    for (const LevelRow& r : rows)
        out << r.level << ',' << r.seedsReached << ',' << r.seedsPassed << ',' << r.battles << ','
            << r.wins << ',' << Format("%.3f", r.WinRate()) << ','
            << Format("%.3f", r.FirstTryWinRate()) << ',' << Format("%.2f", r.meanSeconds) << ','
            << Format("%.2f", r.longestSeconds) << ',' << Format("%.1f", r.meanMoneyEarned) << ','
            << Format("%.1f", r.meanPartyWorth) << ',' << r.longestLossStreak << ','
            << r.retriesWithoutGrowth << '\n';
    return out.str();
}

std::string LevelsToSvg(const std::vector<LevelRow>& rows) {
    const double width = 760, height = 360, left = 60, right = 60, top = 40, bottom = 50;
    const double plotW = width - left - right, plotH = height - top - bottom;
    float longest = 10.0f;
    for (const LevelRow& r : rows) longest = std::max(longest, r.meanSeconds);
    const double secondsScale = std::ceil(longest / 10.0) * 10.0;
    const double slot = rows.empty() ? plotW : plotW / rows.size();
    auto x = [&](std::size_t i) { return left + slot * (i + 0.5); };
    auto yRate = [&](double share) { return top + plotH * (1.0 - share); };
    auto ySeconds = [&](double s) { return top + plotH * (1.0 - s / secondsScale); };

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left
        << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Win rate (bars) and "
        << "mean battle length (line) per level</text>\n";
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
        const double y = yRate(rows[i].WinRate());
        out << "<rect x=\"" << x(i) - slot * 0.35 << "\" y=\"" << y << "\" width=\"" << slot * 0.7
            << "\" height=\"" << top + plotH - y << "\" fill=\"#3b8\"/>\n"
            << "<text x=\"" << x(i) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">"
            << rows[i].level << "</text>\n";
    }
    out << "<polyline fill=\"none\" stroke=\"#c50\" stroke-width=\"2\" points=\"";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << x(i) << ',' << ySeconds(rows[i].meanSeconds) << ' ';
    out << "\"/>\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << "<circle cx=\"" << x(i) << "\" cy=\"" << ySeconds(rows[i].meanSeconds)
            << "\" r=\"3\" fill=\"#c50\"/>\n";
    out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 12
        << "\" text-anchor=\"middle\">level</text>\n"
        << "</svg>\n";
    return out.str();
}
