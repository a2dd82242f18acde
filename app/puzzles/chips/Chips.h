#pragma once
// Colour chips and leaves, without any drawing.
//
// Chips: coloured chips sit in holes; a hole has a colour or is EMPTY (a parking place). Solved when
// every coloured hole holds a chip of its colour. A hint moves one chip hole by hole (each hop
// 0.25 s) to where it belongs; solve repeats hints. Level record "Minigame": the holes in hint order
// with their world position and the chip they start with.
//
// Leaves: rings of slots filled with leaves from a side panel; a ring matches when every slot is
// full and slots 0, 1 and 2 hold the same kind. Level record "LeafMinigame".

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::chips {

inline constexpr const char* kTipoFichas = "Minigame";
inline constexpr const char* kTipoHojas = "LeafMinigame";
inline constexpr double kRadioVecinos = 10.0;
inline constexpr double kSegundosSalto = 0.25;
inline constexpr double kSegundosPista = 2.5;
inline constexpr double kRadioHueco = 3.0;            // how near a dragged chip must come to touch a hole
inline constexpr double kAncho = 40.0, kAlto = 40.0;  // the board's canvas, world units

enum class COLOR { RED = 0, YELLOW = 1, BLUE = 2, GREEN = 3, EMPTY = 4 };
std::optional<COLOR> ColorDe(const std::string& name);

struct HuecoNivel {
    COLOR color = COLOR::EMPTY;
    double x = 0.0, y = 0.0;
    std::optional<COLOR> chip;
};
struct NivelFichas {
    std::vector<HuecoNivel> holes;
};
boards::LevelRead<NivelFichas> LeerNivelFichas(const nlohmann::json& body);

struct Punto {
    double x = 0.0, y = 0.0;
};

struct HuecoFicha {
    COLOR color = COLOR::EMPTY;
    Punto posicion;
    int chip = -1;  // the chip it holds
};

struct Ficha {
    COLOR chipColor = COLOR::RED;
    int selectedHole = -1;  // the hole it belongs to
    Punto posicion;
    // Hopping: the holes still to reach, the last one is the final hole.
    std::vector<int> saltos;
    Punto desde;
    double t = 0.0;
};

class TableroFichas {
public:
    explicit TableroFichas(const NivelFichas& level);

    // The player's drag. Press frees the chip's hole.
    bool Press(Punto p);
    void Hold(Punto p);
    void Release();

    // Hint (once) or solve (until solved). Returns false when it has nothing to move.
    bool hint(bool solve);
    // Advances hops and the hint's 2.5 s wait.
    void Avanzar(double dt);

    // The neighbour step from hole `from` toward hole `to`.
    int PasoVecino(int from, int to) const;
    // The holes a chip hops through from `from` to `to` (the last is `to`); empty when it never arrives.
    std::vector<int> Camino(int from, int to) const;

    bool Resuelto() const;
    bool nahIdWin() const { return nahIdWin_; }
    bool botonesActivos() const { return botones_; }
    bool ocupado() const { return esperando_ >= 0.0; }
    const std::vector<HuecoFicha>& holes() const { return holes_; }
    const std::vector<Ficha>& chips() const { return chips_; }
    int arrastrada() const { return dragged_; }

private:
    void ComprobarVictoria();
    void Saltar(int chip, int final, int from);
    int TocaHueco(Punto p) const;

    std::vector<HuecoFicha> holes_;
    std::vector<Ficha> chips_;
    int dragged_ = -1;
    int objetivo_ = -1;
    int tocando_ = -1;
    bool nahIdWin_ = false;
    bool botones_ = true;
    // The running hint: its source hole, whether it is solving, and the time left of its wait.
    int fuente_ = -1;
    bool resolviendo_ = false;
    double esperando_ = -1.0;
};

// The board can be brought to its solution: the chips match the coloured holes, one hole is
// free, and the game's own solve gets there.
boards::LevelCheck ComprobarNivelFichas(const NivelFichas& level);

// Leaves.
enum class LEAF_TYPE { CLOVER = 0, OLIVES = 1, NORMAL_LEAF = 2, EUCHALYPTUS = 3 };
std::optional<LEAF_TYPE> HojaDe(const std::string& name);

struct NivelHojas {
    std::vector<int> anillos;      // slots per ring
    std::vector<LEAF_TYPE> hojas;  // the loose leaves on the panel
};
boards::LevelRead<NivelHojas> LeerNivelHojas(const nlohmann::json& body);

// Slots 0..2 the same kind and every slot full.
bool Coincide(const std::vector<std::optional<LEAF_TYPE>>& ranuras);

struct Anillo {
    std::vector<int> buttons;  // the leaf in each slot, or -1
    double rotation = 0.0;     // degrees
};
struct Hoja {
    LEAF_TYPE leafType = LEAF_TYPE::NORMAL_LEAF;
    int circleIndex = -1;
    int hole = -1;  // the ring it sits on, or -1 on the panel
};

class TableroHojas {
public:
    explicit TableroHojas(const NivelHojas& level);
    // Pressing a loose leaf selects it; pressing a ring with a selection places it in the ring's
    // last empty slot. False when the ring is full (the leaf stays selected... and is deselected).
    void SeleccionarHoja(int leaf);
    bool PulsarAnillo(int ring);
    // Turning: the pointer's angle around the ring (degrees) at press, then while dragging.
    void EmpezarGiro(int ring, double anguloPuntero);
    void Girar(double anguloPuntero);
    void SoltarGiro();
    // Takes a leaf off its ring back to the panel.
    void Devolver(int leaf);

    bool Coincide(int ring) const;
    const std::vector<Anillo>& holes() const { return holes_; }
    const std::vector<Hoja>& leaves() const { return leaves_; }
    int selectedButton() const { return selected_; }
    int girando() const { return turning_; }
    bool overlay() const { return overlay_; }

private:
    std::vector<Anillo> holes_;
    std::vector<Hoja> leaves_;
    int selected_ = -1;
    int turning_ = -1;
    double angleOffset_ = 0.0;
    bool overlay_ = false;
};

boards::LevelCheck ComprobarNivelHojas(const NivelHojas& level);

}  // namespace omb::chips
