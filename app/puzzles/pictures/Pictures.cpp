/*
 * Reads, checks and plays two kinds of picture level. A reader turns JSON into a level plus an
 * error, a checker reports levels that parse but make no sense to play, and a game class is built
 * from the level. BuscarPiezas sends taps, hints and solving through Encontrar, so a spot is
 * scored and marked in one place. CuadroPiezas compares each tile's current place with its own to
 * decide whether the picture is solved.
 */
#include "app/puzzles/pictures/Pictures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace omb::pictures {

boards::LevelRead<NivelBuscar> LeerNivelBuscar(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    NivelBuscar level;
    level.imagen = fields.Text("imagen");
    level.finalscore = fields.Int("finalscore", 1, 50);
    level.escena = fields.Text("escena", false);
    const auto& spots = fields.List("spots");
    for (std::size_t i = 0; i < spots.size() && fields.ok(); ++i) {
        const std::string place = "spots[" + std::to_string(i) + "]";
        const auto& s = spots[i];
        auto number = [&](const char* k) {
            if (!s.is_object() || !s.contains(k) || !s[k].is_number()) {
                fields.Fail(place + "." + k + " is not a number");
                return 0.0;
            }
            const double v = s[k].get<double>();
            // Written as a negation so that NaN, which fails both comparisons, is rejected too.
            if (!(v >= 0.0 && v <= 1.0)) fields.Fail(place + "." + k + " is outside 0 to 1 (fractions of the picture)");
            return v;
        };
        Rect r{number("x"), number("y"), number("w"), number("h")};
        // The 1e-9 slack lets a spot touch the far edge even when x + w rounds slightly above 1.
        if (fields.ok() && (r.x + r.w > 1.0 + 1e-9 || r.y + r.h > 1.0 + 1e-9))
            fields.Fail(place + " reaches outside the picture");
        level.spots.push_back(r);
    }
    return {std::move(level), fields.error()};
}

boards::LevelCheck ComprobarNivelBuscar(const NivelBuscar& level) {
    boards::LevelCheck check;
    // Taps score each spot once at most: a target of 5 over 4 spots is an error, 4 over 4 passes.
    if (static_cast<int>(level.spots.size()) < level.finalscore)
        check.errors.push_back("finalscore " + std::to_string(level.finalscore) + " needs more spots than the " +
                               std::to_string(level.spots.size()) + " there are: the target can never be reached");
    for (std::size_t i = 0; i < level.spots.size(); ++i)
        if (level.spots[i].w <= 0 || level.spots[i].h <= 0)
            check.errors.push_back("spot " + std::to_string(i) + " has no area: it can never be tapped");
    return check;
}

BuscarPiezas::BuscarPiezas(const NivelBuscar& level) : finalscore_(level.finalscore) {
    for (const Rect& r : level.spots) spots_.push_back({r});
}

// Does not look at isPointGained, so callers that must not score a spot twice filter first.
// OrderInGroup_ starts at 2: the first spot found gets order 2, the next 3.
void BuscarPiezas::Encontrar(Spot& spot) {
    ++sonidos_;
    ++score_;
    spot.isPointGained = true;
    spot.shown = true;
    spot.order = OrderInGroup_++;
}

// The first match in level order ends the search, so one tap scores one spot at most; where two
// overlap, a second tap on the same point finds the other.
bool BuscarPiezas::Tocar(double x, double y) {
    for (Spot& s : spots_)
        if (!s.isPointGained && s.rect.Contiene(x, y)) {
            Encontrar(s);
            return true;
        }
    return false;
}

bool BuscarPiezas::Pista(std::mt19937& random) {
    std::vector<Spot*> left;
    for (Spot& s : spots_)
        if (!s.isPointGained) left.push_back(&s);
    // Returning here also keeps left.size() - 1 from wrapping around to a huge unsigned value.
    if (left.empty()) return false;
    std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
    Encontrar(*left[pick(random)]);
    return true;
}

// Spots already found count again and get a new order: with 2 of 5 found, the score goes from 2 to
// 7.
void BuscarPiezas::Resolver() {
    for (Spot& s : spots_) Encontrar(s);
    hintUsed_ = true;
}

