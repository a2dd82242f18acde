/*
 * Builds the game scene's object tree and wires it to the session, and registers the scene
 * builders of the game. ConstruirBaseJuego first creates the visible nodes and gathers them in
 * NodosJuego, then creates the backend gateway and the session on one shared object, and last
 * connects the parts that need the session, such as clues, quiz, map, buttons and help. That order
 * has to hold, since the session receives the nodes and the map in its constructor. Callbacks
 * reach the session through a Ref that they test on each call.
 */
#include "app/game/PantallaJuego.h"

#include "app/backend/CartelAviso.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/MapaDelJuego.h"
#include "app/game/acertijo/AcertijoCamaraProvisional.h"
#include "app/game/acertijo/ControladorPistas.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/posiciones/AvisosPermisos.h"
#include "app/game/posiciones/ControlAyudas.h"
#include "app/game/posiciones/GuiaDelJuego.h"
#include "app/game/posiciones/PosicionesEquipos.h"
#include "app/game/fin/ControladorFin.h"
#include "app/game/quiz/PanelQuiz.h"
#include "app/map/MapsOmbravela.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {

using menu::Boton;
using menu::Caja;
using menu::Imagen;
using menu::Objeto;
using menu::Panel;
using menu::Texto;

namespace {

// Six digits with two colons between them, hours on the left: "Hh:Mm:Ss".
void Digitos(GameObject& parent, std::array<ui::Text*, 6>& digitos, std::array<ui::Text*, 2>* dosPuntos,
             const QString& style) {
    // Left to right: hours tens (5), hours units (4), :, minutes tens (3), units (2), :, seconds.
    const int orden[] = {5, 4, -1, 3, 2, -2, 1, 0};
    // Each of the eight characters takes an eighth of the parent's width. For i = 0 the digit with
    // index 5 spans 0 to 0.125; for i = 2 the entry -1 gives colon 0, from 0.25 to 0.375; for i =
    // 5 the entry -2 gives colon 1, from 0.625 to 0.75.
    for (int i = 0; i < 8; ++i) {
        const Caja caja{{i / 8.0, 0}, {(i + 1) / 8.0, 1}};
        if (orden[i] >= 0) {
            // Digits are stored by their place value, not by screen position, so index 0 is the
            // units of the seconds whatever the drawing order.
            digitos[static_cast<std::size_t>(orden[i])] =
                &Texto(parent, "D" + std::to_string(orden[i]), {}, style, caja, 28);
            digitos[static_cast<std::size_t>(orden[i])]->SetText(QStringLiteral("0"));
        } else {
            auto& colon = Texto(parent, "DosPuntos" + std::to_string(-orden[i] - 1), {}, style, caja, 28);
            colon.SetText(QStringLiteral(":"));
            // A caller that passes null still gets its colons drawn; it just keeps no pointer to
            // them.
            if (dosPuntos) (*dosPuntos)[static_cast<std::size_t>(-orden[i] - 1)] = &colon;
        }
    }
}

}  // namespace

