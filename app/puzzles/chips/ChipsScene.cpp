/*
 * Builds and runs two touch mini-games, one that drags chips onto coloured holes and one that
 * fills and turns rings of leaves. Each Construir function reads a level, adds the game component
 * with its own copy of it, then creates the objects and hands them over as Refs. Start makes the
 * board model from that level. From then on Update passes the finger to the model and Pintar
 * copies the model's state onto the layouts, so the layouts hold no game state of their own.
 * Finger, hit tests and drawing share one coordinate space, kAncho by kAlto.
 */
#include "app/puzzles/chips/ChipsScene.h"

#include <QUrl>
#include <cmath>
#include <numbers>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/log/Log.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace omb::chips {

namespace {

void Colocar(ui::Layout& layout, Punto centro, double lado) {
    boards::ColocarCentro(layout, centro.x, centro.y, lado, kAncho, kAlto);
}

// The names serve as layout style keys: a hole and a chip of the same colour get the same string.
// A value outside the enum falls past the switch and yields a null QString.
QString Nombre(COLOR c) {
    switch (c) {
        case COLOR::RED:
            return QStringLiteral("RED");
        case COLOR::YELLOW:
            return QStringLiteral("YELLOW");
        case COLOR::BLUE:
            return QStringLiteral("BLUE");
        case COLOR::GREEN:
            return QStringLiteral("GREEN");
        case COLOR::EMPTY:
            return QStringLiteral("EMPTY");
    }
    return {};
}

QString Nombre(LEAF_TYPE t) {
    switch (t) {
        case LEAF_TYPE::CLOVER:
            return QStringLiteral("CLOVER");
        case LEAF_TYPE::OLIVES:
            return QStringLiteral("OLIVES");
        case LEAF_TYPE::NORMAL_LEAF:
            return QStringLiteral("NORMAL_LEAF");
        case LEAF_TYPE::EUCHALYPTUS:
            return QStringLiteral("EUCHALYPTUS");
    }
    return {};
}

// Side of a chip in board units. Holes are drawn at 1.25 times this, 6.25, so a chip held at scale
// 1.15 (5.75) still fits inside one.
constexpr double kLadoFicha = 5.0;

}  // namespace

void Minigame::Start() {
    board_ = std::make_unique<TableroFichas>(level);
    Pintar();
}

void Minigame::Update(double dt) {
    if (!board_) return;
    if (auto* surface = superficie.get()) {
        // The finger is applied before the board advances and the board before it is painted, so a
        // drag shows in the same frame.
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, kAncho, kAlto);
        boards::Arrastrar<TableroFichas, Punto>(*board_, dedo);
    }
    board_->Avanzar(dt);
    Pintar();
}

void Minigame::Pintar() {
    boards::EncajarAncho(tablero.get(), boards::LeerAspecto(gameObject()), kAncho / kAlto, 0.53);
    // Pintar runs every frame and the win lasts, so avisado_ keeps the log to one line.
    if (board_->nahIdWin() && !avisado_) {
        avisado_ = true;
        app().log().Info("Minijuego de fichas resuelto");
    }
    const auto& all = board_->chips();
    // A chip's index is its position in the board's chips(), not the number of its hole. Dead Refs
    // and indices past the end are skipped.
    for (const auto& ref : chips)
        if (auto* chip = ref.get(); chip && chip->layout && chip->index < static_cast<int>(all.size())) {
            Colocar(*chip->layout.get(), all[static_cast<std::size_t>(chip->index)].posicion, kLadoFicha);
            chip->layout->SetScale(board_->arrastrada() == chip->index ? 1.15 : 1.0);
        }
    for (auto* button : {hintButton.get(), resolveButton.get()})
        if (button) button->SetInteractable(board_->botonesActivos());
    if (auto* banner = victoria.get()) banner->gameObject().SetActive(board_->nahIdWin());
}

void Minigame::hint() {
    if (board_) board_->hint(false);
    Pintar();
}

void Minigame::solve() {
    if (board_) board_->hint(true);
    Pintar();
}

