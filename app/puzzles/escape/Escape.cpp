/*
 * Reads a sliding-block level, plays it and proves it can be won. LeerEscape fills the record from
 * JSON within fixed ranges; Tablero copies it into blocks and runs the drag as Press, then Hold
 * for each pointer movement, then Release, which snaps the block to its cell and tests for a win.
 * ComprobarEscape checks the layout first and only then calls Resolver, which relies on blocks
 * that lie on the board without overlapping. In all of them the win block has index 0 and the
 * other pieces follow in level order.
 */
#include "app/puzzles/escape/Escape.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace omb::escape {

namespace {

// Only the first cell is range-checked here. Whether the whole block fits depends on the board's
// size, which ComprobarEscape tests later. An error in the nested Start is handed up to the
// piece's own fields, and LeerEscape hands it up once more.
Piece LeerPiece(boards::LevelFields& fields) {
    Piece piece;
    piece.ID = fields.Int("ID", INT32_MIN, INT32_MAX);
    piece.IsVertical = fields.Bool("IsVertical");
    piece.Size = fields.Int("Size", 1, kLadoMaximo);
    auto start = fields.Nested(fields.Object("Start"), "Start");
    piece.Start.X = start.Int("X", 0, kLadoMaximo - 1);
    piece.Start.Y = start.Int("Y", 0, kLadoMaximo - 1);
    if (!start.ok()) fields.Fail(start.error());
    return piece;
}

// Swaps the axes: row 2, column 3 has its centre at x 3.5, y 2.5.
Punto Centro(GridPos g) {
    return {g.Y + 0.5, g.X + 0.5};
}

std::string Describir(const Piece& piece) {
    return "block " + std::to_string(piece.ID);
}

}  // namespace

boards::LevelRead<Escape> LeerEscape(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    Escape level;
    level.Rows = fields.Int("Rows", 1, kLadoMaximo);
    level.Columns = fields.Int("Columns", 1, kLadoMaximo);
    {
        auto win = fields.Nested(fields.Object("WinPiece"), "WinPiece");
        level.WinPiece = LeerPiece(win);
        if (!win.ok()) fields.Fail(win.error());
    }
    const auto& list = fields.List("pieces");
    for (std::size_t i = 0; i < list.size() && fields.ok(); ++i) {
        auto piece = fields.Nested(list[i], "pieces[" + std::to_string(i) + "]");
        level.pieces.push_back(LeerPiece(piece));
        if (!piece.ok()) fields.Fail(piece.error());
    }
    level.escena = fields.Text("escena", false);
    return {std::move(level), fields.error()};
}

Tablero::Tablero(const Escape& level) : level_(level) {
    auto bloque = [](const Piece& piece) {
        Bloque b;
        b.id = piece.ID;
        b.IsVertical = piece.IsVertical;
        b.size = piece.Size;
        b.currentGridPosition = piece.Start;
        b.CurrentPosition = Centro(piece.Start);
        b.posicionObjeto = b.CurrentPosition;
        return b;
    };
    bloques_.push_back(bloque(level_.WinPiece));
    for (const Piece& piece : level_.pieces) bloques_.push_back(bloque(piece));
}

// The longer side decides, so a board of 6 rows and 4 columns gives 6 * 1.2 + 2 = 9.2.
double Tablero::OrthographicSize() const {
    return std::max(level_.Rows, level_.Columns) * 1.2 + 2.0;
}

Punto Tablero::CentroCamara() const {
    return {level_.Columns / 2.0, level_.Rows / 2.0};
}

std::vector<GridPos> Tablero::Celdas(const Bloque& bloque, GridPos at) {
    std::vector<GridPos> cells;
    for (int i = 0; i < bloque.size; ++i)
        cells.push_back(bloque.IsVertical ? GridPos{at.X + i, at.Y} : GridPos{at.X, at.Y + i});
    return cells;
}

