/*
 * Implements a puzzle on a 3 by 3 grid where the values of the placed pieces must add up to six
 * required line sums. LeerNivelCalculo builds a level from JSON, ComprobarNivelCalculo tests the
 * level's own solution, and TableroCalculo plays it. A piece enters grid_ either through Release,
 * after a drag, or through Avanzar, when an animated move ends, and both then call Check. grid_
 * holds piece indices with -1 for an empty cell; Check translates it into the grid of types that
 * Resuelta judges.
 */
#include "app/puzzles/calc/Calc.h"

#include <algorithm>
#include <cmath>

namespace omb::calc {

// The match is exact, so "circle" in small letters is unknown and gives nullopt, which the level
// reader turns into an error.
std::optional<TYPE> TipoDe(const std::string& name) {
    if (name == "CIRCLE") return TYPE::CIRCLE;
    if (name == "SQUARE") return TYPE::SQUARE;
    if (name == "TRIANGLE") return TYPE::TRIANGLE;
    if (name == "CROSS") return TYPE::CROSS;
    return std::nullopt;
}

boards::LevelRead<NivelCalculo> LeerNivelCalculo(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    NivelCalculo level;
    level.requiredResults = fields.Ints("requiredResults", 0, 99);
    if (fields.ok() && level.requiredResults.size() != 6)
        fields.Fail("requiredResults holds " + std::to_string(level.requiredResults.size()) +
                    " sums: it needs the three y lines, then the three x lines");
    const auto& list = fields.List("pieces");
    // After an earlier error List gives its empty fallback, so the size means something only while
    // ok() holds.
    if (fields.ok() && (list.empty() || list.size() > 20)) fields.Fail("pieces must list 1 to 20 pieces");
    for (std::size_t i = 0; i < list.size() && fields.ok(); ++i) {
        auto piece = fields.Nested(list[i], "pieces[" + std::to_string(i) + "]");
        PiezaNivel p;
        const std::string type = piece.Text("type");
        if (piece.ok()) {
            if (auto t = TipoDe(type))
                p.type = *t;
            else
                piece.Fail("pieces[" + std::to_string(i) + "].type \"" + type +
                           "\" is not CIRCLE, SQUARE, TRIANGLE or CROSS");
        }
        auto hole = piece.Nested(piece.Object("desiredHole"), "desiredHole");
        p.desiredHole.x = hole.Int("x", 0, 2);
        p.desiredHole.y = hole.Int("y", 0, 2);
        // Nested readers keep their errors to themselves, so each is handed up by one step, hole
        // to piece to fields. The text already carries the full place, such as
        // "pieces[2].desiredHole.x is missing".
        if (!hole.ok()) piece.Fail(hole.error());
        if (!piece.ok()) fields.Fail(piece.error());
        level.pieces.push_back(p);
    }
    // The level comes back even after an error, possibly with a half-read last piece, so callers
    // must check ok() before using it.
    return {std::move(level), fields.error()};
}

// Compares sums only and ignores desiredHole, so a different arrangement that meets all six sums
// also wins.
bool Resuelta(const Rejilla& grid, const std::vector<int>& requiredResults) {
    if (requiredResults.size() < 6) return false;
    std::size_t next = 0;
    bool ok = true;
    for (int y = 0; y < 3; ++y) {
        int sum = 0;
        for (int x = 0; x < 3; ++x) {
            // One empty cell settles the answer. It also means the x loop below can dereference
            // each cell without testing it.
            if (!grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) return false;
            sum += Valor(*grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        }
        // Once ok is false the comparison is skipped and next stops advancing; that cannot change
        // the result, because ok never becomes true again.
        ok = ok && sum == requiredResults[next++];
    }
    for (int x = 0; x < 3; ++x) {
        int sum = 0;
        for (int y = 0; y < 3; ++y) sum += Valor(*grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        ok = ok && sum == requiredResults[next++];
    }
    return ok;
}

TableroCalculo::TableroCalculo(NivelCalculo level) : level_(std::move(level)) {
    for (auto& column : grid_) column.fill(-1);
    // The loose pieces lie in a tray under the grid, five to a row.
    for (std::size_t i = 0; i < level_.pieces.size(); ++i) {
        Pieza p;
        p.type = level_.pieces[i].type;
        p.desiredHole = level_.pieces[i].desiredHole;
        // The remainder gives the column and the whole division the row: piece 0 lies at (0.6,
        // 1.55) and piece 6, second in the second row, at (1.55, 0.55).
        p.posicion = {0.6 + static_cast<double>(i % 5) * 0.95, 1.55 - static_cast<double>(i / 5) * 1.0};
        pieces_.push_back(p);
    }
}

// Cell (0, 0) is centred on (1.0, 3.6) and cell (2, 2) on (3.2, 5.8).
Punto TableroCalculo::CentroHueco(Celda c) {
    return {1.0 + 1.1 * c.x, 3.6 + 1.1 * c.y};
}

Punto TableroCalculo::Reunion() {
    return {kAncho / 2.0, 1.0};
}

std::optional<Celda> TableroCalculo::HuecoTocado(Punto centro) const {
    // Two squares overlap when their centres are closer than half the sum of their sides on both
    // axes. If a piece overlaps several holes, the last one scanned wins: the highest x, then the
    // highest y.
    const double reach = (kLadoHueco + kLadoPieza) / 2.0;
    std::optional<Celda> found;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            const Punto h = CentroHueco({x, y});
            if (std::abs(h.x - centro.x) < reach && std::abs(h.y - centro.y) < reach) found = Celda{x, y};
        }
    return found;
}

bool TableroCalculo::Press(Punto p) {
    // The topmost piece under the finger: the last one drawn.
    for (int i = static_cast<int>(pieces_.size()) - 1; i >= 0; --i) {
        const Pieza& piece = pieces_[static_cast<std::size_t>(i)];
        // A piece in an animated move cannot be taken; the press goes on to whatever lies beneath
        // it.
        if (piece.moviendo) continue;
        if (std::abs(piece.posicion.x - p.x) <= kLadoPieza / 2 && std::abs(piece.posicion.y - p.y) <= kLadoPieza / 2) {
            dragged_ = i;
            // Records the hole the piece already overlaps, so that Hold does not treat it as newly
            // touched.
            tocando_ = HuecoTocado(piece.posicion);
            return true;
        }
    }
    return false;
}

void TableroCalculo::Hold(Punto p) {
    if (dragged_ < 0) return;
    Pieza& piece = pieces_[static_cast<std::size_t>(dragged_)];
    // The finger may be outside the surface during a hold; clamping keeps the piece's centre on
    // the canvas.
    piece.posicion = {std::clamp(p.x, 0.0, kAncho), std::clamp(p.y, 0.0, kAlto)};
    // Touching a hole whose cell is empty makes it the target; the last one touched wins.
    const auto now = HuecoTocado(piece.posicion);
    if (now && now != tocando_ && grid_[static_cast<std::size_t>(now->x)][static_cast<std::size_t>(now->y)] < 0)
        piece.currenthole = now;
    tocando_ = now;
}

void TableroCalculo::Release() {
    if (dragged_ < 0) return;
    const int i = dragged_;
    // Cleared before the early returns below, so the drag ends whichever way this method leaves.
    dragged_ = -1;
    Pieza& piece = pieces_[static_cast<std::size_t>(i)];
    if (!piece.currenthole) return;  // stays where it was dropped
    const Celda hole = *piece.currenthole;
    int& cell = grid_[static_cast<std::size_t>(hole.x)][static_cast<std::size_t>(hole.y)];
    // An animated move can fill the cell during the drag. Finding the piece's own index there is
    // fine: it is simply seated again.
    if (cell >= 0 && cell != i) {  // taken since it was touched: the piece stays where it was dropped
        return;
    }
    // A piece moved out of one hole into another leaves the former cell empty.
    for (auto& column : grid_)
        for (int& other : column)
            if (other == i) other = -1;
    // Must follow the sweep above, which would otherwise wipe the new entry.
    cell = i;
    Check();
    piece.posicion = CentroHueco(hole);
}

void TableroCalculo::Check() {
    Rejilla grid;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            const int i = grid_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (i >= 0)
                grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    pieces_[static_cast<std::size_t>(i)].type;
        }
    // Recomputed on each call, so a later move that breaks a sum or empties a cell turns solved_
    // back to false.
    solved_ = Resuelta(grid, level_.requiredResults);
    if (solved_) ++wins_;
}

int TableroCalculo::Suma(int k) const {
    int sum = 0;
    for (int j = 0; j < 3; ++j) {
        const int x = k < 3 ? j : k - 3, y = k < 3 ? k : j;
        const int i = grid_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        if (i >= 0) sum += Valor(pieces_[static_cast<std::size_t>(i)].type);
    }
    return sum;
}

bool TableroCalculo::LineaBien(int k) const {
    for (int j = 0; j < 3; ++j) {
        const int x = k < 3 ? j : k - 3, y = k < 3 ? k : j;
        // Suma counts an empty cell as nothing, so an incomplete line could already match its
        // target; it must be full to count as right.
        if (grid_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] < 0) return false;
    }
    return Suma(k) == level_.requiredResults[static_cast<std::size_t>(k)];
}