boards::LevelRead<NivelPiezas> LeerNivelPiezas(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    NivelPiezas level;
    level.imagen = fields.Text("imagen");
    level.filas = fields.Int("filas", 1, 8);
    level.columnas = fields.Int("columnas", 1, 8);
    level.inicio = fields.Ints("inicio", 0, 63);
    if (fields.ok() && static_cast<int>(level.inicio.size()) != level.filas * level.columnas)
        fields.Fail("inicio gives " + std::to_string(level.inicio.size()) + " places for " +
                    std::to_string(level.filas * level.columnas) + " tiles");
    // The range given to Ints covers the largest grid, 8 x 8; this loop narrows it to the real
    // one, so a 2 x 3 grid accepts places 0 to 5.
    for (std::size_t i = 0; i < level.inicio.size() && fields.ok(); ++i)
        if (level.inicio[i] >= level.filas * level.columnas)
            fields.Fail("inicio[" + std::to_string(i) + "] is place " + std::to_string(level.inicio[i]) + " of a " +
                        std::to_string(level.filas) + " x " + std::to_string(level.columnas) + " grid");
    return {std::move(level), fields.error()};
}

boards::LevelCheck ComprobarNivelPiezas(const NivelPiezas& level) {
    boards::LevelCheck check;
    // An empty inicio counts as solved, matching CuadroPiezas, which then puts each tile at its
    // own place.
    bool solved = true;
    for (std::size_t i = 0; i < level.inicio.size(); ++i) solved = solved && level.inicio[i] == static_cast<int>(i);
    if (solved) check.errors.push_back("every tile starts at its own place: the picture is solved before any tap");
    return check;
}

std::vector<QImage> Cortar(const QImage& picture, int rows, int columns) {
    std::vector<QImage> tiles;
    if (picture.isNull() || rows <= 0 || columns <= 0) return tiles;
    // Integer division drops leftover pixels at the right and bottom: 101 pixels over 2 columns
    // give two tiles of 50.
    const int w = picture.width() / columns, h = picture.height() / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) tiles.push_back(picture.copy(c * w, r * h, w, h));
    return tiles;
}

CuadroPiezas::CuadroPiezas(const NivelPiezas& level) : filas_(level.filas), columnas_(level.columnas) {
    for (int i = 0; i < filas_; ++i)
        for (int j = 0; j < columnas_; ++j) {
            Pieza p;
            p.correctIndex = j + i * columnas_;
            p.currentIndex =
                level.inicio.empty() ? p.correctIndex : level.inicio[static_cast<std::size_t>(p.correctIndex)];
            // x counts rows and z columns: in a 2 x 3 grid, place 5 is row 1, column 2, so x = 1
            // and z = 2.
            p.x = p.targetX = kPieceSpacing * (p.currentIndex / columnas_);
            p.z = p.targetZ = kPieceSpacing * (p.currentIndex % columnas_);
            pieces_.push_back(p);
        }
}

bool CuadroPiezas::Tocar(int i) {
    if (i < 0 || i >= static_cast<int>(pieces_.size())) return false;  // a tap on no tile
    Pieza& p = pieces_[static_cast<std::size_t>(i)];
    // Wraps from the last place to the first, 3 to 0 on a 2 x 2 grid. No other tile moves, so two
    // may share a place.
    p.currentIndex = (p.currentIndex + 1) % (filas_ * columnas_);
    p.x = kPieceSpacing * (p.currentIndex / columnas_);
    p.z = kPieceSpacing * (p.currentIndex % columnas_);
    // The tap decides where the tile rests: its target follows.
    p.targetX = p.x;
    p.targetZ = p.z;
    return Resuelto();
}

void CuadroPiezas::Avanzar(double dt) {
    for (Pieza& p : pieces_) {
        const double dx = p.targetX - p.x, dz = p.targetZ - p.z, d = std::hypot(dx, dz);
        const double step = kMoveSpeed * dt;
        // Snapping prevents overshoot and also takes tiles at rest, where d is 0 and the division
        // below would fail.
        if (d <= step) {
            p.x = p.targetX;
            p.z = p.targetZ;
        } else {
            p.x += dx / d * step;
            p.z += dz / d * step;
        }
    }
}

bool CuadroPiezas::Resuelto() const {
    return std::all_of(pieces_.begin(), pieces_.end(), [](const Pieza& p) { return p.currentIndex == p.correctIndex; });
}

}  // namespace omb::pictures
