/*
 * Reads and writes rail levels and runs the board on which rails are dragged into place and a
 * wagon follows them to the finish. Outside the editor the rails begin at their solution places,
 * and repeated calls to Deslizar move them to their end markers before they can be picked up.
 * Press, Hold and Release then carry one rail at a time, with obstacles_ recording which cells are
 * taken. Avanzar drives both the hint glides and the wagon, while startGame ends dragging for
 * good. ComprobarNivelRailes plays a level on the same board, with each rail resting in its
 * solution place.
 */
#include "app/puzzles/rails/Rails.h"

#include <algorithm>
#include <cmath>

namespace omb::rails {

namespace {

Celda LeerCelda(boards::LevelFields& fields, std::string_view field, int min, int max) {
    auto c = fields.Nested(fields.Object(field), std::string(field));
    Celda out{c.Int("x", min, max), c.Int("y", min, max)};
    // Passes the nested reader's error to the outer one, since the callers look only at their own
    // reader.
    if (!c.ok()) fields.Fail(c.error());
    return out;
}

nlohmann::json Json(Celda c) {
    return {{"x", c.x}, {"y", c.y}};
}

}  // namespace

Celda CeldaDe(Punto p, double cellSize) {
    // Floor keeps points left of or below the origin out of cell 0: with cells of 16, x = -1 lies
    // in cell -1, and the wagon's off-board test needs that.
    return {static_cast<int>(std::floor(p.x / cellSize)), static_cast<int>(std::floor(p.y / cellSize))};
}

Punto Esquina(Celda c, double cellSize) {
    return {cellSize * c.x, cellSize * c.y};
}

boards::LevelRead<NivelRailes> LeerNivelRailes(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    NivelRailes level;
    const Celda size = LeerCelda(fields, "gridSize", 1, 16);
    level.ancho = size.x;
    level.alto = size.y;
    level.cellSize = fields.Int("cellSize", 4, 128);
    const auto& obstacles = fields.List("obstaclesOutEditor");
    for (std::size_t i = 0; i < obstacles.size() && fields.ok(); ++i) {
        auto o = fields.Nested(obstacles[i], "obstaclesOutEditor[" + std::to_string(i) + "]");
        level.obstaclesOutEditor.push_back({o.Int("x", 0, 15), o.Int("y", 0, 15)});
        if (!o.ok()) fields.Fail(o.error());
    }
    // The finish and the wagon may lie one cell outside a 16-wide grid, hence -1 to 16 instead of
    // 0 to 15.
    level.finish = LeerCelda(fields, "finish", -1, 16);
    level.wagon = LeerCelda(fields, "wagon", -1, 16);
    const auto& rails = fields.List("rails");
    if (fields.ok() && (rails.empty() || rails.size() > 40)) fields.Fail("rails must list 1 to 40 rails");
    for (std::size_t i = 0; i < rails.size() && fields.ok(); ++i) {
        auto r = fields.Nested(rails[i], "rails[" + std::to_string(i) + "]");
        RailNivel rail;
        const auto& cells = r.List("celdas");
        // Must come before the test on the first cell, because front() on an empty list is
        // undefined.
        if (r.ok() && (cells.empty() || cells.size() > 4))
            r.Fail("rails[" + std::to_string(i) + "].celdas must list 1 to 4 cells");
        for (std::size_t k = 0; k < cells.size() && r.ok(); ++k) {
            auto c = r.Nested(cells[k], "celdas[" + std::to_string(k) + "]");
            rail.celdas.push_back({c.Int("x", -3, 3), c.Int("y", -3, 3)});
            if (!c.ok()) r.Fail(c.error());
        }
        // A rail's position is the corner of its first cell, and a drop snaps to that cell, so the
        // shape has to start at its own origin.
        if (r.ok() && !(rail.celdas.front() == Celda{0, 0}))
            r.Fail("rails[" + std::to_string(i) + "].celdas must start at {x: 0, y: 0}");
        rail.direccion = LeerCelda(r, "direccion", -1, 1);
        // The sum is 1 only for a single step along one axis: (0, 0) gives 0 and the diagonal (1,
        // 1) gives 2.
        if (r.ok() && std::abs(rail.direccion.x) + std::abs(rail.direccion.y) != 1)
            r.Fail("rails[" + std::to_string(i) + "].direccion must be one of the four directions");
        rail.solucion = LeerCelda(r, "solucion", 0, 15);
        rail.tope = r.Int("tope", 0, 4096);
        if (!r.ok()) fields.Fail(r.error());
        level.rails.push_back(rail);
    }
    return {std::move(level), fields.error()};
}

nlohmann::json EscribirNivelRailes(const NivelRailes& level) {
    nlohmann::json obstacles = nlohmann::json::array(), rails = nlohmann::json::array();
    for (Celda c : level.obstaclesOutEditor) obstacles.push_back(Json(c));
    for (const auto& r : level.rails) {
        nlohmann::json cells = nlohmann::json::array();
        for (Celda c : r.celdas) cells.push_back(Json(c));
        // The reader accepts whole numbers for this field, so the double is rounded on the way
        // out.
        rails.push_back({{"celdas", cells},
                         {"direccion", Json(r.direccion)},
                         {"solucion", Json(r.solucion)},
                         {"tope", static_cast<int>(std::lround(r.tope))}});
    }
    return {{"gridSize", {{"x", level.ancho}, {"y", level.alto}}},
            {"cellSize", static_cast<int>(std::lround(level.cellSize))},
            {"obstaclesOutEditor", obstacles},
            {"finish", Json(level.finish)},
            {"wagon", Json(level.wagon)},
            {"rails", rails}};
}

TableroRailes::TableroRailes(NivelRailes level, bool inEditor) : level_(std::move(level)), inEditor_(inEditor) {
    for (const auto& r : level_.rails) {
        Rail rail;
        rail.nivel = r;
        rail.posicion = rail.originalTrans = rail.prevTrans = Esquina(r.solucion, level_.cellSize);
        // In the editor the rails stay at their solution places; otherwise they wait for Deslizar.
        // Neither case enters them in obstacles_, which only an accepted drop does.
        rail.moving = !inEditor_;
        rails_.push_back(rail);
    }
    for (Celda c : level_.obstaclesOutEditor) obstacles_[c] = kObstaculo;
    // The wagon is tracked by its centre, unlike a rail: cell 2 with size 16 puts it at 40.
    wagon_ = {(level_.wagon.x + 0.5) * level_.cellSize, (level_.wagon.y + 0.5) * level_.cellSize};
}

void TableroRailes::Deslizar() {
    for (Rail& r : rails_) {
        if (!r.moving) continue;
        int right = 0;
        for (Celda c : r.nivel.celdas) right = std::max(right, c.x + 1);
        // Compares the right edge of the widest part with the marker. Two cells of 16 and a marker
        // at 100 stop the rail at x = 68, since 68 + 32 reaches 100.
        if (r.posicion.x + right * level_.cellSize >= r.nivel.tope) {  // it meets its end marker
            r.moving = false;
            r.prevTrans = r.posicion;
            continue;
        }
        // A fixed step per call, whatever time has passed, so the speed depends on how often this
        // is called.
        r.posicion.x += 1.0;
    }
}

bool TableroRailes::deslizando() const {
    return std::any_of(rails_.begin(), rails_.end(), [](const Rail& r) { return r.moving; });
}

Punto TableroRailes::Marcador(const Rail& rail, std::size_t i) const {
    const Celda c = rail.nivel.celdas[i];
    return {rail.posicion.x + (c.x + 0.5) * level_.cellSize, rail.posicion.y + (c.y + 0.5) * level_.cellSize};
}

bool TableroRailes::Press(Punto p) {
    if (enMarcha_) return false;
    for (std::size_t i = 0; i < rails_.size(); ++i) {
        const Rail& r = rails_[i];
        // Rails still sliding or gliding home cannot be picked up, as those steps write the
        // position too.
        if (r.moving || r.volviendo) continue;
        for (std::size_t k = 0; k < r.nivel.celdas.size(); ++k) {
            const Punto m = Marcador(r, k);
            if (std::abs(m.x - p.x) <= level_.cellSize / 2 && std::abs(m.y - p.y) <= level_.cellSize / 2) {
                dragged_ = static_cast<int>(i);
                rails_[i].prevPosition = r.posicion;
                // Remembers where on the rail the pointer took hold, so it does not jump: a press
                // at (40, 24) on a rail at (32, 16) keeps an offset of (8, 8).
                agarre_ = {p.x - r.posicion.x, p.y - r.posicion.y};
                return true;
            }
        }
    }
    return false;
}

void TableroRailes::Hold(Punto p) {
    if (dragged_ < 0) return;
    rails_[static_cast<std::size_t>(dragged_)].posicion = {p.x - agarre_.x, p.y - agarre_.y};
}

bool TableroRailes::Release() {
    if (dragged_ < 0) return false;
    const int i = dragged_;
    dragged_ = -1;
    Rail& r = rails_[static_cast<std::size_t>(i)];
    // Frees the rail's old cells first, so that it does not block itself when moved by less than
    // its own length. The index test leaves cells held by others alone.
    for (Celda c : r.gridIndexes)
        if (auto it = obstacles_.find(c); it != obstacles_.end() && it->second == i) obstacles_.erase(it);
    r.gridIndexes.clear();
    for (std::size_t k = 0; k < r.nivel.celdas.size(); ++k) {
        // Using cell centres picks the nearest cell: with size 16, a corner at x = 37 has its
        // centre at 45, in cell 2, and snaps back to 32.
        const Celda c = CeldaDe(Marcador(r, k), level_.cellSize);
        if (obstacles_.count(c)) {  // occupied or blocked: back where it was picked up
            r.posicion = r.prevPosition;
            return false;
        }
        r.gridIndexes.push_back(c);
    }
    // Cells are claimed only after the whole shape has passed, so a refused drop claims none.
    for (Celda c : r.gridIndexes) obstacles_[c] = i;
    r.posicion = Esquina(r.gridIndexes.front(), level_.cellSize);
    return true;
}

void TableroRailes::EmpezarVuelta(int i) {
    Rail& r = rails_[static_cast<std::size_t>(i)];
    r.volviendo = true;
    r.t = 0.0;
}

void TableroRailes::hint() {
    if (currentIndex_ >= static_cast<int>(rails_.size())) return;  // every rail is back already
    // Only starts the glide and moves on to the next rail in solution order; Avanzar does the
    // moving.
    EmpezarVuelta(currentIndex_++);
}

void TableroRailes::SolvePuzzle() {
    // Starts again from the first rail, even if hints have already brought some home. Avanzar
    // calls hint for the next one as each glide ends.
    currentIndex_ = 0;
    resolviendo_ = true;
    hint();
}

void TableroRailes::Avanzar(double dt) {
    for (Rail& r : rails_) {
        if (!r.volviendo) continue;
        r.t += dt;
        // The fraction applies to the distance still left, not to the whole way. With steps of
        // 0.05 s it is 0.2, 0.4, 0.6, 0.8 and 1, leaving 80%, 48%, about 19%, about 4% and then
        // nothing.
        const double f = std::clamp(r.t / kSegundosPista, 0.0, 1.0);
        r.posicion = {r.posicion.x + (r.originalTrans.x - r.posicion.x) * f,
                      r.posicion.y + (r.originalTrans.y - r.posicion.y) * f};
        if (f < 1.0) continue;
        r.volviendo = false;
        r.moving = false;
        if (resolviendo_) {
            if (currentIndex_ < static_cast<int>(rails_.size()))
                hint();
            else
                resolviendo_ = false;
        }
    }
    // Glides are handled above this line, so hints work while the wagon stands still.
    if (!running_) return;
    wagon_.x += direccion_.x * kVelocidadVagon * dt;
    wagon_.y += direccion_.y * kVelocidadVagon * dt;
    // Runs before the finish test because it can shift the wagon onto the middle of the track, and
    // the cell is taken from the shifted position.
    TocarDirecciones();
    // One cell beyond each edge still counts as on the board, so a finish placed just outside the
    // grid can be reached.
    const Celda at = CeldaDe(wagon_, level_.cellSize);
    if (at == level_.finish) {
        running_ = false;
        // startGame refuses an inactive wagon, so a won board cannot be started again.
        wagonActivo_ = false;
        ganado_ = true;
        return;
    }
    // Off the board there is nothing left to meet: the wagon stops.
    if (at.x < -1 || at.y < -1 || at.x > level_.ancho || at.y > level_.alto) running_ = false;
}

void TableroRailes::TocarDirecciones() {
    for (std::size_t i = 0; i < rails_.size(); ++i) {
        const Rail& r = rails_[i];
        // Only the rail's first cell steers the wagon; its other cells have no effect here.
        const Punto c{r.posicion.x + 0.5 * level_.cellSize, r.posicion.y + 0.5 * level_.cellSize};
        // The wagon stays near the same centre for several frames, so the rail that last steered
        // it is skipped until another one takes over.
        if (static_cast<int>(i) == ultimoRail_) continue;
        if (std::abs(c.x - wagon_.x) < level_.cellSize / 4 && std::abs(c.y - wagon_.y) < level_.cellSize / 4) {
            // The correction below keeps the coordinate along this direction and resets the other.
            // Heading right at (37, 25) past a centre at (40, 24), the wagon goes to (37, 24).
            direccion_ = r.nivel.direccion;
            running_ = true;
            ultimoRail_ = static_cast<int>(i);
            // Keep to the middle of the track.
            wagon_ = {c.x + (wagon_.x - c.x) * std::abs(direccion_.x), c.y + (wagon_.y - c.y) * std::abs(direccion_.y)};
        }
    }
}

void TableroRailes::startGame() {
    if (enMarcha_ || !wagonActivo_) return;
    // Nothing sets this back to false, so a board allows one run, and rails can no longer be
    // picked up after it.
    enMarcha_ = true;
    dragged_ = -1;
    // This call is what sets running_: the wagon must stand within a quarter cell of the centre of
    // some rail's first cell, or it does not move.
    TocarDirecciones();
}

void TableroRailes::EditarObstaculo(Celda c) {
    auto& list = level_.obstaclesOutEditor;
    // The level's list and obstacles_ must change together, as one is saved and the other blocks
    // drops. A cell held by a rail is in the map but not in the list, so it is left alone.
    if (auto it = std::find(list.begin(), list.end(), c); it != list.end()) {
        list.erase(it);
        obstacles_.erase(c);
    } else if (!obstacles_.count(c)) {
        list.push_back(c);
        obstacles_[c] = kObstaculo;
    }
}

void TableroRailes::EditarMeta(Celda c) {
    level_.finish = c;
}

void TableroRailes::EditarVagon(Celda c) {
    level_.wagon = c;
    // The world position is derived from the cell and has to follow it.
    wagon_ = {(c.x + 0.5) * level_.cellSize, (c.y + 0.5) * level_.cellSize};
}

void TableroRailes::EditarRail(Celda c, Celda direccion) {
    for (std::size_t i = 0; i < rails_.size(); ++i)
        if (rails_[i].nivel.solucion == c) {
            // Placing the same direction again removes the rail, while another direction turns it.
            // A rail is found by its first cell only.
            if (rails_[i].nivel.direccion == direccion) {
                rails_.erase(rails_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                rails_[i].nivel.direccion = direccion;
            }
            return;
        }
    Rail rail;
    // The end marker lies two cells past the right edge: a grid 10 wide with cells of 16 gives
    // 192, where the grid ends at 160.
    rail.nivel = {{{0, 0}}, direccion, c, (level_.ancho + 2) * level_.cellSize};
    rail.posicion = rail.originalTrans = rail.prevTrans = Esquina(c, level_.cellSize);
    rail.moving = false;
    // Added at the end, so the order of placing becomes the order hints follow and the level
    // saves.
    rails_.push_back(rail);
}

NivelRailes TableroRailes::NivelEditado() const {
    NivelRailes out = level_;
    // Rail edits touch only rails_, so the list copied from level_ is out of date and is rebuilt.
    out.rails.clear();
    for (const Rail& r : rails_) out.rails.push_back(r.nivel);
    return out;
}

boards::LevelCheck ComprobarNivelRailes(const NivelRailes& level) {
    boards::LevelCheck check;
    std::map<Celda, int> taken;
    for (Celda c : level.obstaclesOutEditor) taken[c] = TableroRailes::kObstaculo;
    for (std::size_t i = 0; i < level.rails.size(); ++i)
        for (Celda rel : level.rails[i].celdas) {
            const Celda c{level.rails[i].solucion.x + rel.x, level.rails[i].solucion.y + rel.y};
            const std::string where = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
            if (auto it = taken.find(c); it != taken.end())
                check.errors.push_back("rail " + std::to_string(i) + "'s solution place " + where + " is taken by " +
                                       (it->second == TableroRailes::kObstaculo
                                            ? std::string("an obstacle")
                                            : "rail " + std::to_string(it->second)));
            else if (c.x < 0 || c.y < 0 || c.x >= level.ancho || c.y >= level.alto)
                check.errors.push_back("rail " + std::to_string(i) + "'s solution place " + where + " is off the grid");
            // Written even after a clash, so a third rail on the same cell is reported against the
            // latest one.
            taken[c] = static_cast<int>(i);
        }
    if (!check.ok()) return check;
    // Editor mode keeps the rails at rest in their solution places, so no start slide is needed
    // before the run.
    TableroRailes board(level, true);
    board.startGame();
    if (!board.running()) {
        check.errors.push_back("the wagon does not stand on a rail's direction, so it never starts");
        return check;
    }
    // At most 3600 steps of 1/30 s, or 120 s of play, since rails can send the wagon round in a
    // circle for ever. Each step covers 0.5 units, so with cells of 16 it cannot jump over the
    // 8-unit window around a rail's centre.
    for (int frame = 0; frame < 30 * 120 && board.running(); ++frame) board.Avanzar(1.0 / 30);
    if (!board.ganado())
        check.errors.push_back("with every rail in its solution place the wagon never reaches the finish");
    return check;
}

}  // namespace omb::rails