void ConstruirEscenaFichas(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Fichas", QStringLiteral("MinijuegoFichasTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelFichas>(scene.app(), kTipoFichas, LeerNivelFichas, problema);
    // Without a level the scene gets the problem text and no Minigame, so no Update runs on a
    // missing level.
    if (!level) return boards::MostrarSinNivel(root, problema);

    auto& juego = root.AddChild("Minigame").AddComponent<Minigame>(*level);
    const auto tablero = boards::CrearTablero(root);
    juego.tablero = RefTo(tablero.layout);
    juego.superficie = RefTo(tablero.surface);
    GameObject& holes = tablero.object.AddChild("Huecos");
    for (std::size_t i = 0; i < level->holes.size(); ++i) {
        GameObject& hole = holes.AddChild("Hueco" + std::to_string(i));
        auto& layout = hole.AddComponent<ui::Layout>();
        Colocar(layout, {level->holes[i].x, level->holes[i].y}, kLadoFicha * 1.25);
        layout.SetStyle(Nombre(level->holes[i].color));
        juego.holes.push_back(RefTo(hole.AddComponent<Hole>(static_cast<int>(i))));
    }
    GameObject& chips = tablero.object.AddChild("Fichas");
    // Counts chips, not holes, because holes may start empty: with chips in holes 0 and 2 only,
    // they become Ficha0 and Ficha1. Pintar uses this number to look up the chip's position.
    int n = 0;
    for (const auto& h : level->holes) {
        if (!h.chip) continue;
        GameObject& chip = chips.AddChild("Ficha" + std::to_string(n));
        auto& layout = chip.AddComponent<ui::Layout>();
        layout.SetStyle(Nombre(*h.chip));
        auto& c = chip.AddComponent<Chip>(n++);
        c.layout = RefTo(layout);
        juego.chips.push_back(RefTo(c));
    }
    juego.victoria = RefTo(boards::CrearVictoria(root));
    const Ref<Minigame> ref = RefTo(juego);
    boards::CrearBotones(root, menu::Accion(ref, &Minigame::hint), menu::Accion(ref, &Minigame::solve));
    // Only possible after CrearBotones has made the buttons. The names must be the ones it gives
    // them, since the result of Find is dereferenced directly.
    juego.hintButton = RefTo(*root.Find("Pista")->GetComponent<ui::Button>());
    juego.resolveButton = RefTo(*root.Find("Resolver")->GetComponent<ui::Button>());
}

// Splits the width into equal columns and centres one ring in each. With more than two rings the
// heights alternate between 24 and 30, which staggers neighbours; one or two rings sit at 26. Ring
// 1 of 3 lands at half the width, height 30.
Punto LeafMinigame::CentroAnillo(int ring, int rings) {
    const double paso = kAncho / std::max(1, rings);
    return {paso * (ring + 0.5), rings > 2 ? 24.0 + (ring % 2) * 6.0 : 26.0};
}

// Loose leaves lie eight to a row, and a second row starts 5 units lower. Leaf 10 is column 2 of
// row 1: x = 3 + 2 * 4.85 = 12.7, y = 9 - 5 = 4.
Punto LeafMinigame::PosicionPanel(int leaf) {
    return {3.0 + (leaf % 8) * 4.85, 9.0 - (leaf / 8) * 5.0};
}

// Used for both drawing and hit tests, so a leaf is touched where it is seen. A negative hole
// means the leaf is loose and sits in its panel place.
Punto LeafMinigame::PosicionHoja(int leaf) const {
    const auto& l = board_->leaves()[static_cast<std::size_t>(leaf)];
    if (l.hole < 0) return PosicionPanel(leaf);
    const auto& ring = board_->holes()[static_cast<std::size_t>(l.hole)];
    const Punto c = CentroAnillo(l.hole, static_cast<int>(board_->holes().size()));
    // Slot 0 is at the top and the slots run clockwise, with the ring's rotation added in degrees.
    // In an unturned ring of four, slot 1 gives 90 - 90 = 0 degrees, directly right of the centre.
    const double a = (90.0 - 360.0 * l.circleIndex / static_cast<double>(ring.buttons.size()) + ring.rotation) *
                     std::numbers::pi / 180.0;
    return {c.x + kRadioAnillo * std::cos(a), c.y + kRadioAnillo * std::sin(a)};
}

void LeafMinigame::Start() {
    board_ = std::make_unique<TableroHojas>(level);
    avisados_.assign(level.anillos.size(), false);
    Pintar();
}

void LeafMinigame::Update(double) {
    if (!board_) return;
    if (auto* surface = superficie.get()) {
        const boards::Dedo dedo = boards::TomarDedo(*surface, 0, 0, kAncho, kAlto);
        const Punto p{dedo.x, dedo.y};
        const int nRings = static_cast<int>(board_->holes().size());
        // Angle of the finger around a ring's centre in degrees, from -180 to 180,
        // counter-clockwise from the right.
        auto angulo = [&](int ring) {
            const Punto c = CentroAnillo(ring, nRings);
            return std::atan2(p.y - c.y, p.x - c.x) * 180.0 / std::numbers::pi;
        };
        if (dedo.fase == boards::Dedo::Fase::Pulsa) {
            int leaf = -1;
            for (std::size_t i = 0; i < board_->leaves().size(); ++i) {
                const Punto at = PosicionHoja(static_cast<int>(i));
                // No break on a hit, so where leaves overlap the highest index wins. The ring loop
                // below works the same way.
                if (std::hypot(at.x - p.x, at.y - p.y) < kRadioHoja) leaf = static_cast<int>(i);
            }
            int ring = -1;
            for (int r = 0; r < nRings; ++r) {
                const Punto c = CentroAnillo(r, nRings);
                if (std::hypot(c.x - p.x, c.y - p.y) < kRadioAnillo + kRadioHoja) ring = r;
            }
            // The order decides what a press means. A leaf already in a ring starts turning that
            // ring, even while another leaf is selected; a loose leaf becomes the selection; a
            // ring touched away from its leaves is pressed only when a leaf is selected.
            if (leaf >= 0 && board_->leaves()[static_cast<std::size_t>(leaf)].hole >= 0) {
                board_->EmpezarGiro(board_->leaves()[static_cast<std::size_t>(leaf)].hole,
                                    angulo(board_->leaves()[static_cast<std::size_t>(leaf)].hole));
                girando_ = true;
            } else if (leaf >= 0) {
                board_->SeleccionarHoja(leaf);
            } else if (ring >= 0 && board_->selectedButton() >= 0) {
                board_->PulsarAnillo(ring);
            }
        } else if (dedo.fase == boards::Dedo::Fase::Mantiene && girando_) {
            board_->Girar(angulo(board_->girando()));
        } else if (dedo.fase == boards::Dedo::Fase::Suelta && girando_) {
            board_->SoltarGiro();
            girando_ = false;
        }
    }
    Pintar();
}

