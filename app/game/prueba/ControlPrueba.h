#pragma once
// `ControlPrueba`: the trial screen's controller on "ControladorPrueba" in the scene "Prueba",
// loaded over the game scene for every trial. It shows the main clue, lets the three clues out on
// their timers (announcing each to the team, so the first device whose timer runs out speaks for
// everyone), offers the street list or the word board, checks the chosen street, reveals the
// answer once all clues are out, and ends the street phase when the street is validated.
//
// The session and the team synchronisation call InicializarPrueba, MuestraPrincipalVoid,
// CargarValidarCalle and AutoValidarCalle; the buttons (and the bots) call ValidarCalle,
// MostrarPistaActual and MostrarRespuesta.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "app/content/model/ContentRecords.h"
#include "app/puzzles/palabras/JuegoPalabras.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb {

class controlBaseJuego;
class ListaCalles;
class ListaPistas;
class ScrollSnapRectNEW;

// The screen's nodes the controller drives (the screen design fills them).
struct NodosPrueba {
    GameObject* pantalla = nullptr;  // the whole trial screen (its camera)
    ui::Text* pistaPrincipal = nullptr;
    ListaPistas* pistaMultilinea = nullptr;
    GameObject* imagenPista = nullptr;  // the clue picture with its caption
    ui::Image* fotoPista = nullptr;
    ui::Text* piePista = nullptr;
    ui::Image* fotoAmpliada = nullptr;
    GameObject* pantallaCalles = nullptr;
    ListaCalles* listaCalles = nullptr;
    ScrollSnapRectNEW* selector = nullptr;
    GameObject* pantallaLetras = nullptr;
    palabras::ControladorJuegoPalabras* juegoPalabras = nullptr;
    GameObject* objetoValidar = nullptr;
    ui::Button* botonValidar = nullptr;
    ui::Image* validarSlider = nullptr;
    GameObject* pista = nullptr;  // the clue panel
    std::array<ui::Text*, 3> textosPista{};
    ui::Button* botonPista = nullptr;
    ui::Button* botonMostrarRespuesta = nullptr;
    ui::Image* rellenoMostrarRespuesta = nullptr;
    GameObject* panelCorrecto = nullptr;
    GameObject* panelIncorrecto = nullptr;
};

class ControlPrueba : public Component, public palabras::PantallaPalabras {
public:
    // Clip names of the screen's sounds.
    static constexpr const char* audio_scrollCryptex = "scrollCryptex";
    static constexpr const char* audioBloqueado = "bloqueado";
    static constexpr const char* audioDesbloqueado = "desbloqueado";
    static constexpr const char* audioCampana = "campanaPista";
    static constexpr const char* audioExito = "exito";
    static constexpr double kValorMinimoGauge = 0.16;

    explicit ControlPrueba(NodosPrueba nodos) : n(nodos) {}

    bool aciertoRespuestaBool = false;
    const PruebaSO* miPrueba = nullptr;
    int pistaMaxMostrada = 0;
    bool pistaLanzada = false;
    std::optional<UtilTimer> timerPista;
    double tiempo = 0;
    std::optional<UtilTimer> timerMostrarRespuesta;
    double maxTimeMostrarRespuesta = 20;
    QStringList soluciones;
    QString calleSelecionada;
    bool pruebaInicializada = false;
    double maxTime = 20;
    double activeTime = 20;  // the gauge starts full: the first choice needs no wait
    bool principalMostrada = false;
    bool calleValidada = false;  // AutoValidarCalle ran: the street phase is over here

    NodosPrueba n;

    void InicializarPrueba(const PruebaSO& prueba);
    void MuestraPrincipalVoid();
    Task<> MuestraPista(int numPista);
    void MostrarPistaActual();
    void GuardarPista();
    void ValidarCalle();
    // Turns the selector to the row of `calle`, as a player scrolling there; false when the list
    // has no such row (yet).
    bool ElegirCalle(const QString& calle);
    // Shows the clue stage another device announced (1 to 3).
    void CargarValidarCalle(int pista);
    void AutoValidarCalle();
    void Superar(const QString& respuesta, bool SuperadaPorTiempo) override;
    void NoSuperar() {}
    void MostrarRespuesta();
    void audioScrollCryptex() override;
    const PruebaSO* PruebaPalabras() const override { return miPrueba; }

    // The validation gauge as shown: 0.16 right after a wrong street, 1 when validate works.
    double ValorGauge() const;
    bool ClueVisible(int pista) const;  // 1 to 3

protected:
    void Update(double dt) override;

private:
    controlBaseJuego* base() const;
    void MostrarPistas(int n);
    void Sonido(const char* clip);
    void Estadistica(std::string_view tipo, int pistas, int ok, int automatica, const QString& respuesta);
    void Aviso(const QString& titulo, const QString& texto, double segundos);
    Task<> FalloCalle();
    Task<> ValidarTrasFrame();
    int fallos_ = 0;
    bool letrasSuperadas_ = false;
};

}  // namespace omb
