#pragma once
// The spinner: a picture cut into concentric rings, each turned at random; the player drags each
// ring round until the picture is whole, then the scene its level names is loaded (or back).
// World: the board is the square [-1, 1] x [-1, 1], the rings centred on 0.

#include <string>
#include <vector>

#include "app/puzzles/rings/NivelesAnillos.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

inline constexpr const char* kEscenaSpinner = "JuegoSpinner";
inline constexpr double kSpinnerCargaSegundos = 1.6;

class circularPuzzles;

class SpinnerPuzzle : public Component {
public:
    ui::Sprite imagenPuzzle2;
    std::vector<circularPuzzles*> piezas;
    std::string escena;

    ui::TouchSurface* tablero = nullptr;
    ui::Text* resuelto = nullptr;
    std::string escenaPropia = kEscenaSpinner;

    bool Resuelto() const;
    // The loads asked so far and not yet made (one per frame while solved).
    std::size_t CargasPendientes() const { return cargas_.size(); }

protected:
    void Update(double dt) override;

private:
    circularPuzzles* arrastrado_ = nullptr;
    bool pulsado_ = false;
    std::vector<double> cargas_;
};

// One ring: the band of radii it covers, its turn about z (degrees, counter-clockwise).
class circularPuzzles : public Component {
public:
    double mOffset[3] = {0, 0, 0};
    double mZCoord = 0;
    float casiBienPuestaPieza = 5;
    double radioMin = 0, radioMax = 1;

    double giro() const { return giro_; }
    void SetGiro(double grados);
    bool Contiene(double x, double y) const;
    void OnMouseDown(double x, double y);
    void OnMouseDrag(double x, double y);

protected:
    void Awake() override;

private:
    double giro_ = 0;
};

// Shows its manager's picture, cut to its ring.
class ImagenCirculo : public Component {
public:
    SpinnerPuzzle* managerimagen = nullptr;

protected:
    void Start() override;
};

// Hint and solve: turns rings toward upright at `rotationSpeed` degrees a second.
class PistaSpinner : public Component {
public:
    SpinnerPuzzle* spinnerPuzzleScript = nullptr;
    float rotationSpeed = 100;

    void PistaSpinnerPuzzle();
    void ResolverPuzzleBoton();
    bool Girando() const { return !girando_.empty(); }

protected:
    void Update(double dt) override;

private:
    std::vector<circularPuzzles*> girando_;
};

// The ring of a picture between two radii (fractions of its half side), the rest transparent.
QImage CortarAnillo(const QImage& imagen, double radioMin, double radioMax);

}  // namespace omb
