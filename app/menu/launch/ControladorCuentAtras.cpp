/*
 * A countdown panel runs here as a chain of replies: showing it requests the tips, their arrival
 * requests the time left, and that reply starts the timer. Update then counts down on screen,
 * changes the tip and asks for the time again at intervals. Each such request clears
 * `bCuentaAtrasActiva`, so the count stands still until the reply sets it again. Reaching zero
 * locally does not start the game; it prompts one more request, and a reply with no time left
 * does.
 */
#include "app/menu/launch/ControladorCuentAtras.h"

#include <QColor>
#include <algorithm>
#include <climits>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/ClavesPrefs.h"
#include "app/menu/common/MenuComun.h"
#include "app/menu/launch/BaseDeDatosLanzamiento.h"
#include "app/menu/launch/InicioAventura.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "protocol/DateTime.h"

namespace omb {

void Consejo::CargarConsejo(const protocol::DatoConsejo& dato) {
    const QColor color(QStringLiteral("#") + QString::fromStdString(dato.ColorFondo));
    // A colour text that does not parse leaves the card's present background as it is.
    if (fondo && color.isValid()) fondo->SetColor(color);
    if (consejoTexto) consejoTexto->SetText(QString::fromStdString(dato.Consejo));
    if (!consejoImagen) return;
    if (dato.Imagen.empty()) {
        consejoImagen->gameObject().SetActive(false);
        return;
    }
    const ui::Sprite sprite = SpriteDesdeBase64(dato.Imagen);
    consejoImagen->SetSprite(sprite);
    // One card shows all the tips in turn, so the picture is switched on as well as off. Text that
    // gives no sprite hides it, just like an empty field.
    consejoImagen->gameObject().SetActive(sprite != nullptr);
}

QString ControladorCuentAtras::Formato(std::int64_t segundos) {
    // Minutes are not carried into hours: 3725 seconds give 62:05.
    return QString::number(segundos / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

void ControladorCuentAtras::OnEnable() {
    // Showing the panel asks for the tips; so does AbrirCuentaAtras: both replies are handled.
    ObtenerConsejos();
}

void ControladorCuentAtras::AbrirCuentaAtras(Ref<InicioAventura> load) {
    // Stored before the panel is activated, so the card to start is known by the time a countdown
    // reply arrives.
    loadAssetBundle = std::move(load);
    gameObject().SetActive(true);
    ObtenerConsejos();
}

void ControladorCuentAtras::CerrarVentanaPantallaBloqueada() {
    // With the flag cleared, a panel shown again stays idle until a new reply, instead of counting
    // on from the old seconds.
    bCuentaAtrasActiva = false;
    gameObject().SetActive(false);
}

void ControladorCuentAtras::ObtenerConsejos() {
    if (auto* area = BaseDeDatosLanzamiento::De(app())) area->ObtenerConsejos(RefTo(*this));
}

void ControladorCuentAtras::ObtenerCuentaAtras() {
    bCuentaAtrasActiva = false;
    if (auto* area = BaseDeDatosLanzamiento::De(app())) area->ObtenerCuantaAtras(RefTo(*this));
}

void ControladorCuentAtras::ErrorConexion() {
    if (auto* gateway = BaseDeDatosInMenu::Instance(app()))
        gateway->MostrarMensaje(QStringLiteral("ErrorConexion"), QString(), QString(), 0);
}

void ControladorCuentAtras::ResObtenerConsejos(std::optional<std::vector<protocol::DatoConsejo>> dato) {
    if (!dato) {
        ErrorConexion();
        return;
    }
    datosConsejos = std::move(*dato);
    if (auto* card = consejo.get()) {
        if (!datosConsejos.empty()) card->CargarConsejo(datosConsejos.front());
        card->gameObject().SetActive(!datosConsejos.empty());
    }
    ObtenerCuentaAtras();
}

void ControladorCuentAtras::ResObtenerCuentaAtras(std::optional<std::vector<protocol::DataCuentaAtras>> dato) {
    if (!dato || dato->empty()) {
        ErrorConexion();
        return;
    }
    // Both instants are the backend's: the device's own date and time never enter the count.
    const auto reserva = protocol::ParseDateTime(dato->front().Fecha_Reserva);
    const auto servidor = protocol::ParseDateTime(dato->front().Hora_Server);
    if (!reserva || !servidor) {
        app().log().Error("cuenta atras con fecha ilegible: " + dato->front().Fecha_Reserva + " / " +
                          dato->front().Hora_Server);
        return;
    }
    const std::int64_t restante = *reserva - *servidor;
    // The clamp makes the narrowing to 32 bits fit. A booking 3600 seconds past becomes -1 and
    // takes the start branch below; one 90 seconds ahead stays 90 and first shows as 1:30.
    secondsCuentaAtras = static_cast<std::int32_t>(std::clamp<std::int64_t>(restante, -1, INT32_MAX));
    app().log().Info("Cuenta atras de: " + std::to_string(secondsCuentaAtras));
    if (secondsCuentaAtras <= 0) {
        app().log().Info("empezar partida ya");
        if (auto* card = loadAssetBundle.get()) card->SetPartidaActivaProg();
        return;
    }
    // A new timer for each reply, since Update subtracts the time elapsed since this
    // synchronisation and not since the panel opened.
    temporizadorCuentaAtras.emplace(app().clock());
    bCuentaAtrasActiva = true;
}

void ControladorCuentAtras::Update(double) {
    if (!bCuentaAtrasActiva || !temporizadorCuentaAtras) return;
    const std::int64_t left = secondsCuentaAtras - temporizadorCuentaAtras->GetTime();
    if (left >= 0) {
        const std::int64_t segundos = left % 60;
        if (txtCuentaAtras) txtCuentaAtras->SetText(Formato(left));
        const Prefs& prefs = app().Get<Prefs>();
        // At least 1, because the value is used as a divisor. It is matched against the seconds
        // within the minute: 25 changes the tip at 50, 25 and 0, and 90 matches just at 0, once a
        // minute.
        const int cambio = std::max(1, claves::Leer(prefs, claves::kTiempoCuentaAtrasCambioAvisos));
        const int recomprobar = std::max(1, claves::Leer(prefs, claves::kTiempoCuentraAtrasRecomprobar));
        if (segundos % cambio == 0) {
            // Update runs many times within one second; the flag lets the first of those frames
            // change the tip and is reset at a second that does not match.
            if (!bAvisoCambiado) {
                bAvisoCambiado = true;
                SiguienteConsejo();
            }
        } else {
            bAvisoCambiado = false;
        }
        if (segundos % recomprobar == 0) {
            // The flag outlives the request. If the reply lands on the same second, say 1:30 again
            // with an interval of 10, the count goes on without asking once more. Second 0 is left
            // out, so the end of the count is handled below.
            if (segundos > 0 && !bObtenerCuentaAtras) {
                app().log().Info("Rellamada a obtener cuenta atras");
                bObtenerCuentaAtras = true;
                ObtenerCuentaAtras();
                return;
            }
        } else {
            bObtenerCuentaAtras = false;
        }
        if (left > 0) return;
    }
    // Reached at zero, or below it when a long frame skipped zero.
    ObtenerCuentaAtras();
}

void ControladorCuentAtras::SiguienteConsejo() {
    auto* card = consejo.get();
    if (!card || datosConsejos.empty() || !card->consejoTexto) return;
    const QString shown = card->consejoTexto->text();
    std::size_t next = 0;
    for (std::size_t i = 0; i < datosConsejos.size(); ++i)
        if (QString::fromStdString(datosConsejos[i].Consejo) == shown) {
            // The current tip is recognised by its text, and the first match counts. With three
            // tips, the third gives (2 + 1) % 3 = 0 and the round starts over; a text not in the
            // list also leads to the first tip.
            next = (i + 1) % datosConsejos.size();
            break;
        }
    card->CargarConsejo(datosConsejos[next]);
}

}  // namespace omb
