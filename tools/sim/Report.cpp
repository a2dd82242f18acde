/*
 * Boils a played game down to figures and writes them out. Summarise groups the phones'
 * transitions by team and stage, takes the time from first to last phone of each stage, and
 * compares where the phones ended and what their end screens say. Text and Json then read both the
 * game and its summary, so the two arguments must belong together. Nothing is kept between calls.
 */
#include "tools/sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace omb::sim {

namespace {

std::string Seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", s);
    return buffer;
}

}  // namespace

// Takes its own copy because it sorts. With 10 values, percent 99 gives rank ceil(9.9) = 10, the
// largest value, and percent 50 gives rank 5, at index 4. The clamp keeps percent 0 at rank 1,
// since rank 0 would wrap around when 1 is subtracted.
double Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    const auto index = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

Summary Summarise(const GameResult& game) {
    Summary s;
    // Teams stay in the order in which their first phones appear, which is also their order in the
    // report.
    std::vector<std::string> teams;
    for (const auto& p : game.phones)
        if (std::find(teams.begin(), teams.end(), p.team) == teams.end()) teams.push_back(p.team);
    std::vector<double> spreads;
    for (const auto& team : teams) {
        // Keyed by rank so that the stages come out in rank order, whatever order the phones noted
        // them in.
        std::map<int, StageSpread> byRank;
        int phones = 0;
        std::set<std::string> finals;
        for (const auto& p : game.phones) {
            if (p.team != team) continue;
            ++phones;
            // A phone opened again after the end has no last stage of the game to agree on.
            if (!p.endedWhileClosed) finals.insert(p.transitions.empty() ? std::string() : p.transitions.back().stage);
            for (const auto& t : p.transitions) {
                auto [it, fresh] = byRank.try_emplace(StageRank(t.stage));
                StageSpread& st = it->second;
                if (fresh) {
                    st.team = team;
                    st.stage = t.stage;
                    // Both ends start from a real time: the default 0 would otherwise stay the
                    // minimum.
                    st.first = st.last = t.at;
                }
                st.first = std::min(st.first, t.at);
                st.last = std::max(st.last, t.at);
                // Counts transitions, so it equals the number of phones only while a phone notes
                // each rank at most once.
                ++st.shown;
            }
        }
        for (auto& [rank, st] : byRank) {
            st.phones = phones;
            // A stage that 3 of 4 phones showed is still listed, but its spread stays out of the
            // percentiles. One first shown at 10.0 and last at 12.5 by all 4 adds 2.5.
            if (st.shown == phones) spreads.push_back(st.spread());
            s.stages.push_back(st);
        }
        if (finals.size() > 1) s.disagreeing.push_back(team);
    }
    s.changes = static_cast<int>(spreads.size());
    s.p50 = Percentile(spreads, 50);
    s.p99 = Percentile(spreads, 99);
    s.max = spreads.empty() ? 0 : *std::max_element(spreads.begin(), spreads.end());
    for (const auto& p : game.phones) s.stuck += p.stuck;
    // Rows are compared over the whole game, as every phone should show the same ranking, but
    // verdicts only within a team, as the outcome is the team's own. The pointers lead into `game`
    // and own nothing.
    const EndScreen* first = nullptr;
    std::map<std::string, const EndScreen*> teamFirst;
    for (const auto& p : game.phones) {
        const bool atEnd = !p.transitions.empty() && p.transitions.back().stage == "fin";
        if (!atEnd || p.endedWhileClosed) continue;
        // On the last stage, but without an end screen that shows every started team finished: it
        // counts as differing and never serves as the reference.
        if (!p.end) {
            s.endsDiffer.push_back(p.number);
            continue;
        }
        if (!first) first = &*p.end;
        // A team seen for the first time gets a null entry here, filled on the next line.
        const EndScreen*& mine = teamFirst[p.team];
        if (!mine) mine = &*p.end;
        // The reference is the first phone, not the majority: if phone 1 is the odd one out of
        // four, 2, 3 and 4 are listed. A reference phone compared with itself adds nothing.
        if (p.end->rows != first->rows || p.end->verdict != mine->verdict) s.endsDiffer.push_back(p.number);
    }
    return s;
}

