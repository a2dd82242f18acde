/*
 * Loads an adventure's library into a list of entries and answers taps on them. Enabling the panel
 * starts a coroutine that waits for the backend, requests the records and passes them to
 * RecibeBiblioteca, which replaces the old entries through CrearEntrada. Each entry keeps its own
 * copy of its record and a reference back to the panel, which it needs for the explanation popup
 * and the base address of the maps.
 */
#include "app/results/ControladorBiblioteca.h"

#include <QUrl>

#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/results/BaseDeDatosResultados.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

using menu::Mostrar;

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
// The first `n` characters (code points) of a text.
QString Primeros(const QString& text, int n) {
    // `unidades` counts UTF-16 units, and a surrogate pair advances it by two so that no character
    // is split. For an emoji followed by "ab" and n = 2 it goes 0, 2, 3, and the first three units
    // are returned.
    int unidades = 0;
    for (int i = 0; i < n && unidades < text.size(); ++i)
        unidades += text.at(unidades).isHighSurrogate() && unidades + 1 < text.size() ? 2 : 1;
    return text.left(unidades);
}
}  // namespace

QString DatoBiblioteca::TextoListado(const protocol::DatoBiblio& dato, const QString& verMas) {
    if (!dato.URL.empty()) return verMas;
    const QString texto = Q(dato.DATO);
    // A text of exactly 60 characters is returned whole; one of 61 becomes its first 60, trimmed,
    // plus three dots.
    if (ui::CharacterCount(texto) <= kCorte) return texto;
    return Primeros(texto, kCorte).trimmed() + QStringLiteral("...");
}

void DatoBiblioteca::DatoConstructor(const protocol::DatoBiblio& dato) {
    datoBiblio = dato;
    if (auto* t = txtTitulo.get()) t->SetText(Q(dato.Titulo));
    // Both coordinates are needed for a place. The map button and the picture are switched in
    // opposite directions, so only one of them shows.
    const bool conLugar = !dato.Latitud.empty() && !dato.Longitud.empty();
    Mostrar(botMapa, conLugar);
    if (auto* imagen = objImagen.get()) imagen->gameObject().SetActive(!conLugar);
    // `ImagenSprite` is what the popup will show. A decoded picture is kept even when the map
    // button hides it in the list; one that cannot be decoded leaves it empty; a record with
    // neither picture nor place takes the sprite the image already has.
    ImagenSprite = {};
    if (!dato.IMAGEN.empty()) {
        if (auto sprite = SpriteDesdeBase64(dato.IMAGEN)) {
            ImagenSprite = sprite;
            if (auto* imagen = objImagen.get()) imagen->SetSprite(sprite);
        }
    } else if (auto* imagen = objImagen.get(); imagen && !conLugar) {
        ImagenSprite = imagen->sprite();
    }
    if (auto* t = txtDato.get()) {
        // A link is handled here through a text key, so the call to TextoListado below can only
        // reach its plain-text branch.
        if (!dato.URL.empty())
            PonerTexto(t, QStringLiteral("VERMAS"));
        else
            t->SetText(TextoListado(dato, QString()));
    }
}

void DatoBiblioteca::abrirExplicacionGrande() {
    if (!datoBiblio.DATO.empty()) {
        if (auto* panel = controladorBiblioteca.get()) panel->abrirExplicacionBiblioteca(datoBiblio, ImagenSprite);
    } else if (!datoBiblio.URL.empty()) {
        // The address comes from the backend: only web pages go to the browser, never other
        // schemes (files, app intents, scripts) that the system would hand to something else.
        const QUrl url(Q(datoBiblio.URL), QUrl::StrictMode);
        // Schemes are compared in lower case. An address written without a scheme has an empty one
        // and is refused, as is one without a host.
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != "https" && scheme != "http")) {
            app().log().Warning("enlace de biblioteca rechazado: " + datoBiblio.URL);
            return;
        }
        auto* opener = app().TryGet<device::UrlOpener>();
        if (!opener || !opener->Open(datoBiblio.URL)) app().log().Warning("no se pudo abrir " + datoBiblio.URL);
    } else {
        app().log().Info("No tiene dato para ver");
    }
}

