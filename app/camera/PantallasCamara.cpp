/*
 * Builds the object trees of five camera scenes in code: each builder adds a root canvas, creates
 * the scene's components and widgets, and stores pointers to the widgets in the controller's
 * fields. Button presses travel the other way, through callbacks that hold a RefTo handle and call
 * a controller method while the handle still yields one. The two sensor riddles share a helper for
 * their header and give-up button. Two registration functions tie these builders, and the souvenir
 * photo's, to the scene names: one for the scene manager alone, one with a QML view per scene.
 */
#include "app/camera/PantallasCamara.h"

#include <QUrl>

#include "app/camera/AcertijosSensores.h"
#include "app/camera/ControladorAR.h"
#include "app/camera/ControladorJuego360.h"
#include "app/camera/SacarFoto.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {

using namespace menu;

void ConstruirVuforiaMaster(Scene& scene) {
    auto& canvas = scene.AddRoot("CanvasPrincipalVuforia");
    // The root gets its Layout by hand. Objects made with Objeto come with one, and the
    // GetComponent<ui::Layout>() calls in these builders use it without a null check.
    canvas.AddComponent<ui::Layout>();
    auto& ar = Objeto(canvas, kObjetoControladorAR).AddComponent<ControladorAR>();
    // The button callbacks below outlive this function, so they capture this handle instead of a
    // reference to ar, and do nothing once get() returns null.
    auto ref = RefTo(ar);
    ar.fondoCamara = &Imagen(canvas, "FondoCamara", {}, QStringLiteral("cameraFeed"));
    ar.contenedorObjetos = &Objeto(canvas, "ContenedorObjetos");
    // The corner marks and the found effect use the same rectangle, 0.1 to 0.9 across and 0.3 to
    // 0.75 in height, so both frame the same part of the camera picture. Only the effect starts
    // hidden.
    ar.marcasFotoEsquinas = &Objeto(canvas, "MarcasFotoEsquinas", {{0.1, 0.3}, {0.9, 0.75}});
    ar.particulasEncontrado = &Objeto(canvas, "ParticulasEncontrado", {{0.1, 0.3}, {0.9, 0.75}}, false);

    auto& buscar = Panel(canvas, "BuscarImagenMensaje", QStringLiteral("arSearch"), {{0.05, 0.8}, {0.95, 0.93}}, false);
    // Anchors are fractions of the parent. Starting at 0.3 of the panel means 0.05 + 0.3 * 0.9 =
    // 0.32 of the canvas, which keeps the text clear of the hint picture that ends at 0.3.
    Texto(buscar.gameObject(), "Texto", QStringLiteral("BuscarImagenAR"), QStringLiteral("arSearchText"),
          {{0.3, 0}, {1, 1}}, 18);
    ar.buscarImagenMensaje = &buscar.gameObject();
    // The hint lies over the left end of the message panel but is a child of the canvas, so
    // switching the panel on or off does not touch it. Each of the two has to be shown and hidden
    // on its own.
    ar.imagePista = &Imagen(canvas, "ImagePista", {}, QStringLiteral("arHint"), {{0.07, 0.815}, {0.3, 0.915}});
    ar.imagePista->gameObject().SetActive(false);

    ar.botonResolver = &Boton(canvas, "BotonResolver", QStringLiteral("Rendirse"), QStringLiteral("giveUp"),
                              {{0.25, 0.04}, {0.75, 0.11}}, [ref] {
                                  if (auto* c = ref.get()) c->pulsarBotonResolver();
                              });
    // The button starts locked and its fill at 0, so the player cannot give up the moment the
    // scene opens.
    ar.botonResolver->SetInteractable(false);
    ar.botonResolverFill = &Imagen(ar.botonResolver->gameObject(), "Fill", {}, QStringLiteral("giveUpFill"));
    ar.botonResolverFill->SetFillAmount(0);

    // Unlike the search message, this panel starts visible. Its button is what calls AddImagenes,
    // so on this screen the player sees the explanation before that step.
    auto& inicial = Panel(canvas, "PanelMensajeInicial", QStringLiteral("arIntro"), {{0.06, 0.22}, {0.94, 0.78}});
    Texto(inicial.gameObject(), "Titulo", QStringLiteral("TituloAR"), QStringLiteral("arIntroTitle"),
          {{0.08, 0.78}, {0.92, 0.94}}, 26);
    Texto(inicial.gameObject(), "Texto", QStringLiteral("ExplicacionAR"), QStringLiteral("arIntroText"),
          {{0.08, 0.3}, {0.92, 0.76}}, 17);
    Boton(inicial.gameObject(), "BotonEmpezar", QStringLiteral("EmpezarAR"), QStringLiteral("primary"),
          {{0.2, 0.06}, {0.8, 0.2}}, [ref] {
              if (auto* c = ref.get()) c->AddImagenes();
          });
    ar.panelMensajeInicial = &inicial.gameObject();

    // Developer overlay, 100 px in from the edges.
    auto& prueba = Objeto(canvas, "PanelPrueba", {}, false);
    // The offsets add to the anchors, so a positive minimum and a negative maximum both shrink the
    // panel. On a canvas 1080 wide it runs from 100 to 980.
    prueba.GetComponent<ui::Layout>()->SetOffsetMin({100, 100});
    prueba.GetComponent<ui::Layout>()->SetOffsetMax({-100, -100});
    Boton(prueba, "CapturarAR", {}, QStringLiteral("dev"), {{0, 0.8}, {1, 0.9}}, [ref] {
        // Resolver returns a task, so its result goes to StartTask on the same controller, which
        // ties the running task to that component.
        if (auto* c = ref.get()) c->StartTask(c->Resolver());
    });
    Boton(prueba, "BorrarObjeto", {}, QStringLiteral("dev"), {{0, 0.65}, {1, 0.75}}, [ref] {
        if (auto* c = ref.get()) c->BorrarObjetos();
    });
    Boton(prueba, "AutoFocus", {}, QStringLiteral("dev"), {{0, 0.5}, {1, 0.6}}, [ref] {
        // The flag is read at the moment of the press, not when the screen is built, so the button
        // acts as a toggle.
        if (auto* c = ref.get()) c->SwitchAutofocus(!c->mAutofocusEnabled);
    });
    ar.panelPrueba = &prueba;
}

