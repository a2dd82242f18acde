/*
 * Loads an adventure's ranking, builds one row per team and then evens out the text sizes.
 * Enabling the panel starts a coroutine that waits for the backend, sends the request with the
 * name in the search field and passes the reply to RecibeRanking. That rebuilds the rows and the
 * two text lists, from which IgualarTamanos, started afterwards, finds the longest position and
 * the longest name. BuscaEquipo works on the rows already built and sends nothing.
 */
#include "app/results/ControladorRanking.h"

#include <algorithm>

#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/results/BaseDeDatosResultados.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

using menu::Mostrar;

double TamanoQueCabe(const QString& text, double ancho, double alto, int lineas) {
    // An empty text counts as one character, which keeps the division below from being by zero.
    const int caracteres = std::max(1, ui::CharacterCount(text));
    double mejor = 1.0;
    // More lines give more width but less height per line, so each count is tried and the best
    // kept. For 30 characters in 170 × 44, one line allows min(10.1, 35.2) and two allow min(20.2,
    // 17.6), so the result is 17.
    for (int n = 1; n <= std::max(1, lineas); ++n) {
        const double porAncho = ancho * n / (0.56 * caracteres);
        const double porAlto = alto / (1.25 * n);
        mejor = std::max(mejor, std::min(porAncho, porAlto));
    }
    return std::clamp(std::floor(mejor), 1.0, 300.0);
}

void DatoRanking::DatoConstructor(const QString& texto, const QString& url, const QString& texto2, bool conMapa,
                                  bool conUrl) {
    if (auto* t = txtDato.get()) t->SetText(texto);
    if (auto* trofeo = botMapa.get()) trofeo->gameObject().SetActive(conMapa);
    // The address button and the second text take turns: one is shown and the other hidden.
    if (conUrl) {
        if (auto* t = txtUrl.get()) t->SetText(url);
        Mostrar(botURL, true);
        Mostrar(Texto2, false);
    } else {
        Mostrar(botURL, false);
        if (auto* t = txtTexto2.get()) t->SetText(texto2);
        Mostrar(Texto2, true);
    }
}

void ControladorRanking::OnEnable() {
    ObtenerRanking();
}

int ControladorRanking::Aventura() const {
    const auto* ficha = loadAssetBundle.get();
    return ficha ? ficha->datoAventura.ID : 0;
}

void ControladorRanking::ObtenerRanking() {
    // This also stops a size adjustment still pending from the previous reply, whose rows are
    // about to be replaced.
    StopAllTasks();
    StartTask(ObtenerRankingCo());
}

Task<> ControladorRanking::ObtenerRankingCo() {
    // Unreachable: say so, and check again 5 seconds later (this step goes on; it is not restarted).
    const auto aviso = [this] {
        if (canvasPrincipal && plantillaCartel)
            plantillaCartel(*canvasPrincipal).LanzarAviso("NoInternet", QString(), kSegundosNoInternet);
    };
    if (!co_await BaseDeDatosResultados::EsperarAlcanzable(app(), aviso, kSegundosNoInternet)) co_return;
    Mostrar(spinnerLoading, true);
    // The name is read after the wait for the backend, so the request carries what the field holds
    // at that moment.
    const QString equipo = filtroNombreEquipo ? filtroNombreEquipo->text() : QString();
    auto* live = BaseDeDatosResultados::De(app());
    if (!live) co_return;
    const auto datos = co_await live->GetLeaderboard(Aventura(), equipo);
    // A refusal leaves the rows already listed in place.
    if (!datos) {
        Mostrar(spinnerLoading, false);
        co_return;
    }
    RecibeRanking(*datos);
}

void ControladorRanking::RecibeRanking(const std::vector<protocol::DatosRanking>& datos) {
    // The references and text lists are emptied together with the rows, so that neither the search
    // nor the size adjustment works on rows of an earlier reply.
    listaDatos.clear();
    if (contenedor) {
        const auto& hijos = contenedor->children();
        for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) (*it)->Destroy();
    }
    longitudTexto = 0;
    textoLargo = {};
    textoLargo2 = {};
    textosACambiar.clear();
    textosACambiar2.clear();
    if (datos.empty()) {
        Mostrar(txtNoHay, true);
        Mostrar(spinnerLoading, false);
        Mostrar(panelLista, false);
        return;
    }
    Mostrar(panelLista, true);
    Mostrar(txtNoHay, false);
    Mostrar(spinnerLoading, false);
    for (std::size_t i = 0; i < datos.size(); ++i) CrearFila(datos[i], static_cast<int>(i));
    StartTask(IgualarTamanos());
}