void ConstruirBaseJuego(Scene& scene, const CrearMapaJuego& crearMapa) {
    NodosJuego n;
    auto& canvas = scene.AddRoot("Canvas");

    // The map fills the screen behind everything when open.
    auto& camaraMapa = Objeto(canvas, "CamaraMapa", {}, false);
    n.camaraMapa = &camaraMapa;
    n.fondoMapa = &Panel(camaraMapa, "FondoMapa", QStringLiteral("mapBackground"));
    // The city map, unless the caller brings its own (a scripted one in tests).
    GameObject& sitioMapa = Objeto(camaraMapa, "Mapa");
    // Exactly one source supplies the map. With a caller's factory this pointer stays null, which
    // later skips the wiring that only the city map has.
    MapaDelJuego* mapaDelJuego = crearMapa ? nullptr : &CrearMapaDelJuego(scene.app(), sitioMapa);
    IMapaJuego* mapa = crearMapa ? crearMapa(sitioMapa) : mapaDelJuego;

    auto& principal = Objeto(canvas, "PantallaPrincipal");
    n.pantallaPrincipal = &principal;
    auto& barra = Panel(principal, "BarraReloj", QStringLiteral("clockBar"), {{0, 0.9}, {1, 1}}).gameObject();
    auto& reloj = Objeto(barra, "Reloj", {{0.2, 0.1}, {0.8, 0.9}});
    Digitos(reloj, n.reloj, &n.dosPuntos, QStringLiteral("clock"));
    // The box has negative heights, so it hangs below the clock bar: the bar is 0.1 of the main
    // screen high, which puts the panel between 0.84 and 0.9 of that screen.
    auto& penalizacion = Objeto(barra, "Penalizacion", {{0.3, -0.6}, {0.8, 0}}, false);
    n.panelPenalizacion = &penalizacion;
    std::array<ui::Text*, 6> digitosPenalizacion{};
    auto& signo = Texto(penalizacion, "Signo", {}, QStringLiteral("penalty"), {{-0.12, 0}, {0, 1}}, 20);
    Digitos(penalizacion, digitosPenalizacion, nullptr, QStringLiteral("penalty"));
    // Digitos fills an array of exactly six, so the digits pass through a temporary one. Places 0
    // to 5 keep the same place-value order as the clock, and place 6 holds the sign.
    for (std::size_t i = 0; i < 6; ++i) n.penalizacion[i] = digitosPenalizacion[i];
    n.penalizacion[6] = &signo;

    auto& personajes =
        Panel(principal, "PanelPersonajes", QStringLiteral("card"), {{0.05, 0.62}, {0.95, 0.86}}, false).gameObject();
    n.panelPersonajes = &personajes;
    n.fotoPersonaje = &Imagen(personajes, "Foto", {}, QStringLiteral("portrait"), {{0.03, 0.1}, {0.33, 0.9}});
    n.nombrePersonaje = &Texto(personajes, "Nombre", {}, QStringLiteral("title"), {{0.38, 0.3}, {0.97, 0.7}}, 20);

    n.pantallaAcertijo = &Objeto(principal, "PantallaAcertijo", {{0, 0.1}, {1, 0.6}}, false);
    n.imagenMapaAcertijo = &Imagen(*n.pantallaAcertijo, "ImagenMapa", {}, QStringLiteral("picture"));

    auto& botones = Objeto(principal, "BotonesMapa", {{0, 0}, {1, 0.1}});
    n.botonMapa = &Boton(botones, "BotonMapa", QStringLiteral("Mapa"), QStringLiteral("mapButton"),
                         {{0.38, 0.05}, {0.62, 0.95}}, {}, false);
    n.gaugeBotonMapa = &Imagen(n.botonMapa->gameObject(), "Gauge", {}, QStringLiteral("gauge"));
    n.gaugeBotonMapa->gameObject().SetActive(false);
    // The gauge starts hidden and empty, so showing it later does not flash a full one.
    n.gaugeBotonMapa->SetFillAmount(0);
    n.marcoBotonMapa = &Objeto(n.botonMapa->gameObject(), "Marco", {}, false);
    // Only the object is kept here, not the button, so the click wiring at the end has to look the
    // Button component up again.
    n.botonCentrar = &Boton(botones, "BotonCentrar", QStringLiteral("Centrar"), QStringLiteral("secondary"),
                            {{0.05, 0.05}, {0.3, 0.95}}, {}, false)
                          .gameObject();
    auto& distancia =
        Boton(botones, "BotonDistancia", {}, QStringLiteral("secondary"), {{0.7, 0.05}, {0.95, 0.95}}, {}, false);
    n.botonDistancia = &distancia.gameObject();
    auto& textoDistancia = Texto(distancia.gameObject(), "Distancia", {}, QStringLiteral("caption"));

    // The quiz is set up in two halves: its nodes must be in n before the session is constructed,
    // while ConectarPanelQuiz needs the finished session.
    ConstruirPanelQuiz(principal, n);

    n.notBiblio =
        &Imagen(principal, "NotBiblio", QStringLiteral("badge"), QStringLiteral("badge"), {{0.85, 0.82}, {0.97, 0.88}})
             .gameObject();
    n.notBiblio->SetActive(false);

    auto& inicio =
        Panel(canvas, "CartelInicio", QStringLiteral("card"), {{0.08, 0.3}, {0.92, 0.7}}, false).gameObject();
    n.cartelInicio = &inicio;
    n.cartelInicioImagen = &Imagen(inicio, "Imagen", {}, QStringLiteral("picture"), {{0.05, 0.35}, {0.95, 0.95}});
    n.cartelInicioTitulo = &Texto(inicio, "Titulo", {}, QStringLiteral("title"), {{0.05, 0.18}, {0.95, 0.33}}, 22);
    n.cartelInicioSubtitulo = &Texto(inicio, "Subtitulo", {}, QStringLiteral("body"), {{0.05, 0.03}, {0.95, 0.18}});

    n.camaraVideo = &Panel(canvas, "CamaraVideo", QStringLiteral("video"), {}, false).gameObject();
    // This layer is the gateway's canvasPadre, so it must exist before the gateway is wired.
    n.capaCarteles = &Objeto(canvas, "CapaCarteles");
    n.textoDev = &Texto(canvas, "TextoDev", {}, QStringLiteral("dev"), {{0, 0.86}, {1, 0.9}}, 10);

    // Gateway and session live on the same root object and so share its lifetime. Each needs the
    // other, so the gateway is added first and the two links are set once both exist.
    auto& control = scene.AddRoot(kObjetoControlBaseJuego);
    auto& gateway = control.AddComponent<BaseDeDatosInGame>();
    gateway.cartelAviso = [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); };
    gateway.cartelExplicacion = [](GameObject& parent) -> CartelExplicacion& {
        return CrearCartelExplicacion(parent, 0);
    };
    gateway.canvasPadre = n.capaCarteles;
    gateway.textoDev = RefTo(*n.textoDev);
    // Every node stored in n has to be filled in before this line, because the session takes n as
    // it is now. A new node added to this screen belongs above it.
    auto& base = control.AddComponent<controlBaseJuego>(
        n, [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); }, mapa);
    gateway.baseJuego = RefTo(base);
    base.baseDeDatosInGame = &gateway;
    base.controladorPistas = &ConstruirPistas(principal, base);
    ConectarPanelQuiz(base.n, base);
    if (mapaDelJuego) {
        // The map shows the target only while the session allows it, and writes the distance into
        // the session's distance button.
        mapaDelJuego->mapa().SetPuedoVerMarcas([ref = RefTo(base)] {
            // Without a live session the answer is false, so the target stays hidden.
            const auto* b = ref.get();
            return b && b->puedoVerMarcasEnMapa;
        });
        // The label was created with the button row, long before the map could be linked to it. A
        // map from the caller's factory does not get this label.
        mapaDelJuego->mapa().SetDistanciaObjetivo(textoDistancia);
    }
    // The listener holds a Ref and not a plain pointer, so a click that arrives once the session
    // is gone does nothing.
    n.botonMapa->onClick.AddListener([ref = RefTo(base)] {
        if (auto* b = ref.get()) b->abirMapa(false);
    });
    // The teams' positions under the clock, the help overlays, and the permission panels on top.
    ConstruirPosiciones(principal, RefTo(base));
    ConstruirAyudas(canvas, RefTo(base));
    ConstruirAvisoGPS(canvas);
    ConstruirAvisoCamara(canvas, false);
    // The guided help bubble, told of the game's moments.
    auto& tutorial = ConstruirAyudaTutorial(canvas, [ref = RefTo(base)](const char* clip) {
        if (auto* b = ref.get()) b->audioSourcePlay(clip);
    });
    // The guide sits on the bubble's own object and is given both the session it follows and the
    // bubble it speaks through.
    auto& guia = tutorial.gameObject().AddComponent<GuiaDelJuego>();
    guia.baseJuego = RefTo(base);
    guia.tutorial = RefTo(tutorial);
    n.botonCentrar->GetComponent<ui::Button>()->onClick.AddListener([ref = RefTo(base)] {
        if (auto* b = ref.get()) b->CentrarMapa();
    });
}

// Gives the end screen a builder of the form that the scene registry takes.
void ConstruirEscenaFin(Scene& scene) {
    ConstruirFin(scene);
}

void RegistrarEscenasJuego(App& app, CrearMapaJuego crearMapa) {
    // The factory is captured by value because the builder runs after this function has returned.
    // An empty factory is valid and selects the city map.
    app.scenes().Register(kEscenaBaseJuego, [crearMapa](Scene& scene) { ConstruirBaseJuego(scene, crearMapa); });
    app.scenes().Register(kEscenaPrueba, ConstruirEscenaPrueba);
    // An end scene registered earlier is kept, so a caller that wants its own must register it
    // before calling this function. The two scenes above are registered without such a test.
    if (!app.scenes().IsRegistered(kEscenaFin)) app.scenes().Register(kEscenaFin, ConstruirEscenaFin);
    RegistrarAcertijosCamaraProvisionales(app);
}

}  // namespace omb