void LeafMinigame::Pintar() {
    boards::EncajarAncho(tablero.get(), boards::LeerAspecto(gameObject()), kAncho / kAlto, 0.53);
    for (std::size_t r = 0; r < board_->holes().size() && r < rings.size(); ++r) {
        if (auto* l = rings[r].get()) l->SetRotation(board_->holes()[r].rotation);
        const bool match = board_->Coincide(static_cast<int>(r));
        if (match && !avisados_[r]) app().log().Info("Anillo " + std::to_string(r) + " completo");
        // Stores the current state instead of latching it, so a ring that is broken and completed
        // again is logged again.
        avisados_[r] = match;
        if (auto* l = rings[r].get()) l->SetStyle(match ? QStringLiteral("coincide") : QStringLiteral("anillo"));
    }
    for (std::size_t i = 0; i < leaves.size() && i < board_->leaves().size(); ++i)
        if (auto* l = leaves[i].get()) {
            Colocar(*l, PosicionHoja(static_cast<int>(i)), kRadioHoja * 2);
            l->SetScale(board_->selectedButton() == static_cast<int>(i) ? 1.2 : 1.0);
        }
    if (auto* overlay = game.get()) overlay->gameObject().SetActive(board_->overlay());
}

void ConstruirEscenaHojas(Scene& scene) {
    GameObject& root = boards::CrearRaiz(scene, "Hojas", QStringLiteral("MinijuegoHojasTitulo"));
    std::string problema;
    const auto level = boards::LeerNivel<NivelHojas>(scene.app(), kTipoHojas, LeerNivelHojas, problema);
    if (!level) return boards::MostrarSinNivel(root, problema);

    auto& juego = root.AddChild("LeafMinigame").AddComponent<LeafMinigame>(*level);
    const auto tablero = boards::CrearTablero(root);
    juego.tablero = RefTo(tablero.layout);
    juego.superficie = RefTo(tablero.surface);
    auto& overlay = tablero.object.AddChild("Overlay", false).AddComponent<ui::Panel>();
    juego.game = RefTo(overlay);
    GameObject& rings = tablero.object.AddChild("Anillos");
    const int n = static_cast<int>(level->anillos.size());
    for (int r = 0; r < n; ++r) {
        GameObject& ring = rings.AddChild("Anillo" + std::to_string(r));
        auto& layout = ring.AddComponent<ui::Layout>();
        // Wide enough to enclose the leaves, whose centres lie on the ring's radius: (7.5 + 2.2) *
        // 2 = 19.4.
        Colocar(layout, LeafMinigame::CentroAnillo(r, n), (LeafMinigame::kRadioAnillo + LeafMinigame::kRadioHoja) * 2);
        ring.AddComponent<LeafHole>(r);
        // Its slots, as many children as it has.
        for (int s = 0; s < level->anillos[static_cast<std::size_t>(r)]; ++s)
            ring.AddChild("Ranura" + std::to_string(s));
        juego.rings.push_back(RefTo(layout));
    }
    GameObject& leaves = tablero.object.AddChild("Hojas");
    for (std::size_t i = 0; i < level->hojas.size(); ++i) {
        GameObject& leaf = leaves.AddChild("Hoja" + std::to_string(i));
        auto& layout = leaf.AddComponent<ui::Layout>();
        layout.SetStyle(Nombre(level->hojas[i]));
        leaf.AddComponent<LeafButton>(static_cast<int>(i));
        // Pushed in level order, because Pintar pairs leaves[i] with leaf i of the board. The
        // rings above follow the same rule.
        juego.leaves.push_back(RefTo(layout));
    }
}

// Ties each scene name to its builder and its QML view.
void RegisterChipsScenes(App& app, QmlBridge& bridge) {
    RegistrarMinijuego(app, bridge, kEscenaFichas, ConstruirEscenaFichas,
                       QUrl(QStringLiteral("qrc:/views/puzzles/chips/JuegoFichas.qml")));
    RegistrarMinijuego(app, bridge, kEscenaHojas, ConstruirEscenaHojas,
                       QUrl(QStringLiteral("qrc:/views/puzzles/chips/JuegoHojas.qml")));
}

}  // namespace omb::chips