void ControladorRanking::CrearFila(const protocol::DatosRanking& dato, int indice) {
    if (!contenedor || !plantillaFila) return;
    auto& fila = plantillaFila(*contenedor);
    if (indice % 2 == 1)
        if (auto* fondo = fila.fondo.get()) fondo->SetColor(ColorFilaImpar());
    if (auto* t = fila.txtUrl.get()) {
        t->SetText(QString::number(dato.posicion));
        textosACambiar.push_back(fila.txtUrl);
    }
    if (auto* t = fila.txtDato.get()) {
        t->SetText(QString::fromStdString(dato.name));
        textosACambiar2.push_back(fila.txtDato);
    }
    if (auto* t = fila.txtTexto2.get()) t->SetText(QString::fromStdString(dato.time_final));
    // `miPosicion` is used as a flag, with 1 marking the player's team; the rank itself is
    // `posicion`.
    Mostrar(fila.fondoAmarillo, dato.miPosicion == 1);
    // The trophy follows the position in the record, not the row index, so two teams sharing
    // position 1 both get gold. Any other position yields null, which hides the image.
    const QString* copa = dato.posicion == 1   ? &copaOro
                          : dato.posicion == 2 ? &copaPlata
                          : dato.posicion == 3 ? &copaBronce
                                               : nullptr;
    if (auto* trofeo = fila.botMapa.get()) {
        if (copa) trofeo->SetSource(*copa);
        trofeo->gameObject().SetActive(copa != nullptr);
    }
    listaDatos.push_back(RefTo(fila));
}

namespace {
// The longest text of the list (the earlier one on a tie).
Ref<ui::Text> MasLargo(const std::vector<Ref<ui::Text>>& textos, int& longitud) {
    // The strict comparison below keeps the earlier text on a tie. If every text is empty or gone,
    // the result is an empty reference and the caller leaves the sizes alone.
    Ref<ui::Text> largo;
    longitud = 0;
    for (const auto& ref : textos)
        if (auto* t = ref.get(); t && ui::CharacterCount(t->text()) > longitud) {
            longitud = ui::CharacterCount(t->text());
            largo = ref;
        }
    return largo;
}
void Aplicar(const std::vector<Ref<ui::Text>>& textos, double tamano) {
    for (const auto& ref : textos)
        if (auto* t = ref.get()) t->SetFontSize(tamano);
}
}  // namespace

Task<> ControladorRanking::IgualarTamanos() {
    co_await WaitSeconds(kEsperaAjuste);
    textoLargo = MasLargo(textosACambiar, longitudTexto);
    // `longitudTexto` is overwritten here, so it ends up holding the length of the longest name.
    textoLargo2 = MasLargo(textosACambiar2, longitudTexto);
    co_await WaitSeconds(kEsperaAjuste);
    if (auto* largo = textoLargo.get()) {
        // If the longest position is "123", the 40 × 36 box gives min(23.8, 28.8), so every
        // position text gets size 23.
        actualSize = static_cast<int>(TamanoQueCabe(largo->text(), cajaPosicion.x, cajaPosicion.y, 1));
        Aplicar(textosACambiar, actualSize);
    }
    if (auto* largo = textoLargo2.get()) {
        actualSize = static_cast<int>(TamanoQueCabe(largo->text(), cajaNombre.x, cajaNombre.y, kLineasNombre));
        Aplicar(textosACambiar2, actualSize);
    }
}

// Matching ignores case and accepts any part of the name; an empty search shows every row. Hidden
// rows stay in `listaDatos`, so shortening the search brings them back.
void ControladorRanking::BuscaEquipo(const QString& nombre) {
    const QString buscado = nombre.toLower();
    for (const auto& ref : listaDatos)
        if (auto* fila = ref.get()) {
            const auto* t = fila->txtDato.get();
            fila->gameObject().SetActive(buscado.isEmpty() || (t && t->text().toLower().contains(buscado)));
        }
}

}  // namespace omb
