/*
 * Holds the rules of two separate puzzles, each with a level reader, a board and a level check. On
 * the chip board, holes and chips refer to each other by index; drags and hints both move chips by
 * rewriting those links, and Avanzar plays the hops over time. A hint keeps the board busy until
 * its wait ends, and solving chains one hint after another from there. On the leaf board, rings
 * and leaves are linked by index in the same way. The chip check plays the real solve on a board
 * of its own, while the leaf check only counts.
 */
#include "app/puzzles/chips/Chips.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace omb::chips {

namespace {
double Distancia(Punto a, Punto b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

// The match is exact, so "red" gives nullopt. EMPTY is accepted here; callers that need a real
// colour must exclude it.
std::optional<COLOR> ColorDe(const std::string& name) {
    static const std::map<std::string, COLOR> names{{"RED", COLOR::RED},
                                                    {"YELLOW", COLOR::YELLOW},
                                                    {"BLUE", COLOR::BLUE},
                                                    {"GREEN", COLOR::GREEN},
                                                    {"EMPTY", COLOR::EMPTY}};
    const auto it = names.find(name);
    return it == names.end() ? std::nullopt : std::optional<COLOR>(it->second);
}

// Reading stops at the first hole that fails. The level comes back together with the error text,
// so a caller must look at the error before using a possibly partial level.
boards::LevelRead<NivelFichas> LeerNivelFichas(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    NivelFichas level;
    const auto& list = fields.List("holes");
    if (fields.ok() && (list.size() < 2 || list.size() > 40)) fields.Fail("holes must list 2 to 40 holes");
    for (std::size_t i = 0; i < list.size() && fields.ok(); ++i) {
        const std::string place = "holes[" + std::to_string(i) + "]";
        auto hole = fields.Nested(list[i], place);
        HuecoNivel h;
        const std::string color = hole.Text("color");
        h.x = hole.Int("x", 0, static_cast<int>(kAncho));
        h.y = hole.Int("y", 0, static_cast<int>(kAlto));
        const std::string chip = hole.Text("chip", false);
        if (hole.ok()) {
            if (auto c = ColorDe(color))
                h.color = *c;
            else
                hole.Fail(place + ".color \"" + color + "\" is not RED, YELLOW, BLUE, GREEN or EMPTY");
            // The chip is optional: a missing one leaves the hole free. EMPTY is a colour for
            // holes only, so it is refused for a chip.
            if (!chip.empty()) {
                const auto c = ColorDe(chip);
                if (!c || *c == COLOR::EMPTY)
                    hole.Fail(place + ".chip \"" + chip + "\" is not RED, YELLOW, BLUE or GREEN");
                else
                    h.chip = *c;
            }
        }
        // The nested reader keeps its own error; copying it to the outer one is what ends the loop
        // and reports it.
        if (!hole.ok()) fields.Fail(hole.error());
        level.holes.push_back(h);
    }
    return {std::move(level), fields.error()};
}

// Hole and chip indexes follow the level's order. Each size is read before its push_back, so it is
// the index the new element will get, and both sides of the link agree.
TableroFichas::TableroFichas(const NivelFichas& level) {
    for (const auto& h : level.holes) {
        HuecoFicha hole;
        hole.color = h.color;
        hole.posicion = {h.x, h.y};
        if (h.chip) {
            Ficha chip;
            chip.chipColor = *h.chip;
            chip.selectedHole = static_cast<int>(holes_.size());
            chip.posicion = hole.posicion;
            hole.chip = static_cast<int>(chips_.size());
            chips_.push_back(chip);
        }
        holes_.push_back(hole);
    }
    ComprobarVictoria();
}

// EMPTY holes may hold a chip or nothing. A coloured hole whose chip is being dragged counts as
// unfilled, because Press has cleared it. With no coloured hole at all the result is true.
bool TableroFichas::Resuelto() const {
    for (const HuecoFicha& h : holes_) {
        if (h.color == COLOR::EMPTY) continue;
        if (h.chip < 0 || chips_[static_cast<std::size_t>(h.chip)].chipColor != h.color) return false;
    }
    return true;
}

// The flag is only ever set: moving a chip away after a win leaves nahIdWin_ true, while Resuelto
// follows the present state.
void TableroFichas::ComprobarVictoria() {
    if (Resuelto()) nahIdWin_ = true;
}

// Only free holes count, at a distance strictly under 3. If several are in reach, the one with the
// highest index wins, not the nearest.
int TableroFichas::TocaHueco(Punto p) const {
    int found = -1;
    for (std::size_t i = 0; i < holes_.size(); ++i)
        if (holes_[i].chip < 0 && Distancia(holes_[i].posicion, p) < kRadioHueco) found = static_cast<int>(i);
    return found;
}

// Refused while a hint is waiting. Otherwise the first chip by index within reach is taken, unless
// it still has hops to make.
bool TableroFichas::Press(Punto p) {
    if (ocupado()) return false;
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        Ficha& chip = chips_[i];
        if (!chip.saltos.empty() || Distancia(chip.posicion, p) > kRadioHueco) continue;
        dragged_ = static_cast<int>(i);
        // Only the hole's side of the link is cut. The chip keeps selectedHole, so Release knows
        // where to return it.
        if (chip.selectedHole >= 0) holes_[static_cast<std::size_t>(chip.selectedHole)].chip = -1;
        objetivo_ = -1;
        // The hole under the pointer, often the one just freed, counts as already touched. Hold
        // will not make it the target until the chip has left it and come back.
        tocando_ = TocaHueco(p);
        return true;
    }
    return false;
}

// The chip is kept inside the canvas. The target stays set after the chip leaves that hole, so
// letting go between holes still drops it in the last one entered.
void TableroFichas::Hold(Punto p) {
    if (dragged_ < 0) return;
    Ficha& chip = chips_[static_cast<std::size_t>(dragged_)];
    chip.posicion = {std::clamp(p.x, 0.0, kAncho), std::clamp(p.y, 0.0, kAlto)};
    const int now = TocaHueco(chip.posicion);
    if (now >= 0 && now != tocando_) objetivo_ = now;  // the last free hole touched
    tocando_ = now;
}

void TableroFichas::Release() {
    if (dragged_ < 0) return;
    Ficha& chip = chips_[static_cast<std::size_t>(dragged_)];
    // Without a free target the chip returns to its own hole. Both sides of the link and the
    // position are then written together, before the win check reads them.
    const int hole =
        objetivo_ >= 0 && holes_[static_cast<std::size_t>(objetivo_)].chip < 0 ? objetivo_ : chip.selectedHole;
    chip.selectedHole = hole;
    chip.posicion = holes_[static_cast<std::size_t>(hole)].posicion;
    holes_[static_cast<std::size_t>(hole)].chip = dragged_;
    dragged_ = objetivo_ = tocando_ = -1;
    ComprobarVictoria();
}

// Among the holes within 10 units of `from`, picks the one nearest to `to`, provided it is nearer
// than `from` itself. If none is, it falls back to the lowest index in range, which can be `from`,
// since its distance is 0. With holes at x = 0, 8 and 16, going from the first to the last steps
// to the middle one, 8 away from both.
int TableroFichas::PasoVecino(int from, int to) const {
    const Punto origen = holes_[static_cast<std::size_t>(from)].posicion;
    const Punto destino = holes_[static_cast<std::size_t>(to)].posicion;
    int first = -1, best = -1;
    double bestDistance = Distancia(origen, destino);
    for (std::size_t i = 0; i < holes_.size(); ++i) {
        if (Distancia(holes_[i].posicion, origen) > kRadioVecinos) continue;
        if (first < 0) first = static_cast<int>(i);
        const double d = Distancia(holes_[i].posicion, destino);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best >= 0 ? best : first;
}

// The path leaves out `from` and ends with `to`. A step depends only on the current hole and the
// goal, so coming back to a hole would repeat for ever; the limit of one step more than there are
// holes ends that.
std::vector<int> TableroFichas::Camino(int from, int to) const {
    std::vector<int> path;
    int at = from;
    for (std::size_t n = 0; n <= holes_.size(); ++n) {
        at = PasoVecino(at, to);
        if (at < 0) return {};
        path.push_back(at);
        if (at == to) return path;
    }
    return {};  // it goes round without arriving
}

// Only plans the movement. The links between holes and chips stay as they are until Avanzar brings
// the chip to its last hole.
void TableroFichas::Saltar(int chip, int final, int from) {
    Ficha& c = chips_[static_cast<std::size_t>(chip)];
    c.saltos = Camino(from, final);
    if (c.saltos.empty()) c.saltos = {final};  // no way by neighbours: straight there
    c.desde = c.posicion;
    c.t = 0.0;
}

// Takes the first coloured hole, in level order, that lacks its colour, and the first chip of that
// colour not already on a matching hole. Say RED holds a blue chip, BLUE a red one, and an EMPTY
// hole is free: the blue chip goes to the EMPTY hole and the red one to RED. The next hint brings
// the blue chip to BLUE.
bool TableroFichas::hint(bool solve) {
    if (ocupado() || dragged_ >= 0) return false;
    int destino = -1;
    for (std::size_t i = 0; i < holes_.size() && destino < 0; ++i) {
        const HuecoFicha& h = holes_[i];
        if (h.color == COLOR::EMPTY) continue;
        if (h.chip < 0 || chips_[static_cast<std::size_t>(h.chip)].chipColor != h.color) destino = static_cast<int>(i);
    }
    if (destino < 0) return false;
    const COLOR buscado = holes_[static_cast<std::size_t>(destino)].color;
    int fuente = -1;
    for (std::size_t i = 0; i < holes_.size() && fuente < 0; ++i) {
        const HuecoFicha& h = holes_[i];
        if (h.chip < 0) continue;
        const COLOR c = chips_[static_cast<std::size_t>(h.chip)].chipColor;
        if (c != h.color && c == buscado) fuente = static_cast<int>(i);
    }
    if (fuente < 0) return false;
    botones_ = false;
    HuecoFicha& d = holes_[static_cast<std::size_t>(destino)];
    // An occupied destination sends its chip to the first other free hole. Both chips start
    // hopping at the same time, and this one is read from the hole before the newcomer's arrival
    // overwrites the link.
    if (d.chip >= 0) {
        int libre = -1;
        for (std::size_t i = 0; i < holes_.size() && libre < 0; ++i)
            if (holes_[i].chip < 0 && static_cast<int>(i) != destino && static_cast<int>(i) != fuente)
                libre = static_cast<int>(i);
        if (libre >= 0) Saltar(d.chip, libre, destino);
    }
    Saltar(holes_[static_cast<std::size_t>(fuente)].chip, destino, fuente);
    fuente_ = fuente;
    resolviendo_ = solve;
    // A wait of zero or more makes ocupado() true, which blocks presses and further hints. The 2.5
    // s give time for ten hops of 0.25 s.
    esperando_ = kSegundosPista;
    return true;
}

void TableroFichas::Avanzar(double dt) {
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        Ficha& c = chips_[i];
        double left = dt;
        // Time left over from one hop goes into the next, so speed does not depend on the frame
        // length. A dt of 0.6 from rest completes two hops and leaves the chip 0.1 s into a third.
        while (!c.saltos.empty() && left > 0.0) {
            const double step = std::min(left, kSegundosSalto - c.t);
            c.t += step;
            left -= step;
            const Punto hacia = holes_[static_cast<std::size_t>(c.saltos.front())].posicion;
            const double f = std::clamp(c.t / kSegundosSalto, 0.0, 1.0);
            c.posicion = {c.desde.x + (hacia.x - c.desde.x) * f, c.desde.y + (hacia.y - c.desde.y) * f};
            if (f < 1.0) break;
            const int reached = c.saltos.front();
            c.saltos.erase(c.saltos.begin());
            c.desde = hacia;
            c.t = 0.0;
            // Arrival links the chip to its final hole; holes passed on the way are never marked
            // as occupied. The source hole still names the chip until the wait ends.
            if (c.saltos.empty()) {  // the final hole
                holes_[static_cast<std::size_t>(reached)].chip = static_cast<int>(i);
                c.selectedHole = reached;
            }
        }
    }
    if (esperando_ < 0.0) return;
    esperando_ -= dt;
    // The small tolerance absorbs the rounding left by many subtractions, which could otherwise
    // cost one more frame.
    if (esperando_ > 1e-9) return;
    // Must be reset before hint(true) below, because hint refuses to run while ocupado() is true.
    esperando_ = -1.0;
    HuecoFicha& f = holes_[static_cast<std::size_t>(fuente_)];
    // The source is freed only if its chip now belongs to another hole.
    if (f.chip >= 0 && chips_[static_cast<std::size_t>(f.chip)].selectedHole != fuente_) f.chip = -1;
    botones_ = true;
    ComprobarVictoria();
    // Solving goes on here: each finished wait starts the next hint, which turns the buttons off
    // again. It ends when the board is solved or hint finds nothing to move.
    if (resolviendo_ && !Resuelto()) hint(true);
}

// Counts first, then plays. The simulation runs only if every colour has as many chips as holes
// and some hole is free, so its failure points to the movement and not to the numbers.
boards::LevelCheck ComprobarNivelFichas(const NivelFichas& level) {
    boards::LevelCheck check;
    std::map<COLOR, int> holes, chips;
    int libres = 0;
    for (const auto& h : level.holes) {
        if (h.color != COLOR::EMPTY) ++holes[h.color];
        if (h.chip)
            ++chips[*h.chip];
        else
            ++libres;
    }
    const char* names[] = {"RED", "YELLOW", "BLUE", "GREEN"};
    // The names stand in the order of COLOR's values 0 to 3. A colour the level does not use reads
    // as 0 from the maps.
    for (int c = 0; c < 4; ++c)
        if (holes[static_cast<COLOR>(c)] != chips[static_cast<COLOR>(c)])
            check.errors.push_back(std::string(names[c]) + ": " + std::to_string(holes[static_cast<COLOR>(c)]) +
                                   " holes but " + std::to_string(chips[static_cast<COLOR>(c)]) + " chips");
    if (libres == 0) check.errors.push_back("no free hole: no chip can ever move");
    if (!check.ok()) return check;
    TableroFichas board(level);
    if (board.Resuelto()) {
        check.errors.push_back("solved before any move");
        return check;
    }
    if (!board.hint(true)) {
        check.errors.push_back("the first hint finds no chip to move");
        return check;
    }
    // The first hint has started the solve and Avanzar chains the rest. The limit is 20000 x 0.05
    // = 1000 s of board time, room for about 400 waits of 2.5 s, so a solve that circles still
    // ends.
    for (int frame = 0; frame < 20000 && !board.Resuelto(); ++frame) board.Avanzar(0.05);
    if (!board.Resuelto())
        check.errors.push_back("solve does not reach the solution: a chip the hints need can never be moved there");
    return check;
}

// Level records must use these exact spellings, EUCHALYPTUS included.
std::optional<LEAF_TYPE> HojaDe(const std::string& name) {
    if (name == "CLOVER") return LEAF_TYPE::CLOVER;
    if (name == "OLIVES") return LEAF_TYPE::OLIVES;
    if (name == "NORMAL_LEAF") return LEAF_TYPE::NORMAL_LEAF;
    if (name == "EUCHALYPTUS") return LEAF_TYPE::EUCHALYPTUS;
    return std::nullopt;
}

// Rings have at least three slots because Coincide compares slots 0 to 2. Reading stops at the
// first bad leaf, and the error is returned with what was read so far.
boards::LevelRead<NivelHojas> LeerNivelHojas(const nlohmann::json& body) {
    boards::LevelFields fields(body);
    NivelHojas level;
    level.anillos = fields.Ints("anillos", 3, 8);
    if (fields.ok() && (level.anillos.empty() || level.anillos.size() > 4))
        fields.Fail("anillos must list 1 to 4 rings");
    const auto& list = fields.List("hojas");
    for (std::size_t i = 0; i < list.size() && fields.ok(); ++i) {
        const auto t = list[i].is_string() ? HojaDe(list[i].get<std::string>()) : std::nullopt;
        if (!t)
            fields.Fail("hojas[" + std::to_string(i) + "] is not CLOVER, OLIVES, NORMAL_LEAF or EUCHALYPTUS");
        else
            level.hojas.push_back(*t);
    }
    return {std::move(level), fields.error()};
}

// Slots from 3 on need only be full: three CLOVER followed by OLIVES match. The size test protects
// the fixed indexes.
bool Coincide(const std::vector<std::optional<LEAF_TYPE>>& ranuras) {
    if (ranuras.size() < 3) return false;
    for (const auto& s : ranuras)
        if (!s) return false;
    return *ranuras[0] == *ranuras[1] && *ranuras[1] == *ranuras[2];
}

TableroHojas::TableroHojas(const NivelHojas& level) {
    for (int n : level.anillos) holes_.push_back({std::vector<int>(static_cast<std::size_t>(n), -1), 0.0});
    for (LEAF_TYPE t : level.hojas) leaves_.push_back({t, -1, -1});
}

// A leaf already on a ring, or a bad index, leaves the current selection untouched.
void TableroHojas::SeleccionarHoja(int leaf) {
    if (leaf < 0 || leaf >= static_cast<int>(leaves_.size()) || leaves_[static_cast<std::size_t>(leaf)].hole >= 0)
        return;
    selected_ = leaf;
    overlay_ = true;
}

// Slots fill from the highest index down, so an empty ring of three takes leaves at 2, 1 and 0. A
// full ring closes the overlay but leaves selected_ as it was.
bool TableroHojas::PulsarAnillo(int ring) {
    if (selected_ < 0 || ring < 0 || ring >= static_cast<int>(holes_.size())) return false;
    auto& ranuras = holes_[static_cast<std::size_t>(ring)].buttons;
    int last = -1;
    for (std::size_t i = 0; i < ranuras.size(); ++i)
        if (ranuras[i] < 0) last = static_cast<int>(i);
    overlay_ = false;
    if (last < 0) return false;  // a full ring refuses the leaf
    ranuras[static_cast<std::size_t>(last)] = selected_;
    auto& leaf = leaves_[static_cast<std::size_t>(selected_)];
    leaf.circleIndex = last;
    leaf.hole = ring;
    selected_ = -1;
    return true;
}

// Keeps the difference between ring and pointer, so the ring does not jump when grabbed. At
// rotation 30 with the pointer at 100 the offset is -70; dragging to 130 turns the ring to 60.
void TableroHojas::EmpezarGiro(int ring, double anguloPuntero) {
    if (ring < 0 || ring >= static_cast<int>(holes_.size())) return;
    turning_ = ring;
    angleOffset_ = holes_[static_cast<std::size_t>(ring)].rotation - anguloPuntero;
    overlay_ = true;
}

void TableroHojas::Girar(double anguloPuntero) {
    if (turning_ >= 0) holes_[static_cast<std::size_t>(turning_)].rotation = anguloPuntero + angleOffset_;
}

void TableroHojas::SoltarGiro() {
    turning_ = -1;
    overlay_ = false;
}

// The slot is emptied first, since finding it needs the leaf's hole and circleIndex. A leaf
// already on the panel is left alone.
void TableroHojas::Devolver(int leaf) {
    if (leaf < 0 || leaf >= static_cast<int>(leaves_.size())) return;
    auto& l = leaves_[static_cast<std::size_t>(leaf)];
    if (l.hole < 0) return;
    holes_[static_cast<std::size_t>(l.hole)].buttons[static_cast<std::size_t>(l.circleIndex)] = -1;
    l.hole = l.circleIndex = -1;
}

// The ring must be a valid index. The namespace is written out in the call because this method's
// name hides the free function.
bool TableroHojas::Coincide(int ring) const {
    std::vector<std::optional<LEAF_TYPE>> ranuras;
    for (int leaf : holes_[static_cast<std::size_t>(ring)].buttons)
        ranuras.push_back(leaf < 0 ? std::nullopt
                                   : std::optional<LEAF_TYPE>(leaves_[static_cast<std::size_t>(leaf)].leafType));
    return chips::Coincide(ranuras);
}

// Checks only that enough leaves exist, in total and in groups of three alike.
boards::LevelCheck ComprobarNivelHojas(const NivelHojas& level) {
    boards::LevelCheck check;
    std::size_t ranuras = 0;
    for (int n : level.anillos) ranuras += static_cast<std::size_t>(n);
    if (level.hojas.size() < ranuras)
        check.errors.push_back("the panel holds " + std::to_string(level.hojas.size()) + " leaves for " +
                               std::to_string(ranuras) + " ranuras: the rings can never be full");
    std::map<LEAF_TYPE, std::size_t> count;
    for (LEAF_TYPE t : level.hojas) ++count[t];
    std::size_t rings = 0;
    // Whole groups of three count, one per ring: 7 CLOVER and 5 OLIVES give 2 + 1 = 3 rings.
    // Leftover leaves can fill the slots whose kind does not matter.
    for (const auto& [type, n] : count) rings += n / 3;
    if (rings < level.anillos.size())
        check.errors.push_back("not enough leaves of one kind to give every ring three alike");
    return check;
}

}  // namespace omb::chips
