/*
 * Fills an adventure card from one record and lays out its row of feature icons.
 * CargarDatosAventura writes texts, picture and marks, rebuilds the icons and finally passes the
 * record to the card's LoadAssetBundle, which asks the backend for the player's state. Card parts
 * that are not set are skipped, so a simpler card can use the same code. The coordinates stay as
 * text and become an address only when the map is opened.
 */
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/common/Construir.h"

#include <QUrl>

#include "app/content/dictionary/TextManager.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/MenuComun.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

using menu::Mostrar;

// ---- icon explanation ---------------------------------------------------------------------

void MostrarInformacionIcono::Start() {
    if (auto* text = TextoCartel.get()) text->SetText(texto);
    Mostrar(Cartel, false);
}

void MostrarInformacionIcono::OnPointerEnter() {
    // Written again because texto may have changed since Start.
    if (auto* text = TextoCartel.get()) text->SetText(texto);
    Mostrar(Cartel, true);
}

void MostrarInformacionIcono::OnPointerExit() {
    Mostrar(Cartel, false);
}

// ---- card description -----------------------------------------------------------------------

void DatosBloqueAventura::CargarDatosAventura(const protocol::DatoAventura& datoAventura) {
    // Stored first, because PintarIconos reads this copy and takes no argument.
    dato_ = datoAventura;
    esTutorial = dato_.esTutorial;
    if (auto* titulo = Titulo.get()) titulo->SetText(QString::fromStdString(dato_.Titulo));

    // A picture that does not decode leaves the one the card had.
    if (auto sprite = SpriteDesdeBase64(dato_.ImagenCabecera))
        if (auto* imagen = ImagenCabecera.get()) imagen->SetSprite(std::move(sprite));

    // Marks are lit by position: a Dificultad of 3 with 5 marks lights indices 0, 1 and 2 and
    // greys 3 and 4. Lit and unlit marks are both coloured, so a reloaded card keeps nothing of
    // its previous adventure. A child without a picture still uses up an index.
    if (Dificultad) {
        int index = 0;
        for (const auto& mark : Dificultad->children()) {
            if (auto* image = mark->GetComponent<ui::Image>())
                image->SetColor(index < dato_.Dificultad ? ColorMarcaEncendida() : ColorMarcaApagada());
            ++index;
        }
    }

    if (auto* duracion = Duracion.get()) duracion->SetText(QString::number(dato_.Duracion) + QStringLiteral(" min"));
    if (auto* lugar = Lugar.get()) lugar->SetText(QString::fromStdString(dato_.Lugar));
    Latitud = QString::fromStdString(dato_.Latitud);
    Longitud = QString::fromStdString(dato_.Longitud);
    if (auto* descripcion = Descripcion.get()) descripcion->SetText(QString::fromStdString(dato_.Descripcion));

    PintarIconos();

    // Comes last, since it can start a request whose reply changes this card's panels and buttons.
    if (auto* controles = gameObject().GetComponent<LoadAssetBundle>()) controles->CargarDatosAventura(dato_);
}

