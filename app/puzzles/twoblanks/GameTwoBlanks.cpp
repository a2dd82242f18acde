#include "app/puzzles/twoblanks/GameTwoBlanks.h"

#include <QUrl>

#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::puzzles {

namespace {
constexpr std::string_view kTipo = "CRYPTEX";
constexpr std::string_view kTipoCargado = "ACERTIJO CARGADO CRYPTEX";
const QColor kRojo{255, 0, 0, 255};
const QColor kVerde{0, 255, 0, 255};
const QColor kGrisFijo = QColor::fromRgbF(0.19607843f, 0.19607843f, 0.19607843f, 1);

void Colocar(GameObject& objeto, double x, double ancho) {
    if (auto* layout = objeto.GetComponent<ui::Layout>()) {
        layout->SetAnchors({0.5, 0}, {0.5, 1});
        layout->SetOffsetMin({x - ancho / 2, 0});
        layout->SetOffsetMax({x + ancho / 2, 0});
    }
}

void Gris(ControladorAnillo& aro, const QColor& color) {
    for (auto* tile : aro.letras)
        if (auto* panel = tile->GetComponent<ui::Panel>()) panel->SetColor(color);
    aro.colorFondo = color;
}
}  // namespace

std::string_view GameTwoBlanks::TipoEstadistica() const {
    return kTipo;
}
std::string_view GameTwoBlanks::TipoCargado() const {
    return kTipoCargado;
}

void GameTwoBlanks::ConstruirAcertijo() {
    if (!miJuego || !centerToCompare) return;
    const int n = static_cast<int>(miJuego->solucion.size());
    fila = DisponerDosHuecos(n);
    const double ancho = 9 * kUnidadPx - 4;
    for (int i = 0; i < n; ++i) {
        auto& aro = CrearAnillo(*centerToCompare, "Aro" + std::to_string(i + 1));
        Colocar(aro.gameObject(), fila.centros[static_cast<std::size_t>(i)] * kUnidadPx, ancho);
        aro.TamanoCaras(ancho, 60);
        const QString caracter(miJuego->solucion[i]);
        bool ok = false;
        const QStringList caras = CarasDelAro(caracter, letras, numeros, kBloques, ok);
        if (!ok) {
            app().log().Info("char error");
            continue;
        }
        // Faces past the set show "_"; a ring keeps only as many blocks as it has faces to show.
        QStringList propias;
        for (const auto& c : caras)
            if (c != QStringLiteral("_") || propias.isEmpty() || caracter == QStringLiteral("_")) propias << c;
        const QChar fija = i < miJuego->secuencia.size() ? miJuego->secuencia[i] : QChar('*');
        aro.cargarAnillo(propias.join(QLatin1Char('/')), caracter,
                         fija == QLatin1Char('*') ? QString() : QString(fija));
        if (fija != QLatin1Char('*')) Gris(aro, kGrisFijo);
        arosCryptex.push_back(&aro);
    }
    if (tapaIzqCryptex) Colocar(*tapaIzqCryptex, fila.tapaIzquierda * kUnidadPx - 4, 14);
    if (tapaDerCryptex) Colocar(*tapaDerCryptex, fila.tapaDerecha * kUnidadPx + 4, 14);
}

bool GameTwoBlanks::AroCorrecto(std::size_t i) const {
    const auto* aro = i < arosCryptex.size() ? arosCryptex[i] : nullptr;
    return aro && aro->closestLetter >= 0 && aro->LetraMostrada() == aro->correcto;
}

QString GameTwoBlanks::RespuestaActual() const {
    QString letrasMostradas;
    for (const auto* aro : arosCryptex) letrasMostradas += aro->LetraMostrada();
    return letrasMostradas;
}

void GameTwoBlanks::Update(double dt) {
    ControlAcertijo::Update(dt);
    const double valor = medidor.Update(dt);
    if (validarSlider) validarSlider->SetFillAmount(valor);
    if (botonComprobar) botonComprobar->SetInteractable(medidor.Lleno());
}

void GameTwoBlanks::Marcar(const QColor& color) {
    for (auto* aro : arosCryptex)
        if (auto* centro = aro->gameObject().Find("CentroRemarcar")) {
            auto* panel = centro->GetComponent<ui::Panel>();
            if (!panel) panel = &centro->AddComponent<ui::Panel>();
            panel->SetColor(color);
        }
}

void GameTwoBlanks::ComprobarCryptex() {
    if (!medidor.Lleno()) return;
    for (std::size_t i = 0; i < arosCryptex.size(); ++i)
        if (!AroCorrecto(i)) {
            medidor.Fallo();
            if (validarSlider) validarSlider->SetFillAmount(medidor.Valor());
            if (botonComprobar) botonComprobar->SetInteractable(false);
            Marcar(kRojo);
            Fallo();
            return;
        }
    const bool primera = !superado && !Rendido();
    if (Acierto() && primera) Marcar(kVerde);
}

