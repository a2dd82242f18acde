#pragma once
// The jigsaw riddle ("Puzzle"): the trial's picture cut into pieces scattered on the board; the
// player drags each home, a piece dropped within 5 units locks. When every piece is home it is
// reported to the game scene. On the puzzle contract: give-up timer and button, statistics,
// `Resolver` (IAcertijo on "ControladorJuego"); a hint button places one piece.

#include <optional>
#include <string>
#include <vector>

#include "app/content/model/ContentRecords.h"
#include "app/game/IAcertijo.h"
#include "app/puzzles/jigsaw/Piezas.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;

inline constexpr const char* kEscenaPuzzle = "Puzzle";
inline constexpr const char* kTipoCargadoPuzzle = "ACERTIJO CARGADO PUZZLE";
inline constexpr const char* kTipoPuzzle = "PUZZLE";

// The board's scale (W / puzzleWidth, W / originalAspectRatio / puzzleWidth, 1) on its layout.
class PuzzleScaler : public Component {
public:
    jigsaw::Camara* camera = nullptr;
    double puzzleWidth = 6;
    double originalAspectRatio = 1.7777778;
    jigsaw::Vec3 escala;
    void UpdatePuzzleScale();

protected:
    void Update(double) override { UpdatePuzzleScale(); }
};

class ControladorPuzzle : public Component, public IAcertijo {
public:
    const JuegoSO* miJuego = nullptr;
    jigsaw::Camara camera = kCamaraPuzzle;
    PuzzleScaler* puzzleScaler = nullptr;
    ArrastrePiezas arrastre;  // selectedPieza, OrderInGroup
    FuenteSonido audioSource;
    std::string audioClip = kSonidoCoger;
    std::string audioClip2 = kSonidoSoltar;
    std::vector<Piezas*> piezasDelRompecabezas;
    float PistaDuracion = 1;
    bool moviendoPieza = false;
    float ResolverDuracion = 0.5f;
    bool resolviendoPuzzle = false;
    int cantidadPiezasCorrectasAlInicio = 1;
    std::optional<UtilTimer> tiempoAcertijo;
    ui::Button* botonResolver = nullptr;
    ui::Image* botonResolverFill = nullptr;
    float botonResolverMaxTime = 30;
    ui::Button* botonAyuda = nullptr;
    ui::Image* botonAyudaFill = nullptr;
    float maxTimeAyuda = 10;
    float activeTime = 0;

    ui::TouchSurface* tablero = nullptr;
    ui::Text* resuelto = nullptr;
    std::string escena = kEscenaPuzzle;
    // Makes the pieces once the record's picture is known (the scene design's pieces).
    std::function<std::vector<Piezas*>(const QImage&)> crearPiezas;

    controlBaseJuego* baseJuego() const;
    bool Informado() const { return informado_; }
    bool Completando() const { return completando_; }

    void ColocarPista();
    void pulsarBotonResolver();
    Task<> Resolver(double intervalo, bool mostrarExplicacion) override;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    bool TodasColocadas() const;
    Task<> PiezasIniciales();
    Task<> Pista(Piezas* pieza, float duracion);
    Task<> Completar();
    Task<> Informar(bool superadaPorTiempo);
    void Estadistica(const char* tipo, int ok, int autom, const QString& respuesta);
    void Blanquear();

    Ref<controlBaseJuego> baseJuego_;
    bool completando_ = false;
    bool informado_ = false;
    bool iniciado_ = false;  // Start has run
    int deslizando_ = 0;
};

}  // namespace omb