void ConstruirJuego360(Scene& scene) {
    auto& canvas = scene.AddRoot("Canvas360");
    canvas.AddComponent<ui::Layout>();
    auto& j = Objeto(canvas, kObjetoControladorJuego).AddComponent<ControladorJuego360>();
    auto ref = RefTo(j);
    j.vista = &Imagen(canvas, "Vista", {}, QStringLiteral("panorama"));
    // The touch surface sits on the panorama's own object, so it covers the same area as the
    // picture and needs no rectangle of its own.
    j.superficie = &j.vista->gameObject().AddComponent<ui::TouchSurface>();
    // Equal minimum and maximum anchors make a point, not an area, so these markers get no size
    // from their anchors. The target and the sight both start at the centre, and only the target
    // is hidden.
    j.objetivo = &Objeto(canvas, "Objetivo", {{0.5, 0.5}, {0.5, 0.5}}, false);
    Objeto(canvas, "Mira", {{0.5, 0.5}, {0.5, 0.5}});
    j.indicador = &Objeto(canvas, "Indicador", {{0.5, 0.2}, {0.5, 0.2}});
    // The arrow shares its anchor point with the indicator and starts hidden, so at first only the
    // indicator is seen there.
    j.flecha = &Objeto(canvas, "Flecha", {{0.5, 0.2}, {0.5, 0.2}}, false);

    auto& barra = Panel(canvas, "Barra", QStringLiteral("energyFrame"), {{0.1, 0.88}, {0.9, 0.93}});
    j.energyMy = &Imagen(barra.gameObject(), "Energia", {}, QStringLiteral("energyFill"));
    Texto(canvas, "TextoEnergia", QStringLiteral("Energia360"), QStringLiteral("energyLabel"),
          {{0.1, 0.935}, {0.9, 0.97}}, 14);

    // The controller keeps the button's GameObject rather than the Button, because the field is
    // used for showing and hiding. It starts hidden since the explanation panel is already open
    // when the scene begins.
    j.botonMostrarAyuda360 =
        &Boton(canvas, "BotonMostrarAyuda360", {}, QStringLiteral("help"), {{0.84, 0.03}, {0.96, 0.09}}, [ref] {
             if (auto* c = ref.get()) c->MostrarAyuda();
         }).gameObject();
    j.botonMostrarAyuda360->SetActive(false);

    auto& conseguido = Panel(canvas, "ConseguidoPanel", QStringLiteral("success"), {{0.1, 0.42}, {0.9, 0.58}}, false);
    Texto(conseguido.gameObject(), "Texto", QStringLiteral("Conseguido360"), QStringLiteral("successText"), {}, 24);
    j.conseguidoPanel = &conseguido.gameObject();

    auto& explicacion = Panel(canvas, "PanelExplicacion", QStringLiteral("arIntro"), {{0.06, 0.22}, {0.94, 0.78}});
    Texto(explicacion.gameObject(), "Titulo", QStringLiteral("Titulo360"), QStringLiteral("arIntroTitle"),
          {{0.08, 0.78}, {0.92, 0.94}}, 26);
    Texto(explicacion.gameObject(), "Texto", QStringLiteral("Explicacion360"), QStringLiteral("arIntroText"),
          {{0.08, 0.3}, {0.92, 0.76}}, 17);
    Boton(explicacion.gameObject(), "BotonCerrar", QStringLiteral("Entendido"), QStringLiteral("primary"),
          {{0.2, 0.06}, {0.8, 0.2}}, [ref] {
              if (auto* c = ref.get()) c->CerrarExplicacion();
          });
    j.panelExplicacion = &explicacion.gameObject();

    // Developer overlay, 100 px in from the edges.
    auto& prueba = Objeto(canvas, "PanelPrueba", {}, false);
    prueba.GetComponent<ui::Layout>()->SetOffsetMin({100, 100});
    prueba.GetComponent<ui::Layout>()->SetOffsetMax({-100, -100});
    j.panelPrueba = &prueba;
    // The text starts empty and takes the overlay from 0.62 up; the buttons made below begin at
    // 0.6 and go down.
    j.textoPrueba = &Texto(prueba, "Lecturas", {}, QStringLiteral("dev"), {{0, 0.62}, {1, 1}}, 12);
    // One row per developer button: the object name and the controller method it runs. The pointer
    // type admits only methods without arguments that return nothing, so an action of another
    // shape needs a wrapper method.
    struct BotonPrueba {
        const char* nombre;
        void (ControladorJuego360::*accion)();
    };
    const BotonPrueba botones[] = {{"CambiaIndicador", &ControladorJuego360::CambiaIndicador},
                                   {"Giroscopio", &ControladorJuego360::CambiaGiroscopio},
                                   {"Centrar", &ControladorJuego360::Centrar},
                                   {"QuitarParent", &ControladorJuego360::QuitarParent},
                                   {"TargetCamera", &ControladorJuego360::TargetCamara},
                                   {"RotarPoco", &ControladorJuego360::cambioElGiroDeLaBolaPoco},
                                   {"Rotar", &ControladorJuego360::cambioElGiroDeLaBola},
                                   {"ObjetivoLookAt", &ControladorJuego360::ObjetivoLookAt}};
    for (std::size_t i = 0; i < std::size(botones); ++i) {
        // Each button is 0.065 high in steps of 0.075, which leaves a gap of 0.01. The first spans
        // 0.535 to 0.6 and the eighth, at i = 7, spans 0.01 to 0.075. A ninth row would fall below
        // the panel unless the step is made smaller.
        const double arriba = 0.6 - 0.075 * static_cast<double>(i);
        // The method pointer is copied into the callback because the table is a local array, gone
        // by the time a button is pressed.
        Boton(prueba, botones[i].nombre, {}, QStringLiteral("dev"), {{0, arriba - 0.065}, {1, arriba}},
              [ref, accion = botones[i].accion] {
                  if (auto* c = ref.get()) (c->*accion)();
              });
    }
}

