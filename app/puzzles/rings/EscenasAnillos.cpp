/*
 * Builds the three ring games: the spinner, the swap rings and the letter lock. Each builder reads
 * the chosen level, makes the common root, adds the game's component and then creates the pieces,
 * handing the component pointers to them. The hint and solve buttons come last and call methods of
 * that component or of its helper. The rules of play are in the components; what is decided here
 * is the geometry and which level value goes where.
 */
#include "app/puzzles/rings/EscenasAnillos.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/Construir.h"
#include "app/puzzles/common/ConstruirMinijuego.h"
#include "app/puzzles/rings/CircularScroll.h"
#include "app/puzzles/rings/MoverCirculo.h"
#include "app/puzzles/rings/NivelesAnillos.h"
#include "app/puzzles/rings/SpinnerPuzzle.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb {

namespace {

using menu::Caja;

// Returns a square picture as large as the whole disc, with everything outside the segment
// transparent. Pieces cut this way fit together when laid over each other at the same size, with
// no offset to work out. `s.n` must not be 0.
QImage CortarSector(const QImage& imagen, const anillos::Sector& s) {
    const int lado = std::min(imagen.width(), imagen.height());
    QImage out(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new `QImage` has undefined pixels, so it has to be cleared before painting.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    const double c = lado / 2.0, ancho = 360.0 / s.n;
    // Qt's arc angles run counter-clockwise as seen, like the world's.
    QPainterPath sector;
    // The radii are fractions of the half side, so 1.0 touches the edge of the square.
    const QRectF fuera(c - s.radioMax * c, c - s.radioMax * c, 2 * s.radioMax * c, 2 * s.radioMax * c);
    const QRectF dentro(c - s.radioMin * c, c - s.radioMin * c, 2 * s.radioMin * c, 2 * s.radioMin * c);
    // Moving to the start of the arc first keeps a line from the origin out of the outline.
    sector.arcMoveTo(fuera, s.k * ancho);
    sector.arcTo(fuera, s.k * ancho, ancho);
    // The inner arc runs backwards so that the outline closes as one band. For segment 1 of 4 the
    // outer arc goes from 90 to 180 degrees and the inner one from 180 back to 90.
    sector.arcTo(dentro, (s.k + 1) * ancho, -ancho);
    sector.closeSubpath();
    painter.setClipPath(sector);
    // Takes the centred square of the picture: from 800 by 600 it uses a side of 600, starting 100
    // pixels from the left.
    painter.drawImage(QPointF(0, 0), imagen,
                      QRectF((imagen.width() - lado) / 2.0, (imagen.height() - lado) / 2.0, lado, lado));
    // A fine seam between segments.
    painter.setClipping(false);
    // The seam grows with the picture but is at least 2 pixels wide: a side of 600 gives 3.
    painter.setPen(QPen(QColor(40, 30, 20, 200), std::max(2.0, lado / 200.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sector);
    return out;
}

}  // namespace

void ConstruirSpinner(Scene& scene) {
    App& app = scene.app();
    const NivelSpinner nivel = LeerNivelElegido<NivelSpinner>(app, kTipoNivelSpinner, LeerNivelSpinner);
    auto& root = RaizMinijuego(scene, kEscenaSpinner, "TituloSpinner");
    auto& spinner = root.AddComponent<SpinnerPuzzle>();
    spinner.escena = nivel.escena;
    spinner.imagenPuzzle2 = ui::MakeSprite(NivelesMinijuegos::De(app).Imagen(nivel.imagen));
    // The result of `Find` is used without a test, so the common root must already contain
    // "Resuelto". The other two builders rely on the same thing.
    spinner.resuelto = root.Find("Resuelto")->GetComponent<ui::Text>();
    auto& tablero = menu::Objeto(root, "Tablero", Caja{{0.04, 0.25}, {0.96, 0.8}});
    spinner.tablero = &tablero.AddComponent<ui::TouchSurface>();
    for (int i = 0; i < nivel.anillos; ++i) {
        auto& anillo = menu::Objeto(tablero, "Anillo" + std::to_string(i));
        anillo.AddComponent<ui::Image>();
        auto& circulo = anillo.AddComponent<circularPuzzles>();
        // The rings share the radius equally: of 4 rings, ring 1 goes from 0.25 to 0.5. The cast
        // avoids an integer division, which would give 0 for every inner radius.
        circulo.radioMin = static_cast<double>(i) / nivel.anillos;
        circulo.radioMax = static_cast<double>(i + 1) / nivel.anillos;
        circulo.casiBienPuestaPieza = static_cast<float>(nivel.casiBienPuestaPieza);
        // Each ring's image component gets a pointer to the spinner, which holds the picture for
        // all of them.
        anillo.AddComponent<ImagenCirculo>().managerimagen = &spinner;
        // The rings are added from the centre outwards, so an index in `piezas` is also the ring's
        // place on the board.
        spinner.piezas.push_back(&circulo);
    }
    // The hint component works on the spinner through this pointer, and the two buttons call it
    // rather than the spinner itself.
    auto& pista = root.AddComponent<PistaSpinner>();
    pista.spinnerPuzzleScript = &spinner;
    BotonesPistaResolver(root, 0.08, 0.16, menu::Accion(RefTo(pista), &PistaSpinner::PistaSpinnerPuzzle),
                         menu::Accion(RefTo(pista), &PistaSpinner::ResolverPuzzleBoton));
}

void ConstruirMoverCirculo(Scene& scene) {
    App& app = scene.app();
    const NivelMoverCirculo nivel =
        LeerNivelElegido<NivelMoverCirculo>(app, kTipoNivelMoverCirculo, LeerNivelMoverCirculo);
    auto& root = RaizMinijuego(scene, kEscenaMoverCirculo, "TituloMoverCirculo");
    auto& juego = root.AddComponent<MoverCirculo>();
    juego.escena = nivel.escena;
    juego.resuelto = root.Find("Resuelto")->GetComponent<ui::Text>();
    const QImage imagen = NivelesMinijuegos::De(app).Imagen(nivel.imagen);
    auto& tablero = menu::Objeto(root, "Tablero", Caja{{0.04, 0.25}, {0.96, 0.8}});
    juego.tablero = &tablero.AddComponent<ui::TouchSurface>();
    // Four limits make three rings: ring j lies between entries j and j + 1, each 0.28 wide. The
    // middle, up to 0.16, belongs to no ring.
    constexpr double kRadios[4] = {0.16, 0.44, 0.72, 1.0};
    // Lets the loop fill the game's three separate lists by index.
    std::vector<SegmentoCirculo*>* aros[3] = {&juego.aro1, &juego.aro2, &juego.aro3};
    for (std::size_t j = 0; j < 3; ++j) {
        auto& aroObjeto = menu::Objeto(tablero, "Aro" + std::to_string(j + 1));
        auto& aro = aroObjeto.AddComponent<AroCirculo>();
        aro.SetGiro(nivel.inicio[j]);
        for (int k = 0; k < nivel.segmentos[j]; ++k) {
            auto& seg = menu::Objeto(aroObjeto, "Segmento" + std::to_string(k));
            seg.SetTag(kEtiquetaPiezaCirculo);
            auto& segmento = seg.AddComponent<SegmentoCirculo>();
            segmento.sector = {kRadios[j], kRadios[j + 1], k, nivel.segmentos[j]};
            // All segments of a ring get the same local turn, the opposite of the level's value:
            // 90 in the level is set as -90 here. The ring's own starting turn is set separately
            // above.
            segmento.SetGiroLocal(-nivel.giros[j]);
            // Without a picture the segments are still made, with their sector and turn, but get
            // no image.
            if (!imagen.isNull())
                seg.AddComponent<ui::Image>().SetSprite(ui::MakeSprite(CortarSector(imagen, segmento.sector)));
            aros[j]->push_back(&segmento);
        }
    }
    BotonesPistaResolver(root, 0.08, 0.16, menu::Accion(RefTo(juego), &MoverCirculo::PistaReset),
                         menu::Accion(RefTo(juego), &MoverCirculo::ResetearRotaciones));
}

void ConstruirCircularScroll(Scene& scene) {
    App& app = scene.app();
    const NivelCircularScroll nivel =
        LeerNivelElegido<NivelCircularScroll>(app, kTipoNivelCircularScroll, LeerNivelCircularScroll);
    auto& root = RaizMinijuego(scene, kEscenaCircularScroll, "TituloCircularScroll");
    // The wheels and the word are filled in below, one of each per turn of the loop, because the
    // lock opens only if both lists have the same length.
    auto& candado = root.AddComponent<CandadoLetras>();
    candado.escena = nivel.escena;
    candado.resuelto = root.Find("Resuelto")->GetComponent<ui::Text>();
    if (auto* sello = root.Find("Resuelto")->GetComponent<TextManager>())
        sello->textKey = QStringLiteral("MinijuegoAbierta");
    // Letters of 60 design units, three in view; they touch, as the snap steps by whole letters.
    constexpr double kAltoLetra = 60;
    auto& cuerpo = menu::Objeto(root, "Candado", Caja{{0.06, 0.3}, {0.94, 0.74}});
    const std::size_t ruedas = nivel.palabra.size();
    // The word sets the number of wheels, so the level's `letras` and `inicio` need at least as
    // many entries as it has letters.
    for (std::size_t i = 0; i < ruedas; ++i) {
        const double x0 = static_cast<double>(i) / static_cast<double>(ruedas);
        auto& rueda = CrearCircularScroll(cuerpo, "Rueda" + std::to_string(i));
        if (auto* layout = rueda.gameObject().GetComponent<ui::Layout>())
            layout->SetAnchors({x0, 0}, {x0 + 1.0 / static_cast<double>(ruedas), 1});
        rueda.plantilla = [](GameObject& parent) -> GameObject& {
            // Both vertical anchors are at 0.5, so the tile's height comes from its offsets alone.
            // The wheel measures these 60 units when it starts.
            auto& fondo = menu::Panel(parent, "Letra", QStringLiteral("ringTile"), {{0, 0.5}, {1, 0.5}});
            fondo.SetColor(QColor(0xFB, 0xF3, 0xE4));
            if (auto* layout = fondo.gameObject().GetComponent<ui::Layout>()) {
                layout->SetOffsetMin({0, -kAltoLetra / 2});
                layout->SetOffsetMax({0, kAltoLetra / 2});
            }
            // The label must have this name, because the wheel looks it up by name to write the
            // letter.
            menu::Texto(fondo.gameObject(), menu::kEtiquetaBoton, {}, QStringLiteral("ringLetter"), {}, 30);
            return fondo.gameObject();
        };
        rueda.spacing = 0;
        rueda.altoVista = 3 * kAltoLetra;
        // A new wheel already lists default letters, which must go before the level's own are
        // added.
        rueda.letters.clear();
        for (const auto& letra : nivel.letras[i]) rueda.letters.push_back(QString::fromStdString(letra));
        candado.ruedas.push_back(&rueda);
        candado.palabra.push_back(QString::fromStdString(nivel.palabra[i]));
        // The wheel reads this when it starts, so it has to be set while the scene is being built.
        rueda.letraInicial = QString::fromStdString(nivel.inicio[i]);
    }
    BotonesPistaResolver(root, 0.08, 0.16, menu::Accion(RefTo(candado), &CandadoLetras::Pista),
                         menu::Accion(RefTo(candado), &CandadoLetras::Resolver));
}

// Ties each scene name to its builder and its QML view.
void RegisterRingScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaSpinner, ConstruirSpinner,
                       QUrl(QStringLiteral("qrc:/views/puzzles/rings/Spinner.qml")));
    RegistrarMinijuego(app, bridge, kEscenaMoverCirculo, ConstruirMoverCirculo,
                       QUrl(QStringLiteral("qrc:/views/puzzles/rings/MoverCirculo.qml")));
    RegistrarMinijuego(app, bridge, kEscenaCircularScroll, ConstruirCircularScroll,
                       QUrl(QStringLiteral("qrc:/views/puzzles/rings/CircularScroll.qml")));
}

}  // namespace omb