void DatosBloqueAventura::PintarIconos() {
    // Removes the previous row, so loading another adventure does not add icons to the old ones,
    // and drops the pointers to the destroyed objects at once.
    for (auto* icono : Iconos) icono->Destroy();
    Iconos.clear();
    auto* plantilla = Icono.get();
    if (plantilla) plantilla->gameObject().SetActive(true);

    // The order of these tests is the order of the icons from left to right.
    std::vector<DatoIcono> datos;
    const auto texto = [this](const char* key) { return TextManager::SetText(app(), QString::fromLatin1(key)); };
    if (dato_.Multiidioma) datos.push_back({spriteMultiidioma, texto("ExplicacionIconoMultiIdioma")});
    if (dato_.Escaleras) datos.push_back({spriteEscaleras, texto("ExplicacionIconoEscaleras")});
    if (dato_.Audio) datos.push_back({spriteAudio, texto("ExplicacionIconoAudio")});
    if (dato_.Perro) datos.push_back({spritePerro, texto("ExplicacionIconoPerro")});

    if (plantilla && panelIconos && plantillaIcono) {
        // A centred row: each new icon moves the ones placed before half a width to the left and
        // goes one width to the right of the last of them.
        const double width = plantilla->offsetMax().x - plantilla->offsetMin().x;
        const double y = (plantilla->offsetMin().y + plantilla->offsetMax().y) / 2;
        const double height = plantilla->offsetMax().y - plantilla->offsetMin().y;
        // Centres for the icons placed so far. With a template from x 0 to 40, one icon sits at
        // 20, two at 0 and 40, three at -20, 20 and 60, so the row stays centred on the template.
        std::vector<double> centres;
        for (const auto& dato : datos) {
            double x = (plantilla->offsetMin().x + plantilla->offsetMax().x) / 2;
            if (!centres.empty()) {
                for (double& c : centres) c -= width / 2;
                x = centres.back() + width;
            }
            centres.push_back(x);
            auto& icono = plantillaIcono(*panelIconos);
            if (auto* image = icono.GetComponent<ui::Image>()) image->SetSource(dato.icono);
            if (auto* info = icono.GetComponent<MostrarInformacionIcono>()) {
                info->texto = dato.descripcion;
                // Also written straight to the bubble, so the text is right whether or not the
                // icon's Start has run.
                if (auto* text = info->TextoCartel.get()) text->SetText(dato.descripcion);
            }
            Iconos.push_back(&icono);
        }
        // A second pass is needed because each added icon moves the earlier centres; they are
        // final only now. Iconos and centres grow together, so one index serves both.
        for (std::size_t i = 0; i < Iconos.size(); ++i)
            if (auto* layout = Iconos[i]->GetComponent<ui::Layout>()) {
                // Offsets are measured from the anchors, so the icon needs the template's anchors
                // for the computed numbers to mean the same place.
                layout->SetAnchors(plantilla->anchorMin(), plantilla->anchorMax());
                layout->SetOffsetMin({centres[i] - width / 2, y - height / 2});
                layout->SetOffsetMax({centres[i] + width / 2, y + height / 2});
            }
    }
    // The template only lends its geometry and must not show as an icon of its own.
    if (plantilla) plantilla->gameObject().SetActive(false);
}

void DatosBloqueAventura::mostrarPanelInformacion() {
    Mostrar(panelDatos, true);
    // The information panel gives way to either of the other two when one is open, so a status
    // reply that arrives late does not cover what the player is looking at.
    const bool otro = (panelPrincipal && panelPrincipal->activeSelf()) ||
                      (panelPartidaAnterior && panelPartidaAnterior->activeSelf());
    Mostrar(panelInformacion, !otro);
}

std::string DatosBloqueAventura::DireccionMapa() const {
    // The coordinates go as they came; only characters a query cannot carry are escaped.
    const QByteArray lat = QUrl::toPercentEncoding(Latitud, "-.");
    const QByteArray lon = QUrl::toPercentEncoding(Longitud, "-.");
    // Trailing slashes are dropped, so a base set with or without one gives a single slash before
    // "maps".
    std::string base = ajustes.urlMapas;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Latitud 40.4 and Longitud -3.7 give q=40.4,-3.7. The separating comma is added unescaped,
    // while a comma inside either value has already become %2C.
    return base + "/maps?q=" + lat.toStdString() + "," + lon.toStdString();
}

void DatosBloqueAventura::abrirMapa() {
    const std::string url = DireccionMapa();
    app().log().Info("abrir mapa: " + url);
    auto* opener = app().TryGet<device::UrlOpener>();
    // A missing opener and a failed opening end the same way, with a warning in the log and
    // nothing shown to the player.
    if (!opener || !opener->Open(url)) app().log().Warning("no se pudo abrir " + url);
}

}  // namespace omb