// posicionObjeto is the centre of the first cell, not of the block, so the box starts half a unit
// before it. A horizontal block of size 2 at (0.5, 0.5) covers x 0 to 2 and y 0 to 1. Edges count
// as inside, so on a shared edge Press takes the block with the lower index.
bool Tablero::Contiene(const Bloque& b, Punto p) const {
    const double largo = b.size;
    const double x0 = b.posicionObjeto.x - 0.5, y0 = b.posicionObjeto.y - 0.5;
    const double x1 = x0 + (b.IsVertical ? 1.0 : largo), y1 = y0 + (b.IsVertical ? largo : 1.0);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

bool Tablero::Press(Punto p) {
    for (std::size_t i = 0; i < bloques_.size(); ++i) {
        if (bloques_[i].quitado || !Contiene(bloques_[i], p)) continue;
        currentPieza_ = static_cast<int>(i);
        currentPosition_ = previousPosirion_ = p;
        piezaCollision_.assign(static_cast<std::size_t>(level_.Rows),
                               std::vector<bool>(static_cast<std::size_t>(level_.Columns), false));
        auto marcar = [this](const Bloque& b, bool taken) {
            for (GridPos c : Celdas(b, b.currentGridPosition))
                if (c.X >= 0 && c.X < level_.Rows && c.Y >= 0 && c.Y < level_.Columns)
                    piezaCollision_[static_cast<std::size_t>(c.X)][static_cast<std::size_t>(c.Y)] = taken;
        };
        for (const Bloque& b : bloques_)
            if (!b.quitado) marcar(b, true);
        // The held block is taken out of the grid, or Permitido would see its own cells as taken
        // and refuse a step that overlaps where it stands.
        marcar(bloques_[i], false);
        offsets_.clear();
        return true;
    }
    return false;
}

// Reads the grid that Press filled, so it has a meaning only while a block is held.
bool Tablero::Permitido(const Bloque& bloque, GridPos at) const {
    for (GridPos c : Celdas(bloque, at)) {
        if (c.X < 0 || c.X >= level_.Rows || c.Y < 0 || c.Y >= level_.Columns) return false;
        if (piezaCollision_[static_cast<std::size_t>(c.X)][static_cast<std::size_t>(c.Y)]) return false;
    }
    return true;
}

void Tablero::Hold(Punto p) {
    if (currentPieza_ < 0) return;
    Bloque& b = bloques_[static_cast<std::size_t>(currentPieza_)];
    currentPosition_ = p;
    // previousPosirion_ moves on only when a step is accepted. After a refusal the next offset is
    // therefore measured from the last accepted point, not from the previous call.
    offsets_.push_back({p.x - previousPosirion_.x, p.y - previousPosirion_.y});

    Punto suma;
    // The direction comes from the last 20 offsets, which smooths out small jitters: with 25
    // stored, the sum starts at index 5.
    const std::size_t desde = offsets_.size() > kMarcosDireccion ? offsets_.size() - kMarcosDireccion : 0;
    for (std::size_t i = desde; i < offsets_.size(); ++i) {
        suma.x += offsets_[i].x;
        suma.y += offsets_[i].y;
    }
    const double v = b.IsVertical ? suma.y : suma.x;
    // A sum of 0.2 or less counts as backwards, so an almost still pointer never tests the cell
    // ahead.
    const bool atras = std::abs(v) <= kUmbralDireccion || v < 0;
    const double h = atras ? -0.5 : 0.5;

    // Half a cell is added towards the movement to find the first cell the block would occupy.
    // With its centre at 2.5, forwards gives floor(3.0) = 3, so the next cell must be free at
    // once; backwards gives floor(2.0) = 2, its own cell, and cell 1 is tested only once the
    // centre falls below 2.5.
    const GridPos candidato = b.IsVertical ? GridPos{static_cast<std::int32_t>(std::floor(b.CurrentPosition.y + h)),
                                                     static_cast<std::int32_t>(std::floor(b.CurrentPosition.x))}
                                           : GridPos{static_cast<std::int32_t>(std::floor(b.CurrentPosition.y)),
                                                     static_cast<std::int32_t>(std::floor(b.CurrentPosition.x + h))};
    if (!Permitido(b, candidato)) return;  // the pointer's movement keeps adding up
    // The grid position takes the candidate cell at once, ahead of the drawn position, and it is
    // this cell that Release snaps to.
    b.currentGridPosition = candidato;
    if (b.IsVertical)
        b.CurrentPosition.y += p.y - previousPosirion_.y;
    else
        b.CurrentPosition.x += p.x - previousPosirion_.x;
    b.posicionObjeto = b.CurrentPosition;
    previousPosirion_ = p;
}

bool Tablero::Release() {
    if (currentPieza_ < 0) return false;
    Bloque& b = bloques_[static_cast<std::size_t>(currentPieza_)];
    b.posicionObjeto = Centro(b.currentGridPosition);
    currentPieza_ = -1;
    currentPosition_ = previousPosirion_ = {};
    return Ganado();
}

// Compares the column just past the block's end with the board's width: with 6 columns and size 2
// the win comes at column 4.
bool Tablero::Ganado() const {
    const Bloque& win = bloques_.front();
    return win.currentGridPosition.Y + win.size >= level_.Columns;
}

int Tablero::QuitarUno(std::mt19937& random) {
    std::vector<int> quedan;
    // Starts at 1 so the win block can't be picked. The empty test below must come before the
    // distribution, whose upper bound would wrap around at size 0.
    for (std::size_t i = 1; i < bloques_.size(); ++i)
        if (!bloques_[i].quitado) quedan.push_back(static_cast<int>(i));
    if (quedan.empty()) return -1;
    std::uniform_int_distribution<std::size_t> pick(0, quedan.size() - 1);
    const int elegido = quedan[pick(random)];
    bloques_[static_cast<std::size_t>(elegido)].quitado = true;
    // Lets go of a removed block, so that later Hold calls don't go on dragging it.
    if (elegido == currentPieza_) currentPieza_ = -1;
    return elegido;
}

bool Tablero::QuitarTodosYAvanzar() {
    for (std::size_t i = 1; i < bloques_.size(); ++i) bloques_[i].quitado = true;
    // Index 0 is left held, since the win block stays on the board.
    if (currentPieza_ > 0) currentPieza_ = -1;
    Bloque& win = bloques_.front();
    const GridPos destino{win.currentGridPosition.X, win.currentGridPosition.Y + 1};
    const bool dentro = destino.X >= 0 && destino.X < level_.Rows && destino.Y >= 0 && destino.Y < level_.Columns;
    if (!dentro) return false;
    win.currentGridPosition = destino;
    win.posicionObjeto = {destino.Y + 1.5, destino.X + 0.5};
    return true;
}

// Each position is a string with one char per block, which the ranges in LeerEscape keep small
// enough to fit. The queue is first in, first out and a win is tested as soon as a position is
// made, so the first win found uses the fewest moves. An empty queue means every reachable
// position was tried, leaving both flags false.
Solucion Resolver(const Escape& level, std::size_t maxPosiciones) {
    std::vector<Piece> todos{level.WinPiece};
    todos.insert(todos.end(), level.pieces.begin(), level.pieces.end());
    const int rows = level.Rows, cols = level.Columns;
    // A position: each block's coordinate along its axis (the other one never changes).
    auto eje = [](const Piece& p, GridPos g) { return static_cast<char>(p.IsVertical ? g.X : g.Y); };
    std::string inicio;
    for (const Piece& p : todos) inicio.push_back(eje(p, p.Start));
    auto ganado = [&](const std::string& s) { return s[0] + todos[0].Size >= cols && !todos[0].IsVertical; };

    Solucion solucion;
    if (ganado(inicio)) {
        solucion.resuelve = true;
        return solucion;
    }
    std::unordered_set<std::string> vistos{inicio};
    std::deque<std::pair<std::string, int>> cola{{inicio, 0}};
    std::vector<int> ocupado(static_cast<std::size_t>(rows * cols));
    while (!cola.empty()) {
        auto [estado, pasos] = std::move(cola.front());
        cola.pop_front();
        std::fill(ocupado.begin(), ocupado.end(), -1);
        for (std::size_t i = 0; i < todos.size(); ++i) {
            const Piece& p = todos[i];
            for (int k = 0; k < p.Size; ++k) {
                const int x = p.IsVertical ? estado[i] + k : p.Start.X;
                const int y = p.IsVertical ? p.Start.Y : estado[i] + k;
                // No bounds test here: a block reaching outside the board would write to a wrong
                // cell or past the end.
                ocupado[static_cast<std::size_t>(x * cols + y)] = static_cast<int>(i);
            }
        }
        auto libre = [&](int x, int y) {
            return x >= 0 && x < rows && y >= 0 && y < cols && ocupado[static_cast<std::size_t>(x * cols + y)] < 0;
        };
        for (std::size_t i = 0; i < todos.size(); ++i) {
            const Piece& p = todos[i];
            for (int paso : {-1, 1}) {
                for (int d = 1;; ++d) {
                    // One cell is enough, as shorter slides have already shown the cells before it
                    // to be free. A block of size 2 at 3 tests cell 5 for one step forwards and
                    // cell 2 for one step back.
                    const int a = estado[i] + (paso < 0 ? -d : p.Size - 1 + d);  // the newly covered cell
                    const bool ok = p.IsVertical ? libre(a, p.Start.Y) : libre(p.Start.X, a);
                    if (!ok) break;
                    std::string siguiente = estado;
                    siguiente[i] = static_cast<char>(estado[i] + paso * d);
                    // A known position is skipped but the slide goes on, since a longer one may
                    // still reach a new position.
                    if (!vistos.insert(siguiente).second) continue;
                    if (ganado(siguiente)) {
                        solucion.resuelve = true;
                        solucion.movimientos = pasos + 1;
                        return solucion;
                    }
                    if (vistos.size() > maxPosiciones) {
                        solucion.limiteAlcanzado = true;
                        return solucion;
                    }
                    cola.emplace_back(std::move(siguiente), pasos + 1);
                }
            }
        }
    }
    return solucion;
}

boards::LevelCheck ComprobarEscape(const Escape& level) {
    boards::LevelCheck check;
    std::vector<Piece> todos{level.WinPiece};
    todos.insert(todos.end(), level.pieces.begin(), level.pieces.end());
    std::vector<int> ocupado(static_cast<std::size_t>(level.Rows * level.Columns), -1);
    for (std::size_t i = 0; i < todos.size(); ++i) {
        const Piece& p = todos[i];
        const std::string nombre = i == 0 ? std::string("the win block") : Describir(p);
        for (int k = 0; k < p.Size; ++k) {
            const int x = p.IsVertical ? p.Start.X + k : p.Start.X;
            const int y = p.IsVertical ? p.Start.Y : p.Start.Y + k;
            if (x >= level.Rows || y >= level.Columns) {
                check.errors.push_back(nombre + " reaches outside the " + std::to_string(level.Rows) + " x " +
                                       std::to_string(level.Columns) + " board at row " + std::to_string(x) +
                                       ", column " + std::to_string(y));
                // One problem per block is enough; the loop goes on to the next block, so the
                // author sees the faults of several at once.
                break;
            }
            int& celda = ocupado[static_cast<std::size_t>(x * level.Columns + y)];
            if (celda >= 0) {
                check.errors.push_back(
                    nombre + " overlaps " +
                    (celda == 0 ? std::string("the win block") : Describir(todos[static_cast<std::size_t>(celda)])) +
                    " at row " + std::to_string(x) + ", column " + std::to_string(y));
                break;
            }
            celda = static_cast<int>(i);
        }
    }
    // Resolver must not see a broken layout, and its answer would mean nothing for one.
    if (!check.ok()) return check;
    if (level.WinPiece.IsVertical) {
        check.errors.push_back("the win block is vertical, so it can never slide to the right edge");
        return check;
    }
    if (level.WinPiece.Start.Y + level.WinPiece.Size >= level.Columns) {
        check.errors.push_back("the win block already touches the right edge: the level is won before any move");
        return check;
    }
    const Solucion s = Resolver(level);
    // Tested before resuelve, which is false here too: giving up doesn't prove the level
    // impossible.
    if (s.limiteAlcanzado)
        check.errors.push_back("too many block positions to prove the level can be won; make the board smaller");
    else if (!s.resuelve)
        check.errors.push_back("cannot be won: no sequence of slides brings the win block to the right edge");
    else
        check.notes.push_back("solvable in " + std::to_string(s.movimientos) + " moves");
    return check;
}

}  // namespace omb::escape
