#include "app/puzzles/calc/Calc.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Sum grid: read as the game reads it; the pieces' solution holes must fill the grid and meet every
// row and column sum.
void CheckCalcMinigame(RecordCheck& check) {
    for (const char* field : {"requiredResults", "pieces"}) check.lector.Leido(field);
    const auto read = calc::LeerNivelCalculo(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    for (const auto& e : calc::ComprobarNivelCalculo(read.level).errors) check.Error(e);
}

}  // namespace omb::pack
