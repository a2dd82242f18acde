/*
 * Turns a solution word into a row of letter rings and registers the scene that hosts them.
 * ConstruirEscenaDosHuecos adds the controller and gives it the two end caps and the letter and
 * digit sets; ConstruirAcertijo needs these, along with `miJuego`, to create the rings. Rings that
 * load collect in `arosCryptex`, which Marcar colours and ResolverSiguienteAnillo searches for the
 * first wrong one.
 */
#include "app/puzzles/twoblanks/GameTwoBlanks.h"

#include <QUrl>

#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::puzzles {

namespace {
const QColor kGrisFijo = QColor::fromRgbF(0.19607843f, 0.19607843f, 0.19607843f, 1);

void Gris(ControladorAnillo& aro, const QColor& color) {
    for (auto* tile : aro.letras)
        if (auto* panel = tile->GetComponent<ui::Panel>()) panel->SetColor(color);
    // The ring records the colour as well as its panels, so its state agrees with what is drawn.
    aro.colorFondo = color;
}
}  // namespace

void GameTwoBlanks::ConstruirAcertijo() {
    if (!miJuego || !centerToCompare) return;
    const int n = static_cast<int>(miJuego->solucion.size());
    fila = DisponerDosHuecos(n);
    // Nine units of 7 pixels less 4 give a ring 59 pixels wide.
    const double ancho = 9 * kUnidadPx - 4;
    for (int i = 0; i < n; ++i) {
        auto& aro = CrearAnillo(*centerToCompare, "Aro" + std::to_string(i + 1));
        ColocarEnFila(aro.gameObject(), fila.centros[static_cast<std::size_t>(i)] * kUnidadPx, ancho);
        aro.TamanoCaras(ancho, 60);
        const QString caracter(miJuego->solucion[i]);
        bool ok = false;
        const QStringList caras = CarasDelAro(caracter, letras, numeros, kBloques, ok);
        // A ring whose faces cannot be made stays in the row but never joins `arosCryptex`, so
        // Marcar and ResolverSiguienteAnillo pass over it.
        if (!ok) {
            app().log().Info("char error");
            continue;
        }
        // Faces past the set show "_"; a ring keeps only as many blocks as it has faces to show.
        QStringList propias;
        // With faces A, B, _, _ and solution B only A/B is loaded; with solution _ all four stay.
        for (const auto& c : caras)
            if (c != QStringLiteral("_") || propias.isEmpty() || caracter == QStringLiteral("_")) propias << c;
        // A `secuencia` shorter than the solution leaves the remaining rings as blanks.
        const QChar fija = i < miJuego->secuencia.size() ? miJuego->secuencia[i] : QChar('*');
        aro.cargarAnillo(propias.join(QLatin1Char('/')), caracter,
                         fija == QLatin1Char('*') ? QString() : QString(fija));
        if (fija != QLatin1Char('*')) Gris(aro, kGrisFijo);
        arosCryptex.push_back(&aro);
    }
    if (tapaIzqCryptex) ColocarEnFila(*tapaIzqCryptex, fila.tapaIzquierda * kUnidadPx - 4, 14);
    if (tapaDerCryptex) ColocarEnFila(*tapaDerCryptex, fila.tapaDerecha * kUnidadPx + 4, 14);
}

void GameTwoBlanks::Marcar(const QColor& color) {
    for (auto* aro : arosCryptex)
        if (auto* centro = aro->gameObject().Find("CentroRemarcar")) {
            auto* panel = centro->GetComponent<ui::Panel>();
            // The centre gets its panel on the first verdict; later verdicts recolour the same
            // one.
            if (!panel) panel = &centro->AddComponent<ui::Panel>();
            panel->SetColor(color);
        }
}

void GameTwoBlanks::ResolverSiguienteAnillo() {
    for (std::size_t i = 0; i < arosCryptex.size(); ++i)
        if (!AroCorrecto(i)) {
            arosCryptex[i]->CenterOnLetter(arosCryptex[i]->correcto);
            Gris(*arosCryptex[i], arosCryptex[i]->colorBloqueado);
            return;
        }
}

void GameTwoBlanks::MostrarAro(std::size_t) {
    // The index is not used: the ring to show depends only on which ones are still wrong.
    ResolverSiguienteAnillo();
}

void ConstruirEscenaDosHuecos(Scene& scene) {
    const auto e = ConstruirEscenaAnillos(scene, {{0.02, 0.3}, {0.98, 0.58}});
    auto& tapaIzq = menu::Objeto(*e.centro, "TapaIzq");
    auto& tapaDer = menu::Objeto(*e.centro, "TapaDer");

    auto& c = scene.AddRoot(kObjetoControladorJuego).AddComponent<GameTwoBlanks>();
    c.escena = kEscenaDosHuecos;
    EnlazarEscenaAnillos(c, e);
    c.tapaIzqCryptex = &tapaIzq;
    c.tapaDerCryptex = &tapaDer;
    if (auto* layout = e.centro->GetComponent<ui::Layout>()) {
        layout->SetOffsetMin({0, -165});
        layout->SetOffsetMax({0, 165});
    }
    // With Ñ there are 27 letters, as many as `kBloques`; a longer alphabet would need that
    // constant raised too.
    c.letras = QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|Ñ|O|P|Q|R|S|T|U|V|W|X|Y|Z").split(QLatin1Char('|'));
    c.numeros = QStringLiteral("0|1|2|3|4|5|6|7|8|9").split(QLatin1Char('|'));
}

void RegistrarEscenaDosHuecos(App& app) {
    app.scenes().Register(kEscenaDosHuecos, ConstruirEscenaDosHuecos);
}

void RegistrarVistasDosHuecos(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaDosHuecos, ConstruirEscenaDosHuecos,
                    QUrl(QStringLiteral("qrc:/views/puzzles/twoblanks/DosHuecos.qml")));
}

}  // namespace omb::puzzles