void GameTwoBlanks::ResolverSiguienteAnillo() {
    for (std::size_t i = 0; i < arosCryptex.size(); ++i)
        if (!AroCorrecto(i)) {
            arosCryptex[i]->CenterOnLetter(arosCryptex[i]->correcto);
            Gris(*arosCryptex[i], arosCryptex[i]->colorBloqueado);
            return;
        }
}

Task<> GameTwoBlanks::MostrarSolucion(double intervalo) {
    for (std::size_t i = 0; i < arosCryptex.size(); ++i) {
        ResolverSiguienteAnillo();
        if (intervalo > 0)
            co_await WaitSeconds(intervalo);
        else
            co_await NextFrame();
    }
}

void ConstruirEscenaDosHuecos(Scene& scene) {
    using menu::Boton;
    using menu::Imagen;
    using menu::Objeto;
    using menu::Panel;
    using menu::Texto;
    auto& canvas = scene.AddRoot("CanvasAcertijo");
    canvas.AddComponent<ui::Layout>();
    auto& camara = Objeto(canvas, "CamaraAcertijo");
    auto& tarjeta = Panel(canvas, "Enunciado", QStringLiteral("riddleCard"), {{0.05, 0.63}, {0.95, 0.88}});
    auto& texto = Texto(tarjeta.gameObject(), "TxtAcertijo", {}, QStringLiteral("riddleStatement"),
                        {{0.06, 0.08}, {0.94, 0.92}}, 18);
    auto& imagen = Imagen(tarjeta.gameObject(), "ImageAcertijo", {}, QStringLiteral("riddlePicture"),
                          {{0.04, 0.22}, {0.96, 0.96}});
    Texto(imagen.gameObject(), "Texto", {}, QStringLiteral("riddleCaption"), {{0, -0.3}, {1, 0}}, 14);
    imagen.gameObject().SetActive(false);
    auto& cuerpo = Panel(canvas, "Cryptex", QStringLiteral("cryptexBody"), {{0.02, 0.3}, {0.98, 0.58}});
    auto& centro = Objeto(cuerpo.gameObject(), "CenterToCompare", {{0.5, 0.5}, {0.5, 0.5}});
    auto& tapaIzq = Objeto(centro, "TapaIzq");
    auto& tapaDer = Objeto(centro, "TapaDer");
    auto& comprobar = Boton(canvas, "BotonComprobar", QStringLiteral("Comprobar"), QStringLiteral("primary"),
                            {{0.2, 0.13}, {0.8, 0.21}});
    auto& medidor = Imagen(comprobar.gameObject(), "Medidor", {}, QStringLiteral("gauge"));
    auto& resolver =
        Boton(canvas, "BotonResolver", QStringLiteral("Rendirse"), QStringLiteral("giveUp"), {{0.3, 0.04}, {0.7, 0.1}});
    auto& relleno = Imagen(resolver.gameObject(), "Relleno", {}, QStringLiteral("gauge"));
    auto& ampliada = Imagen(canvas, "ImagenAmpliada", {}, QStringLiteral("picture"), {{0, 0.1}, {1, 0.9}});
    ampliada.gameObject().SetActive(false);

    auto& c = scene.AddRoot(kObjetoControladorJuego).AddComponent<GameTwoBlanks>();
    c.escena = kEscenaDosHuecos;
    c.txtAcertijo = &texto;
    c.imageAcertijo = &imagen;
    c.imageAcertijoAmpliada = &ampliada;
    c.canvasAcertijo = &canvas;
    c.camaraAcertijo = &camara;
    c.centerToCompare = &centro;
    c.tapaIzqCryptex = &tapaIzq;
    c.tapaDerCryptex = &tapaDer;
    if (auto* layout = centro.GetComponent<ui::Layout>()) {
        layout->SetOffsetMin({0, -165});
        layout->SetOffsetMax({0, 165});
    }
    c.letras = QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|Ñ|O|P|Q|R|S|T|U|V|W|X|Y|Z").split(QLatin1Char('|'));
    c.numeros = QStringLiteral("0|1|2|3|4|5|6|7|8|9").split(QLatin1Char('|'));
    c.validarSlider = &medidor;
    c.botonComprobar = &comprobar;
    c.botonResolver = &resolver;
    c.botonResolverFill = &relleno;
    medidor.SetFillAmount(MedidorValidacion::kMinimo);
    relleno.SetFillAmount(0);
    auto ref = RefTo(c);
    comprobar.onClick.AddListener([ref] {
        if (auto* x = ref.get()) x->ComprobarCryptex();
    });
    resolver.onClick.AddListener([ref] {
        if (auto* x = ref.get()) x->pulsarBotonResolver();
    });
}

void RegistrarEscenaDosHuecos(App& app) {
    app.scenes().Register(kEscenaDosHuecos, ConstruirEscenaDosHuecos);
}

void RegistrarVistasDosHuecos(App&, QmlBridge& bridge) {
    bridge.AddScene(kEscenaDosHuecos, ConstruirEscenaDosHuecos,
                    QUrl(QStringLiteral("qrc:/views/puzzles/twoblanks/DosHuecos.qml")));
}

}  // namespace omb::puzzles