// Only starts the move: grid_ stays as it is until Avanzar sees the piece arrive. currenthole is
// set now because Avanzar reads the landing cell from it and hint uses it to pass over pieces that
// have a hole.
void TableroCalculo::Colocar(int i, Celda hole) {
    Pieza& piece = pieces_[static_cast<std::size_t>(i)];
    piece.moviendo = true;
    piece.desde = piece.posicion;
    piece.hacia = CentroHueco(hole);
    piece.t = 0.0;
    piece.currenthole = hole;
}

void TableroCalculo::Avanzar(double dt) {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Pieza& piece = pieces_[i];
        if (!piece.moviendo) continue;
        piece.t += dt;
        // Clamping makes a piece land exactly on its target even when dt carries t past
        // kSegundosColocar.
        const double f = std::clamp(piece.t / kSegundosColocar, 0.0, 1.0);
        piece.posicion = {piece.desde.x + (piece.hacia.x - piece.desde.x) * f,
                          piece.desde.y + (piece.hacia.y - piece.desde.y) * f};
        if (f < 1.0) continue;
        piece.moviendo = false;
        grid_[static_cast<std::size_t>(piece.currenthole->x)][static_cast<std::size_t>(piece.currenthole->y)] =
            static_cast<int>(i);
        // After resolve the pieces travel in step and land in the same call. Checks made before
        // the grid is full fail on an empty cell, so a level with nine pieces is solved only as
        // the last one lands.
        Check();
    }
}

