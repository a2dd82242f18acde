#pragma once
// Rails, without any drawing: a grid of square cells (`cellSize` world units), rail pieces that
// start at their solution places and slide sideways to their end markers, the player's drops onto
// free cells, hints that glide rails home, and the wagon run that follows the rails' directions to
// the finish. Level record "RailGrid"; the editing mode builds and saves such records.
//
// A world point (x, y) lies in cell (floor(x / cellSize), floor(y / cellSize)); cell (X, Y) has
// its corner at (cellSize X, cellSize Y). A rail's position is the corner of its first cell.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/puzzles/boardkit/LevelFields.h"

namespace omb::rails {

inline constexpr const char* kTipoRegistro = "RailGrid";
inline constexpr double kSegundosPista = 0.25;
inline constexpr double kVelocidadVagon = 15.0;

struct Celda {
    int x = 0, y = 0;
    bool operator==(const Celda&) const = default;
    bool operator<(const Celda& o) const { return x != o.x ? x < o.x : y < o.y; }
};
struct Punto {
    double x = 0.0, y = 0.0;
};

struct RailNivel {
    std::vector<Celda> celdas;  // the cells it covers, from its first cell
    Celda direccion;            // the way it sends the wagon (one of the four)
    Celda solucion;             // where its first cell lies in the solution
    double tope = 0.0;          // the end marker's x: the start slide stops there
};

struct NivelRailes {
    int ancho = 0, alto = 0;  // gridSize
    double cellSize = 16.0;
    std::vector<Celda> obstaclesOutEditor;
    Celda finish;
    Celda wagon;
    std::vector<RailNivel> rails;  // in solution order
};

boards::LevelRead<NivelRailes> LeerNivelRailes(const nlohmann::json& body);
nlohmann::json EscribirNivelRailes(const NivelRailes& level);

Celda CeldaDe(Punto p, double cellSize);
Punto Esquina(Celda c, double cellSize);

struct Rail {
    RailNivel nivel;
    Punto posicion;       // the rail's world position (its first cell's corner)
    Punto originalTrans;  // the solution place
    Punto prevTrans;      // where the start slide stopped
    Punto prevPosition;   // where it was picked up
    bool moving = true;
    std::vector<Celda> gridIndexes;
    // A hint's glide.
    bool volviendo = false;
    double t = 0.0;
};

class TableroRailes {
public:
    // occupant of a cell: a rail's index, or kObstaculo.
    static constexpr int kObstaculo = -2;

    explicit TableroRailes(NivelRailes level, bool inEditor = false);

    const NivelRailes& level() const { return level_; }
    const std::vector<Rail>& rails() const { return rails_; }
    const std::map<Celda, int>& obstacles() const { return obstacles_; }
    int currentIndex() const { return currentIndex_; }

    // The start slide: 1 unit per frame while moving, until the end marker.
    void Deslizar();
    bool deslizando() const;

    // Dragging a rail with the pointer (world points).
    bool Press(Punto p);
    void Hold(Punto p);
    // Returns whether the drop was accepted.
    bool Release();
    int arrastrado() const { return dragged_; }

    void hint();
    void SolvePuzzle();
    void Avanzar(double dt);

    // The run.
    void startGame();
    bool running() const { return running_; }
    bool wagonActivo() const { return wagonActivo_; }
    bool ganado() const { return ganado_; }
    Punto wagon() const { return wagon_; }

    // Editing mode: toggles an obstacle, moves the finish or the wagon, places or removes a rail.
    void EditarObstaculo(Celda c);
    void EditarMeta(Celda c);
    void EditarVagon(Celda c);
    void EditarRail(Celda c, Celda direccion);
    // The level as the editor leaves it (rails at their solution places).
    NivelRailes NivelEditado() const;

private:
    Punto Marcador(const Rail& rail, std::size_t i) const;
    void Ocupar(int rail);
    void EmpezarVuelta(int rail);
    void TocarDirecciones();

    NivelRailes level_;
    bool inEditor_;
    std::vector<Rail> rails_;
    std::map<Celda, int> obstacles_;
    int dragged_ = -1;
    Punto agarre_;
    int currentIndex_ = 0;
    bool resolviendo_ = false;
    Punto wagon_;
    Celda direccion_;
    bool running_ = false;
    bool wagonActivo_ = true;
    bool enMarcha_ = false;
    bool ganado_ = false;
    int ultimoRail_ = -1;
};

// Every rail at its solution place: the rails do not overlap, and the wagon reaches the finish.
boards::LevelCheck ComprobarNivelRailes(const NivelRailes& level);

}  // namespace omb::rails