void ConstruirFotoAcertijo(Scene& scene) {
    // The root has the same name as the one in ConstruirVuforiaMaster, so a lookup by this name
    // does not tell the two scenes apart.
    auto& canvas = scene.AddRoot("CanvasPrincipalVuforia");
    canvas.AddComponent<ui::Layout>();
    // The live picture is handled by the same component as in the souvenir photo scene. It needs
    // only the background image to draw on; the controller for the shot is a separate object.
    auto& camara = Objeto(canvas, "CamaraSmartphone").AddComponent<CamaraSmartphone>();
    camara.background = &Imagen(canvas, "Background", {}, QStringLiteral("cameraFeed"));
    auto& foto = Objeto(canvas, "ControladorFoto").AddComponent<CompassPhotoController>();
    auto ref = RefTo(foto);
    Texto(canvas, "Texto", QStringLiteral("FotoAcertijo"), QStringLiteral("arSearchText"), {{0.08, 0.84}, {0.92, 0.93}},
          18);
    foto.botonTakePic =
        &Boton(canvas, "BotonTakePic", {}, QStringLiteral("shutter"), {{0.38, 0.04}, {0.62, 0.15}}, [ref] {
            if (auto* c = ref.get()) c->PulsaBotTakePic();
        });
    foto.fadeAnimator = &Objeto(canvas, "Flash", {}, false);
}

