/*
 * Builds the street list and drives the selector that picks one street from it, and also lays out
 * clues of several lines. `ListaCalles` requests the names, makes one row per name and then gives
 * the selector the row count. `ScrollSnapRectNEW` turns touches and page jumps into a scroll
 * position. Every frame each row's `ButtonTextColorChange` compares itself with that position, and
 * the row in the central band writes its text to `calleSelecionada`, the value `ControlPrueba`
 * validates. Row number, page number and index in `Calles()` must stay the same thing.
 */
#include "app/game/prueba/ListaCalles.h"

#include <algorithm>

#include "app/backend/ClavesPrefs.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/prueba/ControlPrueba.h"
#include "app/puzzles/palabras/ReglasPalabras.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Prefs.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"

namespace omb {

namespace {
constexpr double kAsiento = 0.01;  // s the texts get to settle before each sizing step
constexpr int kTamanoMaximo = 300;
}  // namespace

// Gives all texts the size that fits the longest one. The list is taken by value so the coroutine
// owns it across its waits, and the refs are resolved again after each wait because a text may
// have been destroyed meanwhile. Longest means most characters, not widest when drawn. Returns 0
// when no text is left.
Task<int> IgualarTextos(std::vector<Ref<ui::Text>> textos, double ancho, double alto) {
    co_await WaitSeconds(kAsiento);
    ui::Text* largo = nullptr;
    for (const auto& ref : textos)
        if (auto* t = ref.get(); t && (!largo || t->text().size() > largo->text().size())) largo = t;
    if (!largo) co_return 0;
    const int tamano = palabras::TamanoAjustado(largo->text(), ancho, alto, 1, kTamanoMaximo);
    co_await WaitSeconds(kAsiento);
    for (const auto& ref : textos)
        if (auto* t = ref.get()) t->SetFontSize(tamano);
    co_return tamano;
}

// ---- selector -----------------------------------------------------------------------------------

void ScrollSnapRectNEW::Start() {
    std::string aviso;
    horizontal_ = selector::EsHorizontal(areaHorizontal, areaVertical, aviso);
    if (!aviso.empty()) app().log().Warning(aviso);
    // The listeners hold a ref rather than `this`, so a click that arrives after the selector is
    // gone does nothing.
    if (botonAnterior)
        botonAnterior->onClick.AddListener([ref = RefTo(*this)] {
            if (auto* s = ref.get()) s->Anterior();
        });
    if (botonSiguiente)
        botonSiguiente->onClick.AddListener([ref = RefTo(*this)] {
            if (auto* s = ref.get()) s->Siguiente();
        });
}

void ScrollSnapRectNEW::Configurar(int paginas) {
    std::string aviso;
    // Worked out here as well as in `Start`, so the direction is right whichever of the two runs
    // first.
    horizontal_ = selector::EsHorizontal(areaHorizontal, areaVertical, aviso);
    paginas_ = std::max(0, paginas);
    posicionesPaginas_.clear();
    // Pages lie one page size apart: with 40 and three pages the positions are 0, 40 and 80.
    for (int i = 0; i < paginas_; ++i) posicionesPaginas_.push_back(i * tamanoPagina);
    marcadoresVisibles_ = false;
    if (!marcadores.empty()) {
        // Markers are matched to pages by index, so a different count hides them all rather than
        // marking a wrong page.
        if (static_cast<int>(marcadores.size()) == paginas_)
            marcadoresVisibles_ = true;
        else
            app().log().Warning("Different count of pages and selection icons - will not show page selection");
    }
    if (contenedorMarcadores) contenedorMarcadores->SetActive(marcadoresVisibles_);
    paginaActual_ = selector::Limitar(ajustes.startingPage, paginas_);
    // With no pages there is no position to read, so the target falls back to 0. The content is
    // placed at once, without the glide of `IrAPagina`.
    objetivo_ = paginas_ > 0 ? posicionesPaginas_[static_cast<std::size_t>(paginaActual_)] : 0;
    moviendo_ = false;
    Colocar(objetivo_);
    Marcar();
}

void ScrollSnapRectNEW::IrAPagina(int pagina) {
    if (paginas_ == 0) return;
    // The page and its marker change immediately, while `posicion_` catches up in `Update`.
    // Numbers out of range are limited to the existing pages.
    paginaActual_ = selector::Limitar(pagina, paginas_);
    objetivo_ = posicionesPaginas_[static_cast<std::size_t>(paginaActual_)];
    moviendo_ = true;
    Marcar();
}

void ScrollSnapRectNEW::ComenzarArrastre(double puntero) {
    arrastrando_ = true;
    // Stops a running glide, so the content follows the finger from where it is now and not from
    // the page it was heading for.
    moviendo_ = false;
    inicioArrastre_ = posicion_;
    punteroInicio_ = puntero;
    tiempoInicio_ = app().clock().MonotonicSeconds();
}

void ScrollSnapRectNEW::Arrastrar(double puntero) {
    if (!arrastrando_) return;
    // Measured from the start of the drag, not from the last event, so errors do not add up: a
    // start at 80 and a pointer moved from 100 to 130 give 110.
    Colocar(inicioArrastre_ + (puntero - punteroInicio_));
}

void ScrollSnapRectNEW::TerminarArrastre(double puntero) {
    if (!arrastrando_) return;
    // The release point is applied first, so the page choice below sees the full distance.
    // `paginaActual_` has not changed during the drag and is still the page it began on.
    Arrastrar(puntero);
    arrastrando_ = false;
    const double duracion = app().clock().MonotonicSeconds() - tiempoInicio_;
    IrAPagina(selector::PaginaTrasArrastre(ajustes, paginaActual_, paginas_, inicioArrastre_, posicion_, duracion,
                                           tamanoPagina));
}

void ScrollSnapRectNEW::Update(double dt) {
    // Touches are read before the glide, so a release starts moving towards its page in the same
    // frame.
    Toques();
    if (!moviendo_ || arrastrando_) return;
    bool llegado = false;
    Colocar(selector::Acercar(posicion_, objetivo_, dt, ajustes.decelerationRate, llegado));
    if (llegado) moviendo_ = false;
}

void ScrollSnapRectNEW::Colocar(double posicion) {
    posicion_ = posicion;
    if (!contenido) return;
    // Both offsets get the same value, which moves the content without resizing it. Position 80
    // shifts it by -80 in x when horizontal and by +80 in y when vertical.
    const ui::Vec2 desplazamiento = horizontal_ ? ui::Vec2{-posicion, 0} : ui::Vec2{0, posicion};
    contenido->SetOffsetMin(desplazamiento);
    contenido->SetOffsetMax(desplazamiento);
}

void ScrollSnapRectNEW::Marcar() {
    if (!marcadoresVisibles_) return;
    for (std::size_t i = 0; i < marcadores.size(); ++i)
        if (auto* m = marcadores[i]) m->SetActive(static_cast<int>(i) == paginaActual_);
}

void ScrollSnapRectNEW::Toques() {
    if (!superficie) return;
    for (const auto& dedo : superficie->TakeTouches()) {
        // One finger drives the drag, and a negative `dedo_` means none does. A second finger put
        // down meanwhile fails the id test below and is ignored until the first is lifted.
        if (dedo.phase == ui::TouchSurface::Phase::Began && dedo_ < 0) {
            dedo_ = dedo.id;
            ComenzarArrastre(Eje(dedo));
            continue;
        }
        if (dedo.id != dedo_) continue;
        if (dedo.phase == ui::TouchSurface::Phase::Ended) {
            TerminarArrastre(Eje(dedo));
            dedo_ = -1;
        } else {
            Arrastrar(Eje(dedo));
        }
    }
}

// ---- row highlighter ----------------------------------------------------------------------------

void ButtonTextColorChange::Start() {
    // Provides a street before any row has been highlighted. The check for empty keeps later rows
    // from replacing the first one's text.
    if (texto && controlPrueba && controlPrueba->calleSelecionada.isEmpty())
        controlPrueba->calleSelecionada = texto->text();
}

void ButtonTextColorChange::Update(double) {
    if (!texto || !selector) return;
    const double centro = selector::CentroFila(fila, selector->posicion(), selector->tamanoPagina);
    // When no row is inside the band, for instance between two rows, the last street chosen stays
    // selected.
    if (selector::EnBandaCentral(centro, selector->altoBanda)) {
        texto->SetColor(Qt::black);
        texto->SetStyle(QStringLiteral("streetRowSelected"));
        if (controlPrueba) {
            controlPrueba->calleSelecionada = texto->text();
            // `negrita` still holds last frame's state here, so the sound plays when a row enters
            // the band and not on every frame it stays there.
            if (!negrita) controlPrueba->audioScrollCryptex();
        }
        negrita = true;
    } else {
        texto->SetColor(colorOriginal);
        texto->SetStyle(QStringLiteral("streetRow"));
        negrita = false;
    }
}

// ---- street list --------------------------------------------------------------------------------

void ListaCalles::Start() {
    StartTask(Pedir());
}

Task<> ListaCalles::Pedir() {
    for (;;) {
        auto* base = app().scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
        // Without the game's base object, its database or an adventure the request is given up,
        // not retried.
        if (!base || !base->baseDeDatosInGame || !base->aventura) co_return;
        std::optional<QString> respuesta;
        ++intentos_;
        // The reply is written into a local of this coroutine, so the callback first checks that
        // the list still exists.
        base->baseDeDatosInGame->ObtenerCallesCall(base->aventura->ID, [ref = RefTo(*this), &respuesta](QString r) {
            if (ref) respuesta = std::move(r);
        });
        co_await WaitUntil([&respuesta] { return respuesta.has_value(); });
        if (Recibir(*respuesta)) co_return;
        // Not a list: asked again after a short pause, so a service that is down is not flooded.
        co_await WaitSeconds(pausaReintento);
    }
}

// The result tells `Pedir` whether to stop asking, not whether rows were made. An empty or error
// reply gives false and is asked again; one that cannot be parsed is logged and gives true,
// because it ends the requests.
bool ListaCalles::Recibir(const QString& respuesta) {
    if (respuesta.isEmpty() || respuesta == QLatin1String(protocol::reply::kCallesError)) {
        app().log().Info("Error al obtener calles, vuelvo a intentarlo");
        return false;
    }
    const auto leidas = json::FromJson<protocol::DatoCalle>(respuesta.toStdString());
    if (!leidas.ok()) {
        app().log().Info("error al procesar ObtenerCalles: " + leidas.error);
        return true;
    }
    for (const auto& calle : leidas.items) Fila(QString::fromStdString(calle.Nombre));
    // Has to follow the loop, since the number of rows is the number of pages.
    if (selector) selector->Configurar(static_cast<int>(filas.size()));
    // The list is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the temporary lambda, which is destroyed while the task is
    // still waiting.
    StartTask([](ListaCalles* self) -> Task<> {
        self->tamanoComun = co_await IgualarTextos(self->textosIgualar, self->anchoFila, self->altoFila);
    }(this));
    return true;
}

void ListaCalles::Fila(const QString& nombre) {
    if (!plantillaFila) return;
    GameObject& fila = plantillaFila(gameObject(), static_cast<int>(filas.size()));
    auto* cambio = fila.GetComponentInChildren<ButtonTextColorChange>();
    auto* texto = fila.GetComponentInChildren<ui::Text>();
    if (texto) {
        texto->SetText(nombre);
        textosIgualar.push_back(RefTo(*texto));
        if (nombre.size() > largo) {
            largo = static_cast<int>(nombre.size());
            textoMasLargo = nombre;
        }
    }
    if (cambio) {
        cambio->texto = texto;
        cambio->colorOriginal = texto ? texto->color() : QColor(Qt::black);
        cambio->selector = selector;
        cambio->controlPrueba = controlPrueba;
        // Taken before the `push_back` below, so the first row gets 0 and the number matches its
        // page in the selector.
        cambio->fila = static_cast<int>(filas.size());
    }
    filas.push_back(&fila);
}

// `ElegirCalle` and `MostrarRespuesta` use an index in this list as a page number, which relies on
// every row having a text: a row without one is left out and would shift those after it.
QStringList ListaCalles::Calles() const {
    QStringList calles;
    for (auto* fila : filas)
        if (auto* t = fila->GetComponentInChildren<ui::Text>()) calles << t->text();
    return calles;
}

// ---- multi-line clue ----------------------------------------------------------------------------

void ListaPistas::Mostrar(const QString& pista) {
    // The previous clue's lines are destroyed first, so the method can be called again for another
    // clue.
    for (auto* linea : lineas) linea->gameObject().Destroy();
    lineas.clear();
    listo = false;
    if (!plantillaLinea) return;
    // Empty parts are kept: "a&&b" gives three lines with a blank one in the middle.
    const QStringList partes = pista.split(QLatin1Char('&'));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        ui::Text& linea = plantillaLinea(gameObject(), static_cast<int>(i));
        linea.SetText(partes[i]);
        lineas.push_back(&linea);
    }
    StartTask(Igualar());
}

Task<> ListaPistas::Igualar() {
    std::vector<Ref<ui::Text>> textos;
    // Refs are needed because another `Mostrar` may destroy these lines while the sizing waits.
    for (auto* l : lineas) textos.push_back(RefTo(*l));
    tamanoComun = co_await IgualarTextos(std::move(textos), anchoLinea, altoLinea);
    if (scroll) scroll->SetVertical(false);
    // Set once the common size has been applied; until then `listo` stays false.
    listo = true;
}

}  // namespace omb
