/*
 * Runs the tutorial's start screen and decides, frame by frame, whether the player may begin.
 * ConstruirInicioTutorial adds the controller and fills its pointers; Start then writes the texts,
 * copies the target coordinates and opens the notice when a tutorial is marked as begun. Update
 * turns the distance to the meeting point into the state of the start button and of the map. The
 * buttons write progress into Prefs, the same store that Start and Update read.
 */
#include "app/tutorial/ControladorInicioTuto.h"

#include <QDateTime>
#include <cmath>

#include "app/backend/ClavesPrefs.h"
#include "app/game/ServiciosJuego.h"
#include "app/map/imagen/PlanoImagen.h"
#include "app/menu/common/Construir.h"
#include "engine/device/SystemLanguage.h"
#include "engine/loop/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace inicioTuto {

namespace {
struct Fila {
    const char *es, *eu, *fr, *en;
};
// Row order is the order of the enum Texto, because the enum value is the row index: Texto::Aviso
// is 3 and must find the fourth row. A text inserted in one place has to go into the other at the
// same position.
constexpr Fila kTextos[] = {
    {"TUTORIAL", "TUTORIALA", "TUTORIEL", "TUTORIAL"},
    {"El tutorial consta de 3 pruebas en las que se explica el funcionamiento de Ombravela, para empezar el tutorial "
     "debes dirigirte al punto indicado en el mapa. Pulsa en el boton de la esquina inferior para ver a donde "
     "dirigirte.",
     "Tutorialak 3 proba ditu, Ombravelaren funtzionamendua azaltzeko; tutoriala hasteko, mapan adierazitako puntura "
     "joan behar zara. Sakatu beheko ertzeko botoia, nora joan behar zaren ikusteko.",
     "Le tutoriel se compose de 3 épreuves dans lesquelles le fonctionnement de Ombravela est expliqué. Pour démarrer "
     "le tutoriel, dirigez-vous au point indiqué sur la carte. Appuyez sur le bouton dans l’angle inférieur pour "
     "savoir où vous diriger.",
     "The tutorial consists of 3 test puzzles explaining how Ombravela works. To start the tutorial, go to the point "
     "shown on the map. Tap the button in the bottom corner to see where you have to go."},
    {"AVISO", "OHARRA", "AVERTISSEMENT", "WARNING"},
    {"El tutorial ya esta empezado desea continuar o iniciar de nuevo",
     "Tutoriala hasita dago, jarraitu nahi duzu ala berriro hasi",
     "Le tutoriel a déjà commencé, souhaitez-vous continuer ou recommencer?",
     "The tutorial has already been started. Do you want to continue or start again?"},
    {"Ve a la Plazuela de Santiago", "Joan Done Jakue plazatxora", "Rendez-vous à la petite place de Santiago",
     "Go to Plazuela de Santiago"},
    {"EMPEZAR", "HASI", "COMMENCER", "START"},
    {"CONTINUAR", "JARRAITU", "CONTINUER", "CONTINUE"},
    {"EMPEZAR", "HASI", "COMMENCER", "START"},
    {"VOLVER", "ITZULI", "RETOUR", "BACK"},
    {"Estas fuera de los límites del mapa de juego", "Jolaseko maparen mugetatik kanpo zaude",
     "Vous êtes en dehors des limites de la carte de jeu", "You’re off the game map"},
};
}  // namespace

// Compares with English language names, so a code such as "es" would fall through to English. The
// index is not range-checked.
QString TextoInicio(Texto texto, std::string_view idioma) {
    const Fila& f = kTextos[static_cast<int>(texto)];
    return QString::fromUtf8(idioma == "Spanish" ? f.es : idioma == "Basque" ? f.eu : idioma == "French" ? f.fr : f.en);
}