namespace {

// What both sensor riddles put on their canvas: title and how to play, the give-up button with its
// fill, and the riddle controller's links to them.
void Comunes(GameObject& canvas, puzzles::ControlAcertijo& c, const char* escena, const QString& titulo,
             const QString& explicacion) {
    // The helper writes through the base type, so it can fill in either riddle. The builders call
    // it last, after setting the fields that belong to their own controller.
    c.escena = escena;
    c.canvasAcertijo = &canvas;
    auto& cabecera = Panel(canvas, "Cabecera", QStringLiteral("riddleCard"), {{0.05, 0.8}, {0.95, 0.93}});
    Texto(cabecera.gameObject(), "Titulo", titulo, QStringLiteral("riddleTitle"), {{0.05, 0.5}, {0.95, 0.95}}, 22);
    Texto(cabecera.gameObject(), "Explicacion", explicacion, QStringLiteral("riddleStatement"),
          {{0.05, 0.05}, {0.95, 0.5}}, 15);
    // This text has the same rectangle as the explanation above and starts empty, so until
    // something is written into it only the explanation can be read. Writing to it while the
    // explanation is visible would overlap the two.
    c.txtAcertijo = &Texto(cabecera.gameObject(), "TxtAcertijo", {}, QStringLiteral("riddleStatement"),
                           {{0.05, 0.05}, {0.95, 0.5}}, 15);
    // The handle is to the base class, so a single callback serves both riddles and the press
    // reaches whichever controller was passed in.
    auto ref = RefTo(c);
    c.botonResolver = &Boton(canvas, "BotonResolver", QStringLiteral("Rendirse"), QStringLiteral("giveUp"),
                             {{0.3, 0.03}, {0.7, 0.09}}, [ref] {
                                 if (auto* x = ref.get()) x->pulsarBotonResolver();
                             });
    c.botonResolverFill = &Imagen(c.botonResolver->gameObject(), "Relleno", {}, QStringLiteral("gauge"));
    c.botonResolverFill->SetFillAmount(0);
}

}  // namespace

