#include "app/puzzles/escape/Escape.h"
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

// Sliding blocks: read as the game reads it, then proved winnable by the breadth-first solver, whose
// minimum number of moves the author gets as a note.
void CheckEscape(RecordCheck& check) {
    for (const char* field : {"Rows", "Columns", "WinPiece", "pieces", "escena"}) check.lector.Leido(field);
    const auto read = escape::LeerEscape(check.record.body);
    if (!read.ok()) return check.Error(read.error);
    const auto result = escape::ComprobarEscape(read.level);
    for (const auto& e : result.errors) check.Error(e);
    for (const auto& n : result.notes) check.Note(n);
}

}  // namespace omb::pack
