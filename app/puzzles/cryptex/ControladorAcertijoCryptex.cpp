#include "app/puzzles/cryptex/ControladorAcertijoCryptex.h"

#include "app/game/IAcertijo.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"

namespace omb::puzzles {

namespace {
constexpr std::string_view kTipo = "CRYPTEX";
constexpr std::string_view kTipoCargado = "ACERTIJO CARGADO CRYPTEX";
const QColor kRojo{255, 0, 0, 255};
const QColor kVerde{0, 255, 0, 255};

QString Entrada(const QStringList& lista, int i) {
    return i >= 0 && i < lista.size() ? lista[i] : QString();
}
}  // namespace

DisposicionCryptex Disponer(int aros, double ancho) {
    DisposicionCryptex d;
    if (aros <= 0) return d;
    const double s = DisposicionCryptex::kSeparacion;
    d.anchoAro = (ancho - s * (aros - 1)) / aros;
    double x = -(aros * (d.anchoAro + s) - s) / 2 + d.anchoAro / 2;
    for (int i = 0; i < aros; ++i, x += d.anchoAro + s) d.centros.push_back(x);
    return d;
}

std::string_view ControladorAcertijoCryptex::TipoEstadistica() const {
    return kTipo;
}
std::string_view ControladorAcertijoCryptex::TipoCargado() const {
    return kTipoCargado;
}

void ControladorAcertijoCryptex::ConstruirAcertijo() {
    if (!miJuego || !centerToCompare) return;
    const int n = static_cast<int>(miJuego->solucionExtra.size());
    const auto d = Disponer(n, anchoContenido);
    const double altoCara = altoContenido / kCarasVisibles;
    for (int i = 0; i < n; ++i) {
        auto& aro = CrearAnillo(*centerToCompare, "Aro" + std::to_string(i + 1));
        aro.listaLetras = listaLetras;
        if (auto* layout = aro.gameObject().GetComponent<ui::Layout>()) {
            layout->SetAnchors({0.5, 0}, {0.5, 1});
            layout->SetOffsetMin({d.centros[static_cast<std::size_t>(i)] - d.anchoAro / 2, 0});
            layout->SetOffsetMax({d.centros[static_cast<std::size_t>(i)] + d.anchoAro / 2, 0});
        }
        aro.TamanoCaras(d.anchoAro, altoCara);
        aro.cargarAnillo(Entrada(miJuego->listaLetrasEspecial, i), Entrada(miJuego->solucionExtra, i),
                         Entrada(miJuego->secuenciaExtra, i));
        arosCryptex.push_back(&aro);
    }
}

QString ControladorAcertijoCryptex::RespuestaActual() const {
    QString letras;
    for (const auto* aro : arosCryptex) letras += aro->LetraMostrada();
    return letras;
}

void ControladorAcertijoCryptex::Update(double dt) {
    ControlAcertijo::Update(dt);
    const double valor = medidor.Update(dt);
    if (validarSlider) validarSlider->SetFillAmount(valor);
    if (botonComprobar) botonComprobar->SetInteractable(medidor.Lleno());
}

void ControladorAcertijoCryptex::ComprobarCryptex() {
    if (!medidor.Lleno()) return;
    for (const auto* aro : arosCryptex) {
        if (aro->closestLetter < 0 || aro->correcto != aro->LetraMostrada()) {
            medidor.Fallo();
            if (validarSlider) validarSlider->SetFillAmount(medidor.Valor());
            if (botonComprobar) botonComprobar->SetInteractable(false);
            if (marcoCentral) marcoCentral->SetColor(kRojo);
            Fallo();
            return;
        }
    }
    const bool primera = !superado && !Rendido();
    if (Acierto() && primera && marcoCentral) marcoCentral->SetColor(kVerde);
}

Task<> ControladorAcertijoCryptex::MostrarSolucion(double intervalo) {
    for (std::size_t i = 0; i < arosCryptex.size(); ++i) {
        if (miJuego) arosCryptex[i]->CenterOnLetter(Entrada(miJuego->solucionExtra, static_cast<int>(i)));
        if (intervalo > 0)
            co_await WaitSeconds(intervalo);
        else
            co_await NextFrame();
    }
}

void ConstruirEscenaCryptex(Scene& scene) {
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

    auto& cuerpo = Panel(canvas, "Cryptex", QStringLiteral("cryptexBody"), {{0.04, 0.25}, {0.96, 0.6}});
    auto& centro = Objeto(cuerpo.gameObject(), "CenterToCompare", {{0.5, 0.5}, {0.5, 0.5}});
    auto& marco =
        Imagen(cuerpo.gameObject(), "MarcoCentral", {}, QStringLiteral("cryptexBand"), {{0.0, 0.5}, {1.0, 0.5}});

    auto& comprobar = Boton(canvas, "BotonComprobar", QStringLiteral("Comprobar"), QStringLiteral("primary"),
                            {{0.2, 0.13}, {0.8, 0.21}});
    auto& medidor = Imagen(comprobar.gameObject(), "Medidor", {}, QStringLiteral("gauge"));
    auto& resolver =
        Boton(canvas, "BotonResolver", QStringLiteral("Rendirse"), QStringLiteral("giveUp"), {{0.3, 0.04}, {0.7, 0.1}});
    auto& relleno = Imagen(resolver.gameObject(), "Relleno", {}, QStringLiteral("gauge"));
    auto& ampliada = Imagen(canvas, "ImagenAmpliada", {}, QStringLiteral("picture"), {{0, 0.1}, {1, 0.9}});
    ampliada.gameObject().SetActive(false);

    auto& c = scene.AddRoot(kObjetoControladorJuego).AddComponent<ControladorAcertijoCryptex>();
    c.escena = kEscenaCryptex;
    c.txtAcertijo = &texto;
    c.imageAcertijo = &imagen;
    c.imageAcertijoAmpliada = &ampliada;
    c.canvasAcertijo = &canvas;
    c.camaraAcertijo = &camara;
    c.centerToCompare = &centro;
    if (auto* layout = centro.GetComponent<ui::Layout>()) {
        layout->SetOffsetMin({-c.anchoContenido / 2, -c.altoContenido / 2});
        layout->SetOffsetMax({c.anchoContenido / 2, c.altoContenido / 2});
    }
    const double altoCara = c.altoContenido / ControladorAcertijoCryptex::kCarasVisibles;
    if (auto* layout = marco.gameObject().GetComponent<ui::Layout>()) {
        layout->SetOffsetMin({0, -altoCara / 2});
        layout->SetOffsetMax({0, altoCara / 2});
    }
    marco.SetColor(c.colorMarco);
    c.marcoCentral = &marco;
    c.listaLetras = {QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|Ñ|O|P|Q|R|S|T|U|V|W|X|Y|Z"),
                     QStringLiteral("0|1|2|3|4|5|6|7|8|9")};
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

void RegistrarEscenaCryptex(App& app) {
    app.scenes().Register(kEscenaCryptex, ConstruirEscenaCryptex);
}

}  // namespace omb::puzzles