void ConstruirJuegoSoplar(Scene& scene) {
    auto& canvas = scene.AddRoot("CanvasAcertijo");
    canvas.AddComponent<ui::Layout>();
    // The microphone first, so that it is recording when the riddle looks at it.
    auto& polvoObjeto = Objeto(canvas, "Microfono");
    auto& mic = polvoObjeto.AddComponent<MicroPhoneController>();
    auto& acertijo = Objeto(canvas, kObjetoControladorJuego).AddComponent<AcertijoSoplar>();
    acertijo.microfono = &mic;
    acertijo.cuadro = &Imagen(canvas, "Cuadro", {}, QStringLiteral("riddlePicture"), {{0.06, 0.27}, {0.94, 0.77}});
    // The dust is a child of the picture with no rectangle of its own, so it follows the picture
    // if that is moved or resized.
    mic.dustImage = &Imagen(acertijo.cuadro->gameObject(), "Polvo", {}, QStringLiteral("dust"));
    mic.dustImage->SetSprite(ui::MakeSprite(TexturaPolvo(360, 420)));
    // The texture is made at 360 by 420, which need not match the shape of the picture on a given
    // screen. Stretching it avoids uncovered strips at the edges that keeping its proportions
    // would leave.
    mic.dustImage->SetPreserveAspect(false);
    auto& viento = Objeto(acertijo.cuadro->gameObject(), "Viento", {}, false);
    // The slider's object is hidden and the slider is not interactable, so the player cannot move
    // it; its value can come only from code.
    acertijo.viento = &viento.AddComponent<ui::Slider>();
    acertijo.viento->SetInteractable(false);

    auto& barra = Panel(canvas, "Barra", QStringLiteral("meterFrame"), {{0.1, 0.17}, {0.9, 0.23}});
    // Anchors above 1 place the labels outside their parent, on top of the bar. The bar spans 0.17
    // to 0.23, so 1.6 of its height ends at 0.17 + 1.6 * 0.06 = 0.266, just under the picture that
    // starts at 0.27.
    Texto(barra.gameObject(), "Etiqueta", QStringLiteral("PolvoLimpio"), QStringLiteral("meterLabel"),
          {{0, 1}, {0.7, 1.6}}, 14);
    acertijo.textoProgreso =
        &Texto(barra.gameObject(), "Porcentaje", {}, QStringLiteral("meterValue"), {{0.7, 1}, {1, 1.6}}, 14);
    acertijo.progreso = &Imagen(barra.gameObject(), "Progreso", {}, QStringLiteral("meterFill"));
    acertijo.progreso->SetFillAmount(0);
    auto& soplo = Panel(canvas, "Soplo", QStringLiteral("meterFrame"), {{0.1, 0.11}, {0.9, 0.135}});
    acertijo.medidor = &Imagen(soplo.gameObject(), "Medidor", {}, QStringLiteral("meterFill"));
    acertijo.medidor->SetFillAmount(0);

    // The notice is built in every run and starts hidden, so the riddle only has to switch it on.
    // It lies over the middle of the picture.
    auto& sinMic = Panel(canvas, "SinMicrofono", QStringLiteral("riddleCard"), {{0.1, 0.42}, {0.9, 0.6}}, false);
    Texto(sinMic.gameObject(), "Texto", QStringLiteral("SinMicrofono"), QStringLiteral("riddleStatement"),
          {{0.06, 0.1}, {0.94, 0.9}}, 17);
    acertijo.sinMicrofono = &sinMic.gameObject();
    // The shared parts fit the space left free here: the header starts at 0.8, above the picture's
    // end at 0.77, and the give-up button ends at 0.09, below the meter that starts at 0.11.
    Comunes(canvas, acertijo, kEscenaSoplar, QStringLiteral("TituloSoplar"), QStringLiteral("ExplicacionSoplar"));
}

