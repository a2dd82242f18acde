/*
 * Turns a JSON level record into a board of pipe pieces, lets taps turn them and floods water from
 * the sources to find the filled cells. A level should pass LeerLevelData first, because Tuberias
 * indexes its codes without a bounds check. IsFilled is the shared state: the flood, the hint and
 * the solve write it, and the win test reads it. Tap only turns a piece, so ActualizarFlujo must
 * run afterwards, and that run wipes any painted cell the water does not reach. ComprobarLevelData
 * plays the stored solution through the same board code.
 */
#include "app/puzzles/pipes/Pipes.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <deque>

namespace omb::pipes {

void LevelData::AddToRoute(std::int32_t row, std::int32_t column) {
    const PipeCoordinate c{row, column};
    // Keeps the order of first appearance, which is the order hints follow: adding (1, 1), (2, 1),
    // (1, 1) leaves two steps.
    if (std::find(Route.begin(), Route.end(), c) == Route.end()) Route.push_back(c);
}

boards::LevelRead<LevelData> LeerLevelData(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    LevelData level;
    level.Row = fields.Int("Row", 1, kLadoMaximo);
    level.Column = fields.Int("Column", 1, kLadoMaximo);
    // The range covers rotations 0 to 3 but also admits the type digits 8 and 9, as in code 28, so
    // a later loop rejects those.
    level.Data = fields.Ints("Data", 0, 39);
    // The board constructor reads one code for each row and column, so a short list would be read
    // past its end.
    if (fields.ok() && static_cast<int>(level.Data.size()) != level.Row * level.Column)
        fields.Fail("Data holds " + std::to_string(level.Data.size()) + " codes, a " + std::to_string(level.Row) +
                    " x " + std::to_string(level.Column) + " grid needs " + std::to_string(level.Row * level.Column));
    for (std::size_t i = 0; i < level.Data.size() && fields.ok(); ++i)
        if (level.Data[i] % 10 > kTipoMaximo)
            fields.Fail("Data[" + std::to_string(i) + "] is code " + std::to_string(level.Data[i]) + ": piece type " +
                        std::to_string(level.Data[i] % 10) + " has no model");
    const auto& route = fields.List("Route");
    for (std::size_t i = 0; i < route.size() && fields.ok(); ++i) {
        auto c = fields.Nested(route[i], "Route[" + std::to_string(i) + "]");
        // Route values are rounded cell centres, not indexes: row 19 has its centre at 19.5, which
        // rounds to 20, so values past the last index must be accepted.
        const int row = c.Int("row", -1, kLadoMaximo + 1);
        const int column = c.Int("column", -1, kLadoMaximo + 1);
        if (!c.ok()) fields.Fail(c.error());
        level.AddToRoute(row, column);
    }
    level.escena = fields.Text("escena", false);
    return {std::move(level), fields.error()};
}

std::vector<int> Aberturas(int tipo) {
    switch (tipo) {
        case Fuente:
        case Final:
        case Tapon:
            return {0};
        case Recto:
            return {0, 2};
        case Codo:
            return {0, 1};
        case Te:
            return {0, 1, 2};
        case Cruz:
            return {0, 1, 2, 3};
        default:
            // An empty cell has no openings, so water can neither leave nor enter it.
            return {};
    }
}

std::vector<int> Celda::Abiertas() const {
    std::vector<int> out;
    // A bend, open at 0 and 1, with rotation 3 gives 3 and 0: down and right.
    for (int d : Aberturas(PipeType)) out.push_back((d + rotation) % 4);
    return out;
}

Tuberias::Tuberias(const LevelData& level, std::mt19937& random, bool usarRotacionGuardada) : level_(level) {
    std::uniform_int_distribution<int> giro(0, 3);
    for (int r = 0; r < level_.Row; ++r)
        for (int c = 0; c < level_.Column; ++c) {
            const int code = level_.Data[static_cast<std::size_t>(c + r * level_.Column)];
            Celda celda;
            celda.row = r;
            celda.column = c;
            celda.PipeType = code % 10;
            const bool guardada = usarRotacionGuardada || celda.PipeType == Fuente || celda.PipeType == Final;
            // Code 31 is type 1 with rotation 3. Cells that keep their rotation draw nothing from
            // the generator; the others draw in row order.
            celda.rotation = guardada ? (code / 10) % 4 : giro(random);
            // Empty cells count as filled so that hint and solve pass over them; the flood leaves
            // this mark alone.
            celda.IsFilled = celda.PipeType == Vacio || celda.PipeType == Fuente;
            celdas_.push_back(celda);
        }
}

double Tuberias::OrthographicSize() const {
    return std::max(level_.Row, level_.Column) + 2.0;
}

bool Tuberias::Tap(double x, double y) {
    // Floor, not a plain cast: -0.3 would be cut to 0 and hit the first row, while floor gives -1,
    // which is refused.
    const int row = static_cast<int>(std::floor(y));
    const int column = static_cast<int>(std::floor(x));
    if (row < 0 || row >= level_.Row || column < 0 || column >= level_.Column) return false;
    Celda& celda = At(row, column);
    // A fixed piece or an empty cell stays as it is, yet the press still returns true because it
    // lies inside the grid.
    if (celda.Girable()) celda.rotation = (celda.rotation + 1) % 4;
    return true;
}

const Celda* Tuberias::Vecino(const Celda& celda, int direccion) const {
    static constexpr int dx[] = {1, 0, -1, 0};
    static constexpr int dy[] = {0, 1, 0, -1};
    const int r = celda.row + dy[direccion], c = celda.column + dx[direccion];
    if (r < 0 || r >= level_.Row || c < 0 || c >= level_.Column) return nullptr;
    return &celdas_[static_cast<std::size_t>(c + r * level_.Column)];
}

// Tests only the neighbour's side, so the caller must pass one of the cell's own openings. Water
// leaving to the right (0) needs the neighbour open to the left (2).
bool Tuberias::Conectadas(const Celda& a, int direccion) const {
    const Celda* b = Vecino(a, direccion);
    if (!b) return false;
    const auto abiertas = b->Abiertas();
    return std::find(abiertas.begin(), abiertas.end(), (direccion + 2) % 4) != abiertas.end();
}

void Tuberias::ActualizarFlujo() {
    for (Celda& c : celdas_)
        if (c.PipeType >= Fuente) c.IsFilled = false;
    std::vector<bool> visto(celdas_.size(), false);
    std::deque<std::size_t> cola;
    for (std::size_t i = 0; i < celdas_.size(); ++i)
        if (celdas_[i].PipeType == Fuente) cola.push_back(i);
    while (!cola.empty()) {
        const std::size_t i = cola.front();
        cola.pop_front();
        visto[i] = true;
        for (int d : celdas_[i].Abiertas()) {
            if (!Conectadas(celdas_[i], d)) continue;
            const Celda* b = Vecino(celdas_[i], d);
            const auto j = static_cast<std::size_t>(b->column + b->row * level_.Column);
            if (!visto[j]) {
                // Marked when queued, not when taken out, so a closed loop of pipes cannot keep
                // the search running.
                visto[j] = true;
                cola.push_back(j);
            }
        }
    }
    for (std::size_t i = 0; i < celdas_.size(); ++i)
        if (visto[i]) celdas_[i].IsFilled = true;
}

bool Tuberias::Ganado() const {
    for (const Celda& c : celdas_)
        if (c.PipeType == Final) return c.IsFilled;
    return false;
}

std::vector<int> Tuberias::CeldasEn(PipeCoordinate coordinate) const {
    // Rounding to nearest takes halves to the even neighbour (the default rounding mode).
    std::vector<int> out;
    for (std::size_t i = 0; i < celdas_.size(); ++i) {
        const auto& c = celdas_[i];
        // Row 0 (0.5) rounds to 0, rows 1 and 2 (1.5 and 2.5) both to 2, and row 3 (3.5) to 4. So
        // one coordinate can match up to four cells, and an odd one matches none.
        if (std::nearbyint(c.row + 0.5) == coordinate.row && std::nearbyint(c.column + 0.5) == coordinate.column)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

bool Tuberias::EnRuta(const Celda& celda) const {
    for (const auto& c : level_.Route)
        if (std::nearbyint(celda.row + 0.5) == c.row && std::nearbyint(celda.column + 0.5) == c.column) return true;
    return false;
}

bool Tuberias::Pista() {
    // Follows the route in stored order and paints one dry cell per call; the piece itself is not
    // turned.
    for (const auto& coordinate : level_.Route)
        for (int i : CeldasEn(coordinate)) {
            Celda& celda = celdas_[static_cast<std::size_t>(i)];
            if (!celda.IsFilled) {
                celda.IsFilled = true;
                return true;
            }
        }
    return false;
}

void Tuberias::Resolver() {
    // Rotations stay as they are, so Ganado has to be asked before the next flood clears this
    // paint.
    for (Celda& c : celdas_)
        if (!c.IsFilled && EnRuta(c)) c.IsFilled = true;
}

boards::LevelCheck ComprobarLevelData(const LevelData& level) {
    boards::LevelCheck check;
    // The constructor needs a generator, but with the stored rotations kept it draws nothing from
    // it.
    std::mt19937 unused(0);
    Tuberias board(level, unused, true);
    int fuentes = 0, finales = 0;
    for (const Celda& c : board.celdas()) {
        fuentes += c.PipeType == Fuente;
        finales += c.PipeType == Final;
    }
    if (fuentes == 0) check.errors.push_back("no source (type 1) on the board");
    if (finales != 1) check.errors.push_back("needs exactly one end piece (type 2), has " + std::to_string(finales));
    if (!check.ok()) return check;

    board.ActualizarFlujo();
    if (!board.Ganado()) {
        check.errors.push_back(
            "the stored rotations do not carry water from a source to the end piece: the solution route is broken");
        return check;
    }
    bool finalEnRuta = false;
    for (std::size_t k = 0; k < level.Route.size(); ++k) {
        const auto& coordinate = level.Route[k];
        const auto cells = board.CeldasEn(coordinate);
        const std::string donde = "route step " + std::to_string(k) + " (row " + std::to_string(coordinate.row) +
                                  ", column " + std::to_string(coordinate.column) + ")";
        if (cells.empty()) {
            check.errors.push_back(donde +
                                   " lies on no cell; cell centres round halves to even, so write round(row + 0.5)");
            continue;
        }
        bool mojada = false;
        for (int i : cells) {
            const Celda& c = board.celdas()[static_cast<std::size_t>(i)];
            // Empty cells are marked filled from the start, so they must be left out here. One wet
            // cell among those sharing the coordinate is enough.
            mojada = mojada || (c.IsFilled && c.PipeType != Vacio);
            finalEnRuta = finalEnRuta || c.PipeType == Final;
        }
        if (!mojada) check.errors.push_back(donde + " is off the water's path in the stored solution");
    }
    // Resolver paints route cells only, so an end piece elsewhere would depend on the player's own
    // flow.
    if (!finalEnRuta) check.errors.push_back("the end piece is not on the route, so solve would not win");
    if (check.ok())
        check.notes.push_back("water reaches the end piece along " + std::to_string(level.Route.size()) +
                              " route steps");
    return check;
}

}  // namespace omb::pipes