// Flat approximation, fit for short distances: a degree of latitude is 60 * 1852 = 111120 m, and a
// degree of longitude shrinks with the cosine of the latitude. A difference of 0.0003 degrees
// north is about 33 m, inside kRadioEncuentro, while 0.0004 is about 44 m, outside it.
float Distancia(float lat, float lon, float lat0, float lon0) {
    constexpr float kMillaNautica = 1852.0f;
    const float norte = (lat - lat0) * 60.0f * kMillaNautica;
    const float este = std::cos(lat * 3.14159265f / 180.0f) * (lon - lon0) * 60.0f * kMillaNautica;
    return std::sqrt(norte * norte + este * este);
}

}  // namespace inicioTuto

using inicioTuto::Texto;

// Needs the pointers ConstruirInicioTutorial filled in; a null one is skipped. It runs from Start
// alone, so a language change while the screen is open does not show.
void ControladorInicioTuto::PonerTextos() {
    const auto* sistema = app().TryGet<device::SystemLanguage>();
    const std::string idioma = sistema ? sistema->EnglishName() : std::string("English");
    const std::pair<ui::Text*, Texto> textos[] = {
        {txtTitulo, Texto::Titulo},           {txtInfo, Texto::Info},
        {txtTituloAviso, Texto::TituloAviso}, {txtAviso, Texto::Aviso},
        {txtDireccion, Texto::Direccion},     {txtEmpezar, Texto::Empezar},
        {txtContinuar, Texto::Continuar},     {txtReiniciar, Texto::Reiniciar},
        {txtVolver, Texto::Volver},           {txtFueraDeLimites, Texto::FueraDeLimites}};
    for (const auto& [t, cual] : textos)
        if (t) t->SetText(inicioTuto::TextoInicio(cual, idioma));
}

void ControladorInicioTuto::Start() {
    PonerTextos();
    // Narrowed to float like the position in Update, so Distancia gets both points in equal
    // precision. Near 43 degrees a float steps by about 0.000004 degrees, under half a metre,
    // which is small against the 40 m radius.
    posicionDondeIr[0] = static_cast<float>(marcadorLat);
    posicionDondeIr[1] = static_cast<float>(marcadorLong);
    if (auto* p = camScript.get()) {
        auto* u = user.get();
        p->marcador = u ? u->Proyectar(marcadorLat, marcadorLong) : map::PuntoMapa{};
    }
    // PulsaBotEmpezar stores 1 here and PulsaBotReiniciar 0, so the notice greets a player who
    // began the tutorial and has not restarted it since.
    if (claves::Leer(app().Get<Prefs>(), claves::kTutoEmpezado) == 1) menu::Mostrar(panelAvisoTutoEmpezado, true);
}

void ControladorInicioTuto::Update(double) {
    auto& p = app().Get<Prefs>();
    // Without a live user the last position is kept; the initial 0, 0 lies far outside the radius.
    if (auto* u = user.get()) {
        posicion[0] = static_cast<float>(u->posLat);
        posicion[1] = static_cast<float>(u->posLong);
    }
    distanciaADestino = inicioTuto::Distancia(posicion[0], posicion[1], posicionDondeIr[0], posicionDondeIr[1]);
    // In this negated form a NaN distance, which fails both comparisons, counts as far.
    const bool lejos = !(distanciaADestino > 0 && distanciaADestino < inicioTuto::kRadioEncuentro);
    // A missing developer key lets the tutorial start anywhere.
    if (claves::Leer(p, claves::kInDevMode, 1) != 1 && lejos) {
        if (botStart) botStart->SetInteractable(false);
        menu::Mostrar(panelMapa, true);
        // Being outside the radius re-arms the vibration for the next arrival.
        heVibrado = false;
        return;
    }
    if (botStart) botStart->SetInteractable(true);
    menu::Mostrar(panelMapa, false);
    // Arriving takes the player from the map back to the main panel, where the start button is.
    if (MapaVisible()) HideMapa();
    if (!heVibrado) {
        // Latched before the preference is read, so even with vibration off this block is entered
        // once per arrival instead of every frame.
        heVibrado = true;
        if (claves::Leer(p, claves::kVibracion) == 1)
            if (auto* v = app().TryGet<juego::Vibracion>()) v->Vibrar();
    }
}