void DatoBiblioteca::abrirMapa() {
    if (datoBiblio.Latitud.empty() || datoBiblio.Longitud.empty()) return;
    // Trailing slashes are dropped so that the join with "/maps" has a single one.
    std::string base = controladorBiblioteca ? controladorBiblioteca->urlMapas : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Encoding keeps the comma between the two values the only literal one: a latitude stored as
    // "40,4" becomes "40%2C4".
    const QByteArray lat = QUrl::toPercentEncoding(Q(datoBiblio.Latitud), "-.");
    const QByteArray lon = QUrl::toPercentEncoding(Q(datoBiblio.Longitud), "-.");
    const std::string url = base + "/maps?q=" + lat.toStdString() + "," + lon.toStdString();
    auto* opener = app().TryGet<device::UrlOpener>();
    if (!opener || !opener->Open(url)) app().log().Warning("no se pudo abrir " + url);
}

void ControladorBiblioteca::OnEnable() {
    ObtenerBiblioteca();
}

void ControladorBiblioteca::ObtenerBiblioteca() {
    // Showing the panel again drops the request still running, so two replies cannot both fill the
    // list.
    StopAllTasks();
    StartTask(ObtenerBibliotecaCo());
}

Task<> ControladorBiblioteca::ObtenerBibliotecaCo() {
    // Unreachable: say so, and check again 5 seconds later (this step goes on; it is not restarted).
    const auto aviso = [this] {
        if (canvasPrincipal && plantillaCartel)
            plantillaCartel(*canvasPrincipal).LanzarAviso("NoInternet", QString(), kSegundosNoInternet);
    };
    if (!co_await BaseDeDatosResultados::EsperarAlcanzable(app(), aviso, kSegundosNoInternet)) co_return;
    Mostrar(spinnerLoading, true);
    // The gateway is looked up after the wait, since it may have changed meanwhile. A panel
    // without a card asks for adventure 0.
    auto* live = BaseDeDatosResultados::De(app());
    if (!live) co_return;
    const auto* ficha = loadAssetBundle.get();
    const auto datos = co_await live->ObtenerBiblioteca(ficha ? ficha->datoAventura.ID : 0);
    // A refusal only hides the spinner and leaves the list as it was; an empty reply goes on to
    // RecibeBiblioteca, which shows the empty text.
    if (!datos) {
        Mostrar(spinnerLoading, false);
        co_return;
    }
    RecibeBiblioteca(*datos);
}

void ControladorBiblioteca::RecibeBiblioteca(const std::vector<protocol::DatoBiblio>& datos) {
    listaDatos.clear();
    if (contenedor) {
        const auto& hijos = contenedor->children();
        // A destroyed child can remain in the container until the end of the frame, so new entries
        // must not assume that the container is empty.
        for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) (*it)->Destroy();
    }
    textosACambiar.clear();
    textosAComparar.clear();
    textosACambiar2.clear();
    // The count starts at -1, so 0 means that a reply came and held no records.
    cuantosDatos = static_cast<int>(datos.size());
    if (datos.empty()) {
        Mostrar(spinnerLoading, false);
        Mostrar(txtBibliotecaVacia, true);
        Mostrar(panelLista, false);
        return;
    }
    Mostrar(txtBibliotecaVacia, false);
    Mostrar(spinnerLoading, false);
    Mostrar(panelLista, true);
    for (std::size_t i = 0; i < datos.size(); ++i) CrearEntrada(datos[i], static_cast<int>(i));
}

void ControladorBiblioteca::CrearEntrada(const protocol::DatoBiblio& dato, int indice) {
    if (!contenedor || !plantillaEntrada) return;
    auto& entrada = plantillaEntrada(*contenedor);
    // Indices start at 0, so the second, fourth and later even-numbered entries get the darker
    // colour.
    if (indice % 2 == 1)
        if (auto* fondo = entrada.fondo.get()) fondo->SetColor(ColorEntradaImpar());
    if (entrada.txtDato) {
        textosACambiar2.push_back(entrada.txtDato);
        // The length tested is that of the full text, not of the shortened one on screen: 99
        // characters join the lists, 100 do not.
        if (ui::CharacterCount(Q(dato.DATO)) < kTextoCorto) {
            textosACambiar.push_back(entrada.txtDato);
            textosAComparar.push_back(entrada.txtDato);
        }
    }
    entrada.DatoConstructor(dato);
    entrada.controladorBiblioteca = RefTo(*this);
    listaDatos.push_back(RefTo(entrada));
}

void ControladorBiblioteca::abrirExplicacionBiblioteca(const protocol::DatoBiblio& dato, const ui::Sprite& imagen) {
    if (!canvasPrincipal || !cartelExplicacion) return;
    cartelExplicacion(*canvasPrincipal).LanzarExplicacionBiblioteca(Q(dato.Titulo), Q(dato.DATO), imagen, 0);
}

}  // namespace omb