void TableroCalculo::hint() {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Pieza& piece = pieces_[i];
        // A piece that already has a hole is passed over even if it is the wrong one, so a hint
        // adds a piece and never corrects one. If no piece qualifies, nothing happens.
        if (piece.currenthole || piece.moviendo) continue;
        if (grid_[static_cast<std::size_t>(piece.desiredHole.x)][static_cast<std::size_t>(piece.desiredHole.y)] >= 0)
            continue;
        Colocar(static_cast<int>(i), piece.desiredHole);
        return;
    }
}

void TableroCalculo::resolve() {
    // Ends the drag first; otherwise later Hold calls would go on moving a piece that Avanzar is
    // animating.
    if (dragged_ >= 0) Release();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Pieza& piece = pieces_[i];
        if (piece.currenthole)
            for (auto& column : grid_)
                for (int& cell : column)
                    if (cell == static_cast<int>(i)) cell = -1;
        // Has to come before Colocar, which takes the current position as the start of the move.
        piece.posicion = Reunion();
        Colocar(static_cast<int>(i), piece.desiredHole);
    }
}

// Relies on what LeerNivelCalculo enforces: holes within 0 to 2 and six required sums. A level
// passes only with exactly nine pieces, since a tenth must share a hole and with eight one stays
// empty.
boards::LevelCheck ComprobarNivelCalculo(const NivelCalculo& level) {
    boards::LevelCheck check;
    Rejilla grid;
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const auto& p = level.pieces[i];
        auto& cell = grid[static_cast<std::size_t>(p.desiredHole.x)][static_cast<std::size_t>(p.desiredHole.y)];
        if (cell)
            check.errors.push_back("pieces " + std::to_string(i) + " and an earlier one both belong in hole (" +
                                   std::to_string(p.desiredHole.x) + ", " + std::to_string(p.desiredHole.y) + ")");
        cell = p.type;
    }
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (!grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
                check.errors.push_back("no piece belongs in hole (" + std::to_string(x) + ", " + std::to_string(y) +
                                       "): the grid can never be full");
    // The sums below dereference all nine cells, so they can be computed only once the grid is
    // known to be full.
    if (!check.ok()) return check;
    for (int k = 0; k < 6; ++k) {
        int sum = 0;
        for (int j = 0; j < 3; ++j) {
            const int x = k < 3 ? j : k - 3, y = k < 3 ? k : j;
            sum += Valor(*grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        }
        if (sum != level.requiredResults[static_cast<std::size_t>(k)])
            check.errors.push_back((k < 3 ? "line y = " + std::to_string(k) : "line x = " + std::to_string(k - 3)) +
                                   " of the solution sums to " + std::to_string(sum) + ", requiredResults asks " +
                                   std::to_string(level.requiredResults[static_cast<std::size_t>(k)]));
    }
    return check;
}

}  // namespace omb::calc
