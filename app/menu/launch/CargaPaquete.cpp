/*
 * A booked adventure card is taken here from its status check to a start button, with the package
 * loaded in between. EquiparPaquete hooks the component to the card: the status check calls
 * CargarBundle and the download button calls DescargarBundle. Both work through one BundleLoader,
 * which Preparar creates on first use and which answers through Descargando, Listo and Fallo;
 * these three redraw the card. While a download runs, Update polls the loader for the bar instead
 * of waiting for an event.
 */
#include "app/menu/launch/CargaPaquete.h"

#include "app/content/dictionary/TextManager.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/common/Construir.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/common/PlataformaMenu.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

namespace {
void MostrarBoton(const Ref<ui::Button>& button, bool shown) {
    if (auto* b = button.get()) b->gameObject().SetActive(shown);
}
}  // namespace

CargaPaquete& EquiparPaquete(LoadAssetBundle& ficha) {
    auto& paquete = ficha.gameObject().AddComponent<CargaPaquete>();
    paquete.ficha = RefTo(ficha);
    // The callbacks hold a `Ref` and not the component itself, so a call that arrives after the
    // component has gone does nothing.
    ficha.CargarBundle = [ref = RefTo(paquete)](LoadAssetBundle&, bool continuar) {
        if (auto* p = ref.get()) p->CargarBundle(continuar);
    };
    if (auto* button = ficha.botonDownload.get())
        button->onClick.AddListener([ref = RefTo(paquete)] {
            if (auto* p = ref.get()) p->DescargarBundle();
        });
    return paquete;
}

bool CargaPaquete::Preparar() {
    // One loader serves the card for its whole life; later calls keep it along with its state.
    if (loader_) return true;
    auto* cache = app().TryGet<PackageCache>();
    auto* packages = app().TryGet<PackageSet>();
    if (!cache || !packages) {
        app().log().Warning("sin cache de paquetes");
        return false;
    }
    Downloader downloader = [this](const QString& url, DownloadHandlers handlers) {
        // The exchange belongs to this card: a card that goes takes its download with it.
        descarga_ = app().Get<net::Transport>().Download(
            url.toStdString(),
            [progress = handlers.progress](std::int64_t received, std::int64_t total) {
                if (progress) progress(received, total);
            },
            [done = handlers.done, failed = handlers.failed](net::Reply reply) {
                if (reply.Ok())
                    done(reply.body);
                else
                    failed(QString::fromStdString(reply.error));
            });
    };
    BundleLoader::Events events;
    // Capturing `this` is enough because the component owns the loader that holds these callbacks.
    events.downloading = [this] { Descargando(); };
    events.ready = [this] { Listo(); };
    events.failed = [this](BundleLoader::Failure failure, const QString& message) { Fallo(failure, message); };
    loader_ = std::make_unique<BundleLoader>(*cache, *packages, std::move(downloader), app().log(), std::move(events));
    return true;
}

void CargaPaquete::CargarBundle(bool continuar) {
    auto* card = ficha.get();
    if (!card) return;
    // Kept for Listo, which picks the button's label from it, so it has to be set before Load.
    continuar_ = continuar;
    // A booked card shows its game controls in place of its description and booking buttons.
    if (auto* datos = card->gameObject().GetComponent<DatosBloqueAventura>()) {
        menu::Mostrar(datos->panelPrincipal, true);
        datos->mostrarPanelInformacion();
    }
    // Without a package cache (a headless app) the card stays as the status check left it.
    if (!Preparar()) return;
    const auto& dato = card->datoAventura;
    BundleLoader::Target target;
    target.nombreBundle = QString::fromStdString(dato.NombreBundle);
    target.adventureId = dato.ID;
    target.versionBundle = dato.VersionBundle;
    target.url = QString::fromStdString(Plataforma(app()).ios ? dato.URLDescargaIOS : dato.URLDescarga);
    // The label is written before Load, so that a package found ready can replace it with the
    // final one from Listo and not be overwritten afterwards.
    if (auto* start = card->botonIniciar.get()) PonerTexto(menu::EtiquetaDe(*start), QStringLiteral("CARGANDO"));
    loader_->Load(target);
}

void CargaPaquete::DescargarBundle() {
    // Before the first CargarBundle there is no loader, and a press does nothing.
    if (loader_) loader_->Fetch();
}

void CargaPaquete::Descargando() {
    auto* card = ficha.get();
    if (!card) return;
    // This label stands until the loader's state is Downloading; from then on Update writes its
    // own text on each frame.
    PonerTexto(card->textoCarga.get(), QStringLiteral("DESCARGAR"));
    if (auto* bar = card->imageCargando.get()) bar->SetFillAmount(0.0);
    MostrarBoton(card->botonDownload, true);
    MostrarBoton(card->botonIntroducirCodigo, false);
    MostrarBoton(card->botonReservar, false);
    MostrarBoton(card->botonPartidaAnterior, false);
    MostrarBoton(card->botonIniciar, false);
}

void CargaPaquete::Update(double) {
    auto* card = ficha.get();
    // Outside a download the bar and text belong to the event methods, and Update must not
    // overwrite them.
    if (!card || !loader_ || loader_->GetState() != BundleLoader::State::Downloading) return;
    if (auto* bar = card->imageCargando.get()) bar->SetFillAmount(loader_->Progress());
    if (auto* text = card->textoCarga.get())
        text->SetText(TextManager::SetText(app(), QStringLiteral("DESCARGANDO")) + QStringLiteral("..."));
}

void CargaPaquete::Listo() {
    auto* card = ficha.get();
    if (!card) return;
    // Update stops drawing once the state leaves Downloading, so the last progress it drew may be
    // below full.
    if (auto* bar = card->imageCargando.get()) bar->SetFillAmount(1.0);
    MostrarBoton(card->botonIntroducirCodigo, false);
    MostrarBoton(card->botonReservar, false);
    MostrarBoton(card->botonDownload, false);
    MostrarBoton(card->botonPartidaAnterior, false);
    MostrarBoton(card->botonIniciar, true);
    if (auto* start = card->botonIniciar.get())
        PonerTexto(menu::EtiquetaDe(*start), continuar_ ? QStringLiteral("CONTINUAR") : QStringLiteral("PLAY"));
}

void CargaPaquete::Fallo(BundleLoader::Failure failure, const QString& message) {
    app().log().Info(message.toStdString());
    auto* card = ficha.get();
    if (!card) return;
    PonerTexto(card->textoCarga.get(), QStringLiteral("ERROR_DESCARGAR"));
    // After other failures the button keeps its state, and a press can call Fetch again. With the
    // wrong version that way is closed.
    if (failure == BundleLoader::Failure::WrongVersion)
        if (auto* button = card->botonDownload.get()) button->SetInteractable(false);
}

}  // namespace omb
