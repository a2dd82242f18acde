#pragma once
// Swap rings: segments in three rings, each ring turned. Tapping two segments swaps the turns of
// their rings; when every segment stands upright the scene its level names is loaded (or back).
// World: the board is the square [-1, 1] x [-1, 1]. A segment's world turn is its ring's turn
// plus its own.

#include <string>
#include <vector>

#include "app/puzzles/rings/AnillosMath.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

inline constexpr const char* kEscenaMoverCirculo = "JuegoMoverCirculo";
inline constexpr const char* kEtiquetaPiezaCirculo = "Pieza_Circulo";
inline constexpr double kMoverCirculoCargaSegundos = 1.5;

// A ring: its turn about z, in degrees.
class AroCirculo : public Component {
public:
    double giro() const { return giro_; }
    void SetGiro(double grados);

private:
    double giro_ = 0;
};

// A segment of a ring: its sector, and its own turn within its ring.
class SegmentoCirculo : public Component {
public:
    anillos::Sector sector{0, 1, 0, 1};

    AroCirculo* Aro() const;
    double giroLocal() const { return local_; }
    void SetGiroLocal(double grados);
    double GiroMundo() const;
    void SetGiroMundo(double grados);

private:
    double local_ = 0;
};

class MoverCirculo : public Component {
public:
    std::vector<SegmentoCirculo*> aro1, aro2, aro3;
    std::vector<double> originalRotationsAro1, originalRotationsAro2, originalRotationsAro3;
    SegmentoCirculo* piezaSeleccionada = nullptr;
    std::string escena;

    ui::TouchSurface* tablero = nullptr;
    ui::Text* resuelto = nullptr;
    std::string escenaPropia = kEscenaMoverCirculo;

    // The player's tap at a world point.
    void Pulsar(double x, double y);
    void PistaReset();
    void ResetearRotaciones();
    bool Resuelto() const;
    std::size_t CargasPendientes() const { return cargas_.size(); }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    std::vector<SegmentoCirculo*> Todos() const;
    void Comprobar();
    void Marcar();

    bool pulsado_ = false;
    std::vector<double> cargas_;
};

}  // namespace omb
