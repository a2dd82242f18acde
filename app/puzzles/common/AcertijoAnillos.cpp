/*
 * Runs a riddle answered on a row of letter rings and builds the screen it needs. A scene first
 * calls ConstruirEscenaAnillos, then EnlazarEscenaAnillos to give the parts to the riddle and
 * connect its buttons. Update refills the validation gauge and opens the check button when it is
 * full. A check compares the rings with their letters and ends in Fallo or Acierto of
 * ControlAcertijo, which keep the records and report the result.
 */
#include "app/puzzles/common/AcertijoAnillos.h"

#include "engine/scene/Scene.h"

namespace omb::puzzles {

namespace {
constexpr std::string_view kTipo = "CRYPTEX";
constexpr std::string_view kTipoCargado = "ACERTIJO CARGADO CRYPTEX";
}  // namespace

std::string_view AcertijoAnillos::TipoEstadistica() const {
    return kTipo;
}
std::string_view AcertijoAnillos::TipoCargado() const {
    return kTipoCargado;
}

// An index past the end, a null ring or a ring with no closest letter (below 0) counts as wrong,
// and the letter is not read in those cases.
bool AcertijoAnillos::AroCorrecto(std::size_t i) const {
    const auto* aro = i < arosCryptex.size() ? arosCryptex[i] : nullptr;
    return aro && aro->closestLetter >= 0 && aro->LetraMostrada() == aro->correcto;
}

QString AcertijoAnillos::RespuestaActual() const {
    QString letras;
    for (const auto* aro : arosCryptex) letras += aro->LetraMostrada();
    return letras;
}

void AcertijoAnillos::Update(double dt) {
    ControlAcertijo::Update(dt);
    const double valor = medidor.Update(dt);
    if (validarSlider) validarSlider->SetFillAmount(valor);
    if (botonComprobar) botonComprobar->SetInteractable(medidor.Lleno());
}

void AcertijoAnillos::ComprobarCryptex() {
    // Tested here as well as through the button's state, so a direct call cannot skip the gauge.
    if (!medidor.Lleno()) return;
    for (std::size_t i = 0; i < arosCryptex.size(); ++i)
        if (!AroCorrecto(i)) {
            medidor.Fallo();
            // Shows the drop at once instead of waiting for the next Update, which closes the
            // button to a second press in the same frame.
            if (validarSlider) validarSlider->SetFillAmount(medidor.Valor());
            if (botonComprobar) botonComprobar->SetInteractable(false);
            Marcar(kColorFallo);
            Fallo();
            return;
        }
    // Must be read before Acierto, which sets superado; read afterwards it would be false and the
    // green mark would not appear.
    const bool primera = !superado && !Rendido();
    if (Acierto() && primera) Marcar(kColorAcierto);
}

Task<> AcertijoAnillos::MostrarSolucion(double intervalo) {
    const auto vivo = RefTo(*this);
    // Copied because the loop condition runs right after a wait, before the check on vivo, when
    // the riddle and its arosCryptex may be gone.
    const std::size_t aros = arosCryptex.size();
    for (std::size_t i = 0; i < aros; ++i) {
        if (!vivo.get()) co_return;  // the scene closed meanwhile
        MostrarAro(i);
        // With an interval of zero or less the solution still advances only one ring per frame.
        if (intervalo > 0)
            co_await WaitSeconds(intervalo);
        else
            co_await NextFrame();
    }
}

void ColocarEnFila(GameObject& objeto, double x, double ancho) {
    if (auto* layout = objeto.GetComponent<ui::Layout>()) {
        // Both horizontal anchors sit on the parent's centre, so the offsets alone set the edges:
        // x = 40 and ancho = 30 give 25 to 55. Vertically the anchors span the parent and the
        // offsets are 0. An object without a Layout is left as it is.
        layout->SetAnchors({0.5, 0}, {0.5, 1});
        layout->SetOffsetMin({x - ancho / 2, 0});
        layout->SetOffsetMax({x + ancho / 2, 0});
    }
}

EscenaAnillos ConstruirEscenaAnillos(Scene& scene, menu::Caja cuerpo) {
    using menu::Boton;
    using menu::Imagen;
    using menu::Objeto;
    using menu::Panel;
    using menu::Texto;
    EscenaAnillos e;
    auto& canvas = scene.AddRoot("CanvasAcertijo");
    canvas.AddComponent<ui::Layout>();
    e.canvas = &canvas;
    e.camara = &Objeto(canvas, "CamaraAcertijo");

    auto& tarjeta = Panel(canvas, "Enunciado", QStringLiteral("riddleCard"), {{0.05, 0.63}, {0.95, 0.88}});
    e.texto = &Texto(tarjeta.gameObject(), "TxtAcertijo", {}, QStringLiteral("riddleStatement"),
                     {{0.06, 0.08}, {0.94, 0.92}}, 18);
    e.imagen = &Imagen(tarjeta.gameObject(), "ImageAcertijo", {}, QStringLiteral("riddlePicture"),
                       {{0.04, 0.22}, {0.96, 0.96}});
    // The caption hangs below the picture's lower edge and, as its child, is hidden with it.
    // ControlAcertijo::Start finds it by the name "Texto".
    Texto(e.imagen->gameObject(), "Texto", {}, QStringLiteral("riddleCaption"), {{0, -0.3}, {1, 0}}, 14);
    e.imagen->gameObject().SetActive(false);

    e.cuerpo = &Panel(canvas, "Cryptex", QStringLiteral("cryptexBody"), cuerpo).gameObject();
    e.centro = &Objeto(*e.cuerpo, "CenterToCompare", {{0.5, 0.5}, {0.5, 0.5}});

    e.comprobar = &Boton(canvas, "BotonComprobar", QStringLiteral("Comprobar"), QStringLiteral("primary"),
                         {{0.2, 0.13}, {0.8, 0.21}});
    e.medidor = &Imagen(e.comprobar->gameObject(), "Medidor", {}, QStringLiteral("gauge"));
    e.resolver = &Boton(canvas, "BotonResolver", QStringLiteral("Rendirse"), QStringLiteral("giveUp"),
                        {{0.3, 0.04}, {0.7, 0.1}});
    e.relleno = &Imagen(e.resolver->gameObject(), "Relleno", {}, QStringLiteral("gauge"));
    e.ampliada = &Imagen(canvas, "ImagenAmpliada", {}, QStringLiteral("picture"), {{0, 0.1}, {1, 0.9}});
    e.ampliada->gameObject().SetActive(false);
    return e;
}

// Needs every button and gauge of e to be set, and must run before the riddle's Start, which fills
// in the statement and picture through these pointers.
void EnlazarEscenaAnillos(AcertijoAnillos& c, const EscenaAnillos& e) {
    c.txtAcertijo = e.texto;
    c.imageAcertijo = e.imagen;
    c.imageAcertijoAmpliada = e.ampliada;
    c.canvasAcertijo = e.canvas;
    c.camaraAcertijo = e.camara;
    c.centerToCompare = e.centro;
    c.validarSlider = e.medidor;
    c.botonComprobar = e.comprobar;
    c.botonResolver = e.resolver;
    c.botonResolverFill = e.relleno;
    e.medidor->SetFillAmount(MedidorValidacion::kMinimo);
    e.relleno->SetFillAmount(0);
    // The listeners hold a Ref instead of c itself, so a click after the riddle is gone does
    // nothing.
    auto ref = RefTo(c);
    e.comprobar->onClick.AddListener([ref] {
        if (auto* x = ref.get()) x->ComprobarCryptex();
    });
    e.resolver->onClick.AddListener([ref] {
        if (auto* x = ref.get()) x->pulsarBotonResolver();
    });
}

}  // namespace omb::puzzles