namespace {
// The tutorial's first trial from now, as a start and a restart store it.
void GuardarComienzo(App& app, int tutorial) {
    auto& p = app.Get<Prefs>();
    const std::string hora =
        QDateTime::fromMSecsSinceEpoch(app.clock().WallMillis()).toString(QStringLiteral("HH:mm:ss")).toStdString();
    claves::Guardar(p, claves::kPruebaActual, inicioTuto::kPrimeraPrueba);
    // Both flags get the same value: 1 when the tutorial begins, 0 when it is reset.
    claves::Guardar(p, claves::kTutorial, tutorial);
    claves::Guardar(p, claves::kTutoEmpezado, tutorial);
    claves::Guardar(p, claves::kPenalizaciones, 0);
    claves::Guardar(p, claves::kHoraInicioPartida, hora);
}
}  // namespace

// The object in canvases is the root that also holds this controller, so hiding it takes the whole
// start screen away at once, map included.
void ControladorInicioTuto::PulsaBotEmpezar() {
    GuardarComienzo(app(), 1);
    menu::Mostrar(canvases, false);
}

// Returns the stored progress to the first trial and closes the notice, but leaves the start
// screen up: the player still has to press start, which stores the flags as 1.
void ControladorInicioTuto::PulsaBotReiniciar() {
    GuardarComienzo(app(), 0);
    claves::Guardar(app().Get<Prefs>(), claves::kTiempoDePartida, 0);
    menu::Mostrar(panelAvisoTutoEmpezado, false);
}

bool ControladorInicioTuto::MapaVisible() const {
    return mapa && mapa->activeSelf();
}

void ControladorInicioTuto::PulsaBotMapa() {
    if (MapaVisible())
        HideMapa();
    else
        ShowMapa();
}

void ControladorInicioTuto::ShowMapa() {
    for (auto* o : {puntoUsuario, marcador, mapa, botCentrar}) menu::Mostrar(o, true);
    menu::Mostrar(panelPrincipal, false);
    StartTask(CentrarLuego());
}

// The map gets 0.2 s on screen before it is centred. Nothing is rechecked after the wait, so
// closing the map sooner does not stop the centring.
Task<> ControladorInicioTuto::CentrarLuego() {
    co_await WaitSeconds(0.2);
    PulsaBotCentrar();
}

void ControladorInicioTuto::HideMapa() {
    menu::Mostrar(botCentrar, false);
    menu::Mostrar(panelPrincipal, true);
    for (auto* o : {puntoUsuario, marcador, mapa}) menu::Mostrar(o, false);
}

void ControladorInicioTuto::PulsaBotCentrar() {
    if (auto* c = camScript.get()) c->Centra();
}

void ControladorInicioTuto::PulsaBotVolverPrincipalMenu() {
    app().scenes().Load("menuPrincipal");
}