void ConstruirJuegoParticulas(Scene& scene) {
    auto& canvas = scene.AddRoot("CanvasAcertijo");
    canvas.AddComponent<ui::Layout>();
    // Touches are taken by an object of their own that covers the canvas, so the player need not
    // touch the figure itself to steer it.
    auto& zona = Objeto(canvas, "Zona");
    auto& superficie = zona.AddComponent<ui::TouchSurface>();
    auto& detector = Objeto(canvas, "Detector").AddComponent<ParticleDetector>();
    auto& particulas = Objeto(canvas, "Particulas");
    auto& emisor = particulas.AddComponent<EmisorParticulas>();
    emisor.detector = &detector;
    emisor.superficie = &superficie;
    // The sixteen particles are made once and handed over as a list of layouts. They start hidden
    // and at height 1.1, beyond the canvas edge at 1, so none shows up in the play area before it
    // is placed.
    for (int i = 0; i < 16; ++i) {
        auto& p = Objeto(particulas, "P" + std::to_string(i), {{0.5, 1.1}, {0.5, 1.1}}, false);
        emisor.dibujos.push_back(p.GetComponent<ui::Layout>());
    }
    // The height comes from the emitter's own constant, so the figure is drawn on the same line
    // that the emitter's code refers to. Changing the number here alone would separate the two.
    emisor.jugador =
        Objeto(canvas, "Jugador", {{0.5, EmisorParticulas::kAltoJugador}, {0.5, EmisorParticulas::kAltoJugador}})
            .GetComponent<ui::Layout>();
    detector.part = &particulas;
    detector.winText = &Texto(canvas, "WinText", {}, QStringLiteral("winText"), {{0.1, 0.45}, {0.9, 0.58}}, 30);

    auto& acertijo = Objeto(canvas, kObjetoControladorJuego).AddComponent<AcertijoParticulas>();
    acertijo.detector = &detector;
    // The emitter is kept through a handle that has to be asked with get(), while the detector is
    // a plain pointer.
    acertijo.emisor = RefTo(emisor);
    // The readouts stack under the header, which starts at 0.8: time at 0.77 to 0.795, this bar at
    // 0.735 to 0.765, hits at 0.7 to 0.73. In each text row a fixed label takes the left half and
    // an empty value text the right.
    auto& barra = Panel(canvas, "Barra", QStringLiteral("meterFrame"), {{0.1, 0.735}, {0.9, 0.765}});
    acertijo.progreso = &Imagen(barra.gameObject(), "Progreso", {}, QStringLiteral("meterFill"));
    acertijo.progreso->SetFillAmount(0);
    Texto(canvas, "EtiquetaTiempo", QStringLiteral("SinTocar"), QStringLiteral("meterLabel"),
          {{0.1, 0.77}, {0.5, 0.795}}, 14);
    acertijo.textoTiempo =
        &Texto(canvas, "TextoTiempo", {}, QStringLiteral("meterValue"), {{0.5, 0.77}, {0.9, 0.795}}, 14);
    Texto(canvas, "EtiquetaGolpes", QStringLiteral("Golpes"), QStringLiteral("meterLabel"), {{0.1, 0.7}, {0.5, 0.73}},
          14);
    acertijo.textoGolpes =
        &Texto(canvas, "TextoGolpes", {}, QStringLiteral("meterValue"), {{0.5, 0.7}, {0.9, 0.73}}, 14);
    Comunes(canvas, acertijo, kEscenaParticulas, QStringLiteral("TituloParticulas"),
            QStringLiteral("ExplicacionParticulas"));
}

// These six scenes must match the six in RegisterCameraScenes. A scene added to just one of the
// lists would be missing either from headless runs or from the real screens.
void RegistrarEscenasCamara(App& app) {
    app.scenes().Register(kEscenaSoplar, ConstruirJuegoSoplar);
    app.scenes().Register(kEscenaParticulas, ConstruirJuegoParticulas);
    app.scenes().Register(kEscenaFotoAcertijo, ConstruirFotoAcertijo);
    app.scenes().Register(kEscenaVuforia, ConstruirVuforiaMaster);
    app.scenes().Register(kEscenaJuego360, ConstruirJuego360);
    app.scenes().Register(kEscenaSacarFoto, ConstruirSacarFoto);
}

// The App parameter has no name because everything goes through the bridge. Each qrc path has to
// name a view compiled into the resources, since the compiler does not check the string.
void RegisterCameraScenes(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaVuforia, ConstruirVuforiaMaster,
                    QUrl(QStringLiteral("qrc:/views/camera/VuforiaMaster.qml")));
    bridge.AddScene(kEscenaJuego360, ConstruirJuego360, QUrl(QStringLiteral("qrc:/views/camera/Juego360.qml")));
    bridge.AddScene(kEscenaFotoAcertijo, ConstruirFotoAcertijo,
                    QUrl(QStringLiteral("qrc:/views/camera/FotoAcertijo.qml")));
    bridge.AddScene(kEscenaSacarFoto, ConstruirSacarFoto, QUrl(QStringLiteral("qrc:/views/camera/SacarFoto.qml")));
    bridge.AddScene(kEscenaSoplar, ConstruirJuegoSoplar, QUrl(QStringLiteral("qrc:/views/camera/JuegoSoplar.qml")));
    bridge.AddScene(kEscenaParticulas, ConstruirJuegoParticulas,
                    QUrl(QStringLiteral("qrc:/views/camera/JuegoParticulas.qml")));
}

}  // namespace omb
