#pragma once
// `controlBaseJuego`: the session controller of the game scene "baseJuego", on the object of the
// same name. It owns the in-game gateway, holds the adventure and the current trial, runs the
// game clock, detects arrival, decides when the team may open the riddle, moves from trial to
// trial, and offers the scene's shared services (video, sounds, vibration, the map toggle).

#include <QColor>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "app/backend/CartelAviso.h"
#include "app/content/model/AdventureLookup.h"
#include "app/content/model/ContentRecords.h"
#include "app/game/ServiciosJuego.h"
#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class BaseDeDatosInGame;
class ControladorPistas;
class PruebaTextosquiz;
class IMapaJuego;
class Prefs;

inline constexpr const char* kEscenaBaseJuego = "baseJuego";
inline constexpr const char* kObjetoControlBaseJuego = "controlBaseJuego";
inline constexpr const char* kEscenaFin = "Fin";
inline constexpr const char* kEscenaMenu = "menuPrincipal";  // the app's first scene
inline constexpr const char* kEscenaJuego360 = "Juego360";
inline constexpr const char* kEscenaVuforia = "vuforiaMaster";
inline constexpr const char* kEscenaVuforiaFoto = "vuforiaFotoEnCatedral";
inline constexpr const char* kEscenaCryptexJuego = "AcertijoCryptex";
inline constexpr const char* kEscenaDosHuecos = "juegoDosHuecos";
inline constexpr const char* kEtiquetaRelojArena = "relotArena";

// The scene's nodes the controller drives, named by their role (the screen design fills them).
struct NodosJuego {
    std::array<ui::Text*, 6> reloj{};  // 0 seconds units ... 5 hours tens
    std::array<ui::Text*, 2> dosPuntos{};
    std::array<ui::Text*, 7> penalizacion{};  // six digits and the sign at 6
    GameObject* panelPenalizacion = nullptr;
    GameObject* pantallaPrincipal = nullptr;
    GameObject* panelPersonajes = nullptr;
    ui::Image* fotoPersonaje = nullptr;
    ui::Text* nombrePersonaje = nullptr;
    GameObject* camaraVideo = nullptr;
    GameObject* camaraMapa = nullptr;
    ui::Panel* fondoMapa = nullptr;
    ui::Button* botonMapa = nullptr;
    ui::Image* gaugeBotonMapa = nullptr;
    GameObject* marcoBotonMapa = nullptr;
    GameObject* botonCentrar = nullptr;
    GameObject* botonDistancia = nullptr;
    GameObject* panelQuiz = nullptr;
    std::array<ui::Button*, 4> respuestasQuiz{};
    // The quiz panel (built by ConstruirPanelQuiz): title, question, the picture layout, the answers
    // panel, and per answer its text, its picture, the picture's child "Image" and its animation.
    ui::Text* tituloQuiz = nullptr;
    ui::Text* preguntaQuiz = nullptr;
    GameObject* layoutImagenQuiz = nullptr;
    ui::Image* imagenQuiz = nullptr;
    ui::Text* preguntaImagenQuiz = nullptr;
    GameObject* panelRespuestas = nullptr;
    std::array<ui::Text*, 4> textosRespuestas{};
    std::array<ui::Image*, 4> imagenesRespuestas{};
    std::array<ui::Image*, 4> marcasRespuestas{};
    std::array<GameObject*, 4> animacionesRespuestas{};
    PruebaTextosquiz* textosQuiz = nullptr;
    GameObject* cartelAmpliar = nullptr;
    ui::Image* imagenAmpliada = nullptr;
    GameObject* notBiblio = nullptr;
    GameObject* cartelInicio = nullptr;
    ui::Text* cartelInicioTitulo = nullptr;
    ui::Text* cartelInicioSubtitulo = nullptr;
    ui::Image* cartelInicioImagen = nullptr;
    GameObject* pantallaAcertijo = nullptr;   // the riddle's picture map (trials without map clue)
    ui::Image* imagenMapaAcertijo = nullptr;  // its picture
    GameObject* capaCarteles = nullptr;
    ui::Text* textoDev = nullptr;
};