// Everything hangs from CanvasTutorial, and the controller is added first so that each part can be
// stored in it as it is made. The texts are created empty, for PonerTextos to fill.
void ConstruirInicioTutorial(Scene& scene) {
    using menu::Boton;
    using menu::Objeto;
    using menu::Panel;
    auto& canvas = scene.AddRoot("CanvasTutorial");
    auto& c = canvas.AddComponent<ControladorInicioTuto>();
    c.canvases = &canvas;
    const auto accion = [&c](void (ControladorInicioTuto::*m)()) { return menu::Accion(RefTo(c), m); };
    const auto texto = [](GameObject& padre, const char* nombre, const char* estilo, menu::Caja caja, double tam) {
        return &menu::Texto(padre, nombre, {}, QString::fromLatin1(estilo), caja, tam);
    };

    // The picture map behind everything, with the meeting point and the player.
    auto& mapa = Objeto(canvas, "Mapa", {}, false);
    auto& plano = ConstruirPlanoImagen(mapa);
    c.mapa = &mapa;
    c.camScript = RefTo(plano);
    c.user = plano.user;
    c.marcador = &Objeto(mapa, "Marcador");
    // The player keeps being followed while the map is closed: the check needs where they are.
    if (auto* usuario = plano.gameObject().Find("Usuario")) usuario->SetParent(canvas);
    c.puntoUsuario = nullptr;  // the player's dot is painted with the map
    c.botCentrar = plano.gameObject().Find("BotonCentrar");
    // The text inside the map's own out-of-limits panel is adopted so that PonerTextos translates
    // it with the rest; a panel that exists must contain "Texto".
    if (auto* panel = plano.user->panelOutOfLimits)
        c.txtFueraDeLimites = panel->Find("Texto")->GetComponent<ui::Text>();
    auto& irAlPunto =
        Panel(mapa, "PanelMapa", QStringLiteral("card"), {{0.05, 0.82}, {0.95, 0.94}}, false).gameObject();
    c.panelMapa = &irAlPunto;
    c.txtDireccion = texto(irAlPunto, "Direccion", "title", {{0.05, 0.1}, {0.95, 0.9}}, 18);
    // Shares its handler with BotonMapa: pressed with the map open, PulsaBotMapa takes its closing
    // branch.
    Boton(mapa, "BotonCerrarMapa", {}, QStringLiteral("secondary"), {{0.04, 0.03}, {0.2, 0.1}},
          accion(&ControladorInicioTuto::PulsaBotMapa));

    auto& principal = Objeto(canvas, "PanelPrincipal");
    c.panelPrincipal = &principal;
    c.txtTitulo = texto(principal, "Titulo", "display", {{0.06, 0.78}, {0.94, 0.88}}, 30);
    c.txtInfo = texto(principal, "Info", "body", {{0.06, 0.42}, {0.94, 0.76}}, 16);
    c.botStart = &Boton(principal, "BotonEmpezar", {}, QStringLiteral("primary"), {{0.1, 0.26}, {0.9, 0.34}},
                        accion(&ControladorInicioTuto::PulsaBotEmpezar));
    c.txtEmpezar = texto(c.botStart->gameObject(), menu::kEtiquetaBoton, "primaryLabel", {}, 17);
    Boton(principal, "BotonMapa", {}, QStringLiteral("mapButton"), {{0.76, 0.04}, {0.96, 0.14}},
          accion(&ControladorInicioTuto::PulsaBotMapa));
    auto& volver = Boton(principal, "BotonVolver", {}, QStringLiteral("secondary"), {{0.1, 0.16}, {0.9, 0.24}},
                         accion(&ControladorInicioTuto::PulsaBotVolverPrincipalMenu));
    c.txtVolver = texto(volver.gameObject(), menu::kEtiquetaBoton, "secondaryLabel", {}, 17);

    // The notice that the tutorial is already under way.
    auto& aviso =
        Panel(canvas, "PanelAvisoTutoEmpezado", QStringLiteral("card"), {{0.06, 0.3}, {0.94, 0.7}}, false).gameObject();
    c.panelAvisoTutoEmpezado = &aviso;
    c.txtTituloAviso = texto(aviso, "Titulo", "title", {{0.06, 0.8}, {0.94, 0.95}}, 22);
    c.txtAviso = texto(aviso, "Texto", "body", {{0.06, 0.45}, {0.94, 0.78}}, 16);
    // Continuing writes nothing to Prefs, so the stored trial, penalties and start time stay as
    // they were. The handler holds a Ref and checks it, so a press after the controller is gone
    // does nothing.
    auto& continuar =
        Boton(aviso, "BotonContinuar", {}, QStringLiteral("primary"), {{0.06, 0.24}, {0.94, 0.4}}, [ref = RefTo(c)] {
            // The design closes the notice.
            if (auto* ctl = ref.get()) {
                ctl->PulsaBotContinuar();
                menu::Mostrar(ctl->panelAvisoTutoEmpezado, false);
            }
        });
    c.txtContinuar = texto(continuar.gameObject(), menu::kEtiquetaBoton, "primaryLabel", {}, 17);
    auto& reiniciar = Boton(aviso, "BotonReiniciar", {}, QStringLiteral("secondary"), {{0.06, 0.05}, {0.94, 0.21}},
                            accion(&ControladorInicioTuto::PulsaBotReiniciar));
    c.txtReiniciar = texto(reiniciar.gameObject(), menu::kEtiquetaBoton, "secondaryLabel", {}, 17);
}

}  // namespace omb