std::string Text(const GameResult& game, const Summary& summary) {
    std::string out;
    std::string team;
    for (const auto& st : summary.stages) {
        // Relies on a team's stages standing together, as Summarise leaves them; otherwise its
        // heading would be repeated.
        if (st.team != team) {
            team = st.team;
            out += "team " + team + " (" + std::to_string(st.phones) + " phones)\n";
            out += "  stage           first phone   last phone   first to last\n";
        }
        char line[160];
        // snprintf cuts a row that is too long for the buffer instead of overrunning it. The
        // temporary string behind c_str() lives until the end of this statement, so it outlasts
        // the call.
        std::snprintf(
            line, sizeof line, "  %-14s %10.1f s %10.1f s %12.2f s%s\n", st.stage.c_str(), st.first, st.last,
            st.spread(),
            st.shown < st.phones
                ? ("   (" + std::to_string(st.shown) + " of " + std::to_string(st.phones) + " phones)").c_str()
                : "");
        out += line;
    }
    out += "first to last phone of a team, per stage change (" + std::to_string(summary.changes) + " changes): p50 " +
           Seconds(summary.p50) + ", p99 " + Seconds(summary.p99) + ", max " + Seconds(summary.max) + "\n";
    out += "stuck phones: " + std::to_string(summary.stuck) + "\n";
    for (const auto& p : game.phones)
        if (p.stuck) out += "  phone " + std::to_string(p.number) + " (" + p.team + "): " + p.failure + "\n";
    out += "teams whose phones disagree at the end: " + std::to_string(summary.disagreeing.size());
    for (const auto& t : summary.disagreeing) out += " " + t;
    out += "\n";
    for (const auto& p : game.phones) {
        out += "phone " + std::to_string(p.number) + " (" + p.team + ", " + std::string(NameOf(p.behaviour)) + ")";
        if (p.restarts) out += ", restarted " + std::to_string(p.restarts) + "x on \"" + p.restartedOn + "\"";
        if (p.endedWhileClosed) {
            out += ": its team finished while its app was closed (the card offers the previous game)\n";
            continue;
        }
        // Also taken by a phone that never reached the end screen, not just by one whose screen
        // was incomplete.
        if (!p.end) {
            out += ": no finished end screen\n";
            continue;
        }
        out += ": " + p.end->verdict + " |";
        for (const auto& row : p.end->rows) out += " " + row.position + ". " + row.team + " " + row.time + " |";
        out += "\n";
    }
    out += "phones whose end screen differs: " + std::to_string(summary.endsDiffer.size());
    for (const int n : summary.endsDiffer) out += " " + std::to_string(n);
    out += "\n";
    int exchanges = 0, lost = 0;
    double slowest = 0;
    for (const auto& p : game.phones) {
        exchanges += p.network.exchanges;
        lost += p.network.lostRequests + p.network.lostAnswers;
        slowest = std::max(slowest, p.slowestStateQuery);
    }
    out += "exchanges: " + std::to_string(exchanges) + ", lost: " + std::to_string(lost) +
           ", slowest state query: " + Seconds(slowest) + "\n";
    out += "played " + Seconds(game.phoneSeconds) + " of game time in " + Seconds(game.realSeconds) + "\n";
    return out;
}

// Times are written as plain numbers in seconds, without the rounding that Text applies.
std::string Json(const GameResult& game, const Summary& summary) {
    nlohmann::json j;
    j["phoneSeconds"] = game.phoneSeconds;
    j["realSeconds"] = game.realSeconds;
    j["pollSeconds"] = game.pollSeconds;
    j["sync"] = {{"changes", summary.changes}, {"p50", summary.p50}, {"p99", summary.p99}, {"max", summary.max}};
    j["stuck"] = summary.stuck;
    j["disagreeing"] = summary.disagreeing;
    j["endsDiffer"] = summary.endsDiffer;
    j["ok"] = summary.ok();
    // Set to an array explicitly, because a game without stages would otherwise give null instead
    // of []. The same goes for the arrays below.
    auto& stages = j["stages"] = nlohmann::json::array();
    for (const auto& st : summary.stages)
        stages.push_back({{"team", st.team},
                          {"stage", st.stage},
                          {"first", st.first},
                          {"last", st.last},
                          {"spread", st.spread()},
                          {"shown", st.shown},
                          {"phones", st.phones}});
    auto& phones = j["phones"] = nlohmann::json::array();
    for (const auto& p : game.phones) {
        nlohmann::json phone{{"phone", p.number},
                             {"team", p.team},
                             {"member", p.member},
                             {"stuck", p.stuck},
                             {"failure", p.failure},
                             {"slowestStateQuery", p.slowestStateQuery},
                             {"exchanges", p.network.exchanges},
                             {"lostRequests", p.network.lostRequests},
                             {"lostAnswers", p.network.lostAnswers},
                             {"behaviour", std::string(NameOf(p.behaviour))},
                             {"restarts", p.restarts},
                             {"endedWhileClosed", p.endedWhileClosed}};
        // Without a finished end screen the "end" key is absent, so a reader must test for it.
        if (p.end) {
            auto& rows = phone["end"]["rows"] = nlohmann::json::array();
            for (const auto& row : p.end->rows)
                rows.push_back({{"position", row.position}, {"team", row.team}, {"time", row.time}});
            phone["end"]["verdict"] = p.end->verdict;
        }
        auto& transitions = phone["transitions"] = nlohmann::json::array();
        for (const auto& t : p.transitions) transitions.push_back({{"stage", t.stage}, {"at", t.at}});
        // The move comes last, since `transitions` refers into `phone`.
        phones.push_back(std::move(phone));
    }
    // Indents by one space; dump throws if a string is not valid UTF-8.
    return j.dump(1);
}

}  // namespace omb::sim
