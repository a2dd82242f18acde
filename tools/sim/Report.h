#pragma once
// The figures of a played game: for every stage change of every team, how long after its first
// phone the last phone of the team showed it; percentiles over all of them; stuck phones; teams
// whose phones disagree at the end. As text for people and as JSON (with every phone's stage
// transitions) for tools.

#include <string>
#include <vector>

#include "tools/sim/Game.h"

namespace omb::sim {

struct StageSpread {
    std::string team;
    std::string stage;
    double first = 0;  // seconds since the run began, phones' clock
    double last = 0;
    int shown = 0;  // phones of the team that showed it
    int phones = 0;
    double spread() const { return last - first; }
};

struct Summary {
    std::vector<StageSpread> stages;  // per team, in game order
    int changes = 0;                  // stage changes that every phone of their team showed
    double p50 = 0, p99 = 0, max = 0;
    int stuck = 0;
    std::vector<std::string> disagreeing;  // teams whose phones ended on different stages
    // Phones on the end screen whose rows differ from the first such phone's, or whose verdict
    // differs from their team's first phone's, or whose screen never showed the whole game over.
    std::vector<int> endsDiffer;
    bool ok() const { return stuck == 0 && disagreeing.empty() && endsDiffer.empty(); }
};

Summary Summarise(const GameResult& game);
// The nearest-rank percentile (0..100) of `values`; 0 when empty.
double Percentile(std::vector<double> values, double percent);
std::string Text(const GameResult& game, const Summary& summary);
std::string Json(const GameResult& game, const Summary& summary);

}  // namespace omb::sim
