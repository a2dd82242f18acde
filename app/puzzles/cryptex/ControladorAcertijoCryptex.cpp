/*
 * Builds the cryptex scene and fills it with one letter ring per entry of `solucionExtra`. The
 * scene builder creates the band and sets the controller's fields; `ConstruirAcertijo` later reads
 * those fields to size and load the rings, which are kept in solution order for `MostrarAro`. The
 * same tile height is worked out in both places, so the band and the ring faces have to change
 * together.
 */
#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"

#include "app/game/IAcertijo.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::puzzles {

namespace {
// An index past the end gives an empty string, so lists shorter than `solucionExtra` are still
// read within bounds.
QString Entrada(const QStringList& lista, int i) {
    return i >= 0 && i < lista.size() ? lista[i] : QString();
}
}  // namespace

DisposicionCryptex Disponer(int aros, double ancho) {
    DisposicionCryptex d;
    // Returning here avoids dividing by zero and leaves `centros` empty.
    if (aros <= 0) return d;
    const double s = DisposicionCryptex::kSeparacion;
    // Four rings in 300 units: the three gaps take 15, each ring is 71.25 wide, and the centres
    // fall at -114.375, -38.125, 38.125 and 114.375.
    d.anchoAro = (ancho - s * (aros - 1)) / aros;
    double x = -(aros * (d.anchoAro + s) - s) / 2 + d.anchoAro / 2;
    for (int i = 0; i < aros; ++i, x += d.anchoAro + s) d.centros.push_back(x);
    return d;
}

void ControladorAcertijoCryptex::ConstruirAcertijo() {
    if (!miJuego || !centerToCompare) return;
    const int n = static_cast<int>(miJuego->solucionExtra.size());
    const auto d = Disponer(n, anchoContenido);
    const double altoCara = altoContenido / kCarasVisibles;
    for (int i = 0; i < n; ++i) {
        auto& aro = CrearAnillo(*centerToCompare, "Aro" + std::to_string(i + 1));
        aro.listaLetras = listaLetras;
        ColocarEnFila(aro.gameObject(), d.centros[static_cast<std::size_t>(i)], d.anchoAro);
        aro.TamanoCaras(d.anchoAro, altoCara);
        aro.cargarAnillo(Entrada(miJuego->listaLetrasEspecial, i), Entrada(miJuego->solucionExtra, i),
                         Entrada(miJuego->secuenciaExtra, i));
        arosCryptex.push_back(&aro);
    }
}

void ControladorAcertijoCryptex::MostrarAro(std::size_t i) {
    arosCryptex[i]->CenterOnLetter(arosCryptex[i]->correcto);
}

void ControladorAcertijoCryptex::Marcar(const QColor& color) {
    if (marcoCentral) marcoCentral->SetColor(color);
}

void ConstruirEscenaCryptex(Scene& scene) {
    const auto e = ConstruirEscenaAnillos(scene, {{0.04, 0.25}, {0.96, 0.6}});
    auto& marco = menu::Imagen(*e.cuerpo, "MarcoCentral", {}, QStringLiteral("cryptexBand"), {{0.0, 0.5}, {1.0, 0.5}});

    auto& c = scene.AddRoot(kObjetoControladorJuego).AddComponent<ControladorAcertijoCryptex>();
    c.escena = kEscenaCryptex;
    EnlazarEscenaAnillos(c, e);
    if (auto* layout = e.centro->GetComponent<ui::Layout>()) {
        layout->SetOffsetMin({-c.anchoContenido / 2, -c.altoContenido / 2});
        layout->SetOffsetMax({c.anchoContenido / 2, c.altoContenido / 2});
    }
    const double altoCara = c.altoContenido / ControladorAcertijoCryptex::kCarasVisibles;
    if (auto* layout = marco.gameObject().GetComponent<ui::Layout>()) {
        // Both vertical anchors are at 0.5, so the offsets alone give the band its height: 330 /
        // 5.5 = 60 units, one tile, reaching 30 each way.
        layout->SetOffsetMin({0, -altoCara / 2});
        layout->SetOffsetMax({0, altoCara / 2});
    }
    marco.SetColor(c.colorMarco);
    c.marcoCentral = &marco;
    c.listaLetras = {QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|Ñ|O|P|Q|R|S|T|U|V|W|X|Y|Z"),
                     QStringLiteral("0|1|2|3|4|5|6|7|8|9")};
}

void RegistrarEscenaCryptex(App& app) {
    app.scenes().Register(kEscenaCryptex, ConstruirEscenaCryptex);
}

}  // namespace omb::puzzles