class controlBaseJuego : public Component {
public:
    static constexpr double kDuracionAnimacionPenalizacion = 3.0;  // s the penalty stays under the clock
    using PlantillaAviso = std::function<CartelAviso&(GameObject& parent)>;

    explicit controlBaseJuego(NodosJuego nodos, PlantillaAviso plantilla, IMapaJuego* mapa)
        : n(nodos), plantillaAviso_(std::move(plantilla)), mapa_(mapa) {}

    // ---- state (names as the rest of the game knows them) ----
    BaseDeDatosInGame* baseDeDatosInGame = nullptr;
    ControladorPistas* controladorPistas = nullptr;  // the riddle's text clue
    FoundAventura encontrada;                        // keeps the adventure's records alive
    const AventuraSO* aventura = nullptr;
    std::vector<const PruebaSO*> pruebas;  // the team's trial list (linear for route "Z")
    const PruebaSO* pruebaEscritableActual = nullptr;
    const TableBonus* quizActual = nullptr;
    QString queJuego;
    GameObject* canvasAcertijos = nullptr;  // the open puzzle's screen and camera (it writes them)
    GameObject* camaraAcertijos = nullptr;
    bool aventuraIniciada = false;
    bool buscandoDondeIr = false;
    bool puedoVerMarcasEnMapa = false;
    bool tengoPermisoParaVibrar = false;
    bool estasEnLocLlamado = false;
    int posEnLaQueEstoy = 0;
    int pruebaEnLaQueEstoy = 0;
    int penalizaciones = 0;
    int tiempoDePartida = 0;
    double activeTime = 0;
    double maxTimeActivarBotonMapa = 60;
    bool gaugeActivo = false;
    int tiempoSuperarAuto = 300;
    QColor rojoReloj{0xE5, 0x48, 0x4D};
    QColor verdeReloj{0x3D, 0xB8, 0x6B};
    QColor colorNeutro;
    QColor camaraFondoNegra{Qt::black};
    QColor camaraFondoColorCarne{0xF2, 0xD9, 0xBF};
    Ref<CartelAviso> cartelLocalizacionAlcanzada;
    Ref<CartelAviso> cartelAvisoNecesitaGPS;
    Ref<CartelAviso> cartelAvisoErrorGPS;
    int animacionesPenalizacion = 0;  // times the penalty animation was started

    NodosJuego n;

    // ---- shared services ----
    void vibrar();
    void audioSourcePlay(const std::string& clip);
    Task<> MostrarVideoNormal(Video clip);
    void MuestraPenalizacion(int tiempoDePenalizacion);
    void abirMapa(bool forzarApertura);
    void ActivaDesactivaMapa(bool activa);
    void CentrarMapa();
    bool MapaAbierto() const;

    // ---- trials ----
    void VsEnQuePruebaEstoy();
    void cargarPrueba(bool calleValidada);
    void PasaASiguientePrueba(bool partidaTerminada, bool superadaPorTiempo);
    void acertijoResueltoSecond(bool superadaPorTiempo) { PasaASiguientePrueba(false, superadaPorTiempo); }
    void MostrarVideoExtra();
    void DatoBiblio();
    // The street counts as found: the map may show the target, placed now (shown when open).
    void CalleEncontrada();
    // The trial screen ended the street phase: the map may show the target, and opens on it.
    void PruebaValidada();
    bool UltimoPaso() const { return posEnLaQueEstoy == static_cast<int>(pruebas.size()); }
    bool RelojEnVerde() const;
    // The stored step leads to a trial of the adventure.
    bool PasoJugable() const;

