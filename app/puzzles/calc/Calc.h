#pragma once
// Sum grid, without any drawing: shape pieces dragged into a 3 x 3 grid of holes; solved when
// every row and column sum matches. The level record "CalcMinigame" gives the required sums and
// each piece's shape and solution hole; the board lays the holes and a tray of loose pieces out on
// a canvas of kAncho x kAlto units (y upwards).

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::calc {

inline constexpr const char* kTipoRegistro = "CalcMinigame";
inline constexpr double kAncho = 5.0;
inline constexpr double kAlto = 7.0;
inline constexpr double kLadoHueco = 1.0;
inline constexpr double kLadoPieza = 0.8;
inline constexpr double kSegundosColocar = 0.25;

// A shape counts as its number.
enum class TYPE { CIRCLE = 1, SQUARE = 2, TRIANGLE = 3, CROSS = 5 };
inline int Valor(TYPE t) {
    return static_cast<int>(t);
}
std::optional<TYPE> TipoDe(const std::string& name);

struct Celda {
    int x = 0, y = 0;
    bool operator==(const Celda&) const = default;
};

struct PiezaNivel {
    TYPE type = TYPE::CIRCLE;
    Celda desiredHole;
};

struct NivelCalculo {
    std::vector<int> requiredResults;  // the three y lines, then the three x lines
    std::vector<PiezaNivel> pieces;
};

boards::LevelRead<NivelCalculo> LeerNivelCalculo(const nlohmann::json& body);

struct Punto {
    double x = 0.0, y = 0.0;
};

// The check alone: every cell filled and all six sums equal to `requiredResults`.
using Rejilla = std::array<std::array<std::optional<TYPE>, 3>, 3>;  // [x][y]
bool Resuelta(const Rejilla& grid, const std::vector<int>& requiredResults);

struct Pieza {
    TYPE type = TYPE::CIRCLE;
    Celda desiredHole;
    std::optional<Celda> currenthole;
    Punto posicion;  // its centre on the canvas
    // A glide toward a hole (hint and solve).
    bool moviendo = false;
    Punto desde, hacia;
    double t = 0.0;
};

class TableroCalculo {
public:
    explicit TableroCalculo(NivelCalculo level);

    static Punto CentroHueco(Celda c);
    static Punto Reunion();  // the gathering point of solve

    // The pointer on the canvas. Press returns whether a piece was taken.
    bool Press(Punto p);
    void Hold(Punto p);
    void Release();
    // Moves the gliding pieces on by dt seconds.
    void Avanzar(double dt);

    void hint();
    void resolve();

    bool solved() const { return solved_; }
    // Whether line k of requiredResults (0..2 the y lines, 3..5 the x lines) is full and matches.
    bool LineaBien(int k) const;
    int Suma(int k) const;

    const NivelCalculo& level() const { return level_; }
    const std::vector<Pieza>& pieces() const { return pieces_; }
    const std::array<std::array<int, 3>, 3>& calculatorGrid() const { return grid_; }  // piece index or -1
    int arrastrada() const { return dragged_; }
    // Counts the checks that found the grid solved ("You win!" each time).
    int victorias() const { return wins_; }

private:
    void Check();
    void Colocar(int pieza, Celda hole);
    std::optional<Celda> HuecoTocado(Punto centro) const;

    NivelCalculo level_;
    std::vector<Pieza> pieces_;
    std::array<std::array<int, 3>, 3> grid_{};
    int dragged_ = -1;
    std::optional<Celda> tocando_;
    bool solved_ = false;
    int wins_ = 0;
};

boards::LevelCheck ComprobarNivelCalculo(const NivelCalculo& level);

}  // namespace omb::calc