    // ---- riddle and quiz stages (the puzzle scenes and the quiz fill them) ----
    // The open puzzle reports it solved (or given up when by time); `scenaCerrar` is its scene.
    void AcertijoResuelto(bool superadaPorTiempo, QString scenaCerrar = {});
    // Opens the riddle stage of the current step directly (all members alike).
    void DirectosAAcertijo();
    void DirectosAQuiz(bool superadaPorTiempo);
    void SueltaVideoExtra(bool superadaPorTiempo);
    Task<> ExtraVideo(bool superadaPorTiempo);
    void LanzaQuiz(bool superadaPorTiempo);
    // An answer button: "A" to "D"; the first answer counts, later presses are ignored.
    void RespuestaQuiz(const QString& respuesta);
    void ResponderBonus(bool correcto);
    void FinQuiz();
    void AmpliarImagenBonus();
    // Closes the riddle stage: the open puzzle scene goes.
    void AcertijoResueltoThird();
    // Unloads every puzzle scene (while more than the game scene is open).
    void cerrarAcertijos();
    // The given-up sequence: the popup, then the puzzle shows its solution and explanation.
    Task<> MostrarRespuestaAcertijo(bool superadaPorTiempo);
    // From the camera search to the 360-degree search, `segundosEsperar` s later.
    void LanzaJuego360(double segundosEsperar);
    void DestruyeJuegoDeLaBola();
    void QuitarCartelLlegada();
    void Estadistica(std::string_view tipo, const QString& respuesta = {}, int respuestaOk = 0, int respuestaAuto = 0,
                     int penalizacion = 0);

    Prefs& prefs() const;
    IMapaJuego* mapa() const { return mapa_; }
    int SegundosDesdeInicio() const;
    void MostrarAviso(Ref<CartelAviso>& guardado, const QString& titulo, const QString& texto);

protected:
    void Awake() override;
    void Start() override;
    void Update(double dt) override;

private:
    Task<> InicioUbicacion();
    Task<> SecuenciaInicio();
    Task<> cargarPruebaCo(bool calleValidada);
    Task<> IntroduccionPrueba(bool calleValidada);
    Task<> MostrarVideoExtraCo();
    Task<> CartelInicioCo();
    Task<> AnimacionPenalizacion(int vez);
    void ActualizarReloj();
    void PopupsUbicacion();
    void Llegada();
    void EquipoEnDestino();
    void CuentaAtrasPistaMapa(double dt);
    void PararPistaMapa();
    Task<> AbrirAcertijoCo();
    Task<> PasoUbicacionAcertijo();
    Task<> CargarAcertijo();
    Task<> AcertijoResueltoCo(bool superadaPorTiempo, QString scenaCerrar);
    Task<> LanzaJuego360Co(double segundosEsperar);
    Task<> DirectosAQuizCo(bool superadaPorTiempo);
    Task<> LanzaQuizCo();
    Task<> ResponderBonusCo(bool correcto);
    Task<> FinQuizCo();
    void MostrarPantallaAcertijo(bool mostrar);
    // What opening the riddle or the quiz stage starts with: the map buttons and the quiz go, the
    // puzzles and the trial screen close, the step and trial are worked out again (throws when the
    // step has no trial).
    void PrepararEtapa(const char* etapa);
    // The trial's character: its portrait and the text of its id + "_NombreFoto".
    void MostrarPersonaje(const PruebaSO& prueba);

    PlantillaAviso plantillaAviso_;
    IMapaJuego* mapa_;
    std::optional<UtilTimer> temporizadorComienzoJuego;
    std::unique_ptr<juego::VideoSimulado> videoPropio_;
    std::unique_ptr<juego::SonidosSimulados> sonidosPropios_;
    std::unique_ptr<juego::VibracionSimulada> vibracionPropia_;
    juego::ReproductorVideo* video_ = nullptr;
    juego::Sonidos* sonidos_ = nullptr;
    juego::Vibracion* vibracion_ = nullptr;
};

}  // namespace omb
