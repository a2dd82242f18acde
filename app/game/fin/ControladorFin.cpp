/*
 * Runs the end screen: it asks the backend for the game's times, turns the reply into records and
 * redraws the ranking rows from them. A loop started on enable drives this: request, parse, apply,
 * wait, and again until a request fails or the cycle number `ciclo_` changes. Each refresh
 * replaces the stored adventure and team list, which the menu and rating buttons read later.
 * Separately, a configuration value is fetched into the preferences, where the menu button finds
 * its threshold. The builder at the end creates the nodes and wires them to the controller.
 */
#include "app/game/fin/ControladorFin.h"

#include <QUrl>

#include "app/backend/ClavesPrefs.h"
#include "app/backend/Request.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/LecturaInfoJuego.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/device/UrlOpener.h"
#include "engine/json/JsonHelper.h"
#include "engine/scene/App.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"

namespace omb {

namespace field = protocol::field;

namespace {

using menu::Mostrar;
// A finished team's time is painted grey on each refresh; this team's own is then repainted in
// `verde` or kRojo when it can be judged.
const QColor kGris = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
const QColor kRojo{255, 0, 0, 255};

// Refuses empty text, signs and spaces, so the number conversions in EnTiempo get plain digits and
// cannot throw for malformed input.
bool Digitos(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// Compares whole minutes first and looks at the seconds only on a tie. With `duracion` 90,
// "1:29:59" gives 89 minutes and is in time, "1:30:00" ties with zero seconds and is in time, and
// "1:30:01" ties but is late.
std::optional<bool> EnTiempo(const std::string& t, int duracion) {
    const auto dos = t.find(':');
    // The size check comes before `t[dos + 3]`, so that index exists when it is read. Capping the
    // hours at six digits keeps the conversion and the multiplication by 60 within range. A
    // leading colon passes here, but leaves the hours empty and Digitos refuses them.
    if (dos == std::string::npos || dos > 6 || t.size() != dos + 6 || t[dos + 3] != ':') return std::nullopt;
    const std::string_view horas(t.data(), dos), minutos(t.data() + dos + 1, 2), segundos(t.data() + dos + 4, 2);
    if (!Digitos(horas) || !Digitos(minutos) || !Digitos(segundos)) return std::nullopt;
    const long long total = std::stoll(std::string(horas)) * 60 + std::stoi(std::string(minutos));
    if (total != duracion) return total < duracion;
    return std::stoi(std::string(segundos)) == 0;
}

// The position of a piece decides its type: the first is the adventure, each later one a team,
// kept in the order received. One bad piece discards the whole reply, so a caller never gets a
// shortened ranking.
std::optional<TiemposPartida> LeerTiemposPartida(std::string_view respuesta, std::string& error) {
    const auto trozos = juego::TrozosInfoJuego(respuesta);
    TiemposPartida t;
    for (std::size_t i = 0; i < trozos.size(); ++i) {
        if (i == 0) {
            auto a = json::FromJson<protocol::aventuraDatos>(trozos[i]);
            // A piece can parse and still not hold exactly one record; the parser then has no
            // error to report, so a message is supplied here.
            if (!a.ok() || a.items.size() != 1) {
                error = a.ok() ? "no adventure record" : a.error;
                return std::nullopt;
            }
            t.aventura = a.items.front();
        } else {
            auto e = json::FromJson<protocol::tiempoFinal>(trozos[i]);
            if (!e.ok() || e.items.size() != 1) {
                error = e.ok() ? "broken team record" : e.error;
                return std::nullopt;
            }
            t.equipos.push_back(std::move(e.items.front()));
        }
    }
    return t;
}

// ---- requests -----------------------------------------------------------------------------------

Task<std::optional<std::string>> BaseDeDatosFin::TiempoPartidaAnterior() {
    auto& p = app().Get<Prefs>();
    net::Form form;
    Campo(form, field::kFunctionName, std::string(protocol::op::kTiempoPartidaAnterior));
    Campo(form, field::kIdUsuario, claves::Leer(p, claves::kIdUsuario));
    Campo(form, field::kIdAventura, claves::Leer(p, claves::kAventura));
    const net::Reply reply =
        co_await backend::Post(app().Get<net::Transport>(), claves::Leer(p, claves::kUrlDB), std::move(form));
    // Only the exchange is judged here; whether the body makes sense is decided by
    // LeerTiemposPartida.
    if (!reply.Ok()) {
        app().log().Info("TiempoPartidaAnterior: " + reply.error);
        co_return std::nullopt;
    }
    // The body is copied into a string of its own because `reply` ends with this coroutine.
    co_return std::string(backend::BodyView(reply));
}

// Returns without waiting for the answer. The key is moved into the task, which takes it by value
// and so still has it after each suspension.
void BaseDeDatosFin::ConsultarConfiguracion(std::string clave) {
    StartTask(ConsultarConfiguracionCall(std::move(clave)));
}

Task<> BaseDeDatosFin::ConsultarConfiguracionCall(std::string clave) {
    for (;;) {
        // Waiting at the top of the loop covers both failure paths below, so a request that fails
        // at once cannot spin without giving the frame back.
        co_await NextFrame();
        auto& p = app().Get<Prefs>();
        net::Form form;
        Campo(form, field::kFunctionName, std::string(protocol::op::kConsultarConfiguracion));
        Campo(form, field::kClave, clave);
        const net::Reply reply =
            co_await backend::Post(app().Get<net::Transport>(), claves::Leer(p, claves::kUrlDB), form, {false, {}});
        if (reply.Ok()) {
            auto parsed = json::FromJson<protocol::DatoConfiguracion>(backend::BodyView(reply));
            // Any reply that parses ends the retries, even if it lacks the key or its value is
            // unusable; the stored preference then stays as it was.
            if (parsed.ok()) {
                // Only the key asked for: a reply never writes other stored values.
                for (const auto& item : parsed.items) {
                    if (item.Clave != clave) continue;
                    if (item.Tipo == protocol::kTipoEntero) {
                        bool ok = false;
                        const int valor = QString::fromStdString(item.Valor).toInt(&ok);
                        // Text that is not a whole number is skipped, so it cannot overwrite the
                        // stored value with 0.
                        if (ok) p.SetInt(clave, valor);
                    } else if (item.Tipo == protocol::kTipoTexto) {
                        p.SetString(clave, item.Valor);
                    }
                }
                co_return;
            }
            app().log().Info("ConsultarConfiguracion: " + parsed.error);
        } else {
            app().log().Info("ConsultarConfiguracion: " + reply.error);
        }
    }
}

// ---- the screen ---------------------------------------------------------------------------------

void ControladorFin::Start() {
    // Fetches the threshold that PulsarMenu compares with. A press before the answer arrives uses
    // whatever the preferences hold by then.
    if (baseDeDatos) baseDeDatos->ConsultarConfiguracion(std::string(claves::kPedirValorarAPP.nombre));
}

// The cycle is advanced before the task starts, so the new Refrescar takes the new number and a
// loop from an earlier opening finds itself outdated.
void ControladorFin::OnEnable() {
    Mostrar(panelAvisoEsperar, true);
    ++ciclo_;
    StartTask(Refrescar(0));
    // Both keys are written only in the scene named by kEscenaFin; enabled in another scene, the
    // component leaves them alone.
    if (gameObject().scene().name() == kEscenaFin) {
        auto& p = app().Get<Prefs>();
        claves::Guardar(p, claves::kNotifRanking, 1);
        claves::Guardar(p, claves::kNotifBiblio, 1);
    }
}

void ControladorFin::OnDisable() {
    ++ciclo_;
}

void ControladorFin::TiempoFinal() {
    // A refresh now that goes on like the opening's, so the button brings back a refreshing that a
    // failed request ended; the loop running before stops at its next turn.
    ++ciclo_;
    StartTask(Refrescar(0));
}

// Keeps its own copy of the cycle and compares it after each wait and each refresh. If the
// opening's loop holds 1 and the button raises `ciclo_` to 2, that loop ends at its next
// comparison and the button's loop goes on alone. The first wait is 0 seconds, later ones last the
// configured interval.
Task<> ControladorFin::Refrescar(double espera) {
    const int ciclo = ciclo_;
    for (;;) {
        co_await WaitSeconds(espera);
        if (ciclo != ciclo_) co_return;
        refrescando_ = true;
        const bool ok = co_await RefrescarUnaVez();
        refrescando_ = ok;
        if (!ok || ciclo != ciclo_) co_return;  // a failed request ends the refreshing (logged)
        // The interval is read again on each turn, so a changed preference takes effect from the
        // next wait.
        espera = claves::Leer(app().Get<Prefs>(), claves::kSegundosActualizarBBDD);
    }
}

// False means no gateway, a failed exchange or an unreadable reply. Aplicar is not reached in
// those cases, so the rows keep the last good data.
Task<bool> ControladorFin::RefrescarUnaVez() {
    if (!baseDeDatos) co_return false;
    const auto cuerpo = co_await baseDeDatos->TiempoPartidaAnterior();
    if (!cuerpo) co_return false;
    std::string error;
    const auto tiempos = LeerTiemposPartida(*cuerpo, error);
    if (!tiempos) {
        app().log().Info("TiempoPartidaAnterior: " + error);
        co_return false;
    }
    Aplicar(*tiempos);
    co_return true;
}

void ControladorFin::Aplicar(const TiemposPartida& t) {
    aventuraDato = t.aventura;
    // The flag latches once a non-tutorial adventure has been seen, and later refreshes leave the
    // panel and the photo button alone.
    if (!panelCodigoDescuentoVisto && panelCodigoDescuento) {
        if (t.aventura.esTutorial) {
            Mostrar(panelCodigoDescuento, false);
            Mostrar(botonFotoRecuerdo, false);
        } else {
            panelCodigoDescuentoVisto = true;
            Mostrar(panelCodigoDescuento, true);
            Mostrar(botonFotoRecuerdo, true);
        }
    }
    listaTiempoFinal = t.equipos;
    bool terminado = true;
    // A team that never started does not hold back the positions; one that started and has not
    // finished does.
    for (const auto& e : listaTiempoFinal)
        if (e.partidaEmpezada && !e.partidaTerminada) terminado = false;
    const int miEquipo = claves::Leer(app().Get<Prefs>(), claves::kIdEquipo);
    // `contador` is both the next free row and the number of rows filled. With A finished, B
    // playing and C finished, A takes row 0, B is skipped without advancing, C takes row 1, and
    // rows 2 and 3 are hidden at the end.
    contador = 0;
    for (const auto& e : listaTiempoFinal) {
        // More finished teams than rows: the rest are not drawn (a game holds four teams).
        if (contador >= kFilas) break;
        auto& fila = slotEquipos[static_cast<std::size_t>(contador)];
        if (fila.posicion) fila.posicion->SetText(terminado ? QString::number(contador + 1) : QString());
        Mostrar(panelAvisoEsperar, !terminado);
        if (!e.partidaTerminada) continue;
        if (fila.tiempo) {
            fila.tiempo->SetText(QString::fromStdString(e.time_final));
            fila.tiempo->SetColor(kGris);
        }
        if (fila.nombre) fila.nombre->SetText(QString::fromStdString(e.name));
        Mostrar(fila.slot, true);
        if (e.id == miEquipo && fila.tiempo) {
            txtTiempoPartida = fila.tiempo;
            // An unreadable time gives no verdict: it stays grey and the result text is not
            // touched.
            if (const auto enTiempo = EnTiempo(e.time_final, t.aventura.duracion)) {
                if (txtResultado)
                    txtResultado->SetText(TextManager::SetText(
                        app(), *enTiempo ? QStringLiteral("FinJuegoSuperado") : QStringLiteral("FinJuegoNoSuperado")));
                txtTiempoPartida->SetColor(*enTiempo ? verde : kRojo);
            }
        }
        ++contador;
    }
    // The loop body sets this panel for a non-empty list; with no teams it never runs, so the
    // panel is updated here.
    if (listaTiempoFinal.empty()) Mostrar(panelAvisoEsperar, !terminado);
    for (int i = contador; i < kFilas; ++i) Mostrar(slotEquipos[static_cast<std::size_t>(i)].slot, false);
}

void ControladorFin::IrAlFoto() {
    app().scenes().Load(kEscenaSacarFoto);
}

void ControladorFin::PulsarMenu() {
    // The threshold is compared with all teams in the last applied reply, finished or not: at 2,
    // three teams bring up the rating panel and one team goes to the menu. Before the first good
    // refresh there is no adventure, so the menu opens directly.
    const int umbral = claves::Leer(app().Get<Prefs>(), claves::kPedirValorarAPP);
    if (aventuraDato && !aventuraDato->esTutorial && static_cast<int>(listaTiempoFinal.size()) >= umbral) {
        Mostrar(panelValorarApp, true);
        return;
    }
    IrAlMenu();
}

void ControladorFin::IrAValorarApp() {
    if (!aventuraDato) return;
    // The address comes from the backend: only web pages are opened.
    const QUrl url(QString::fromStdString(aventuraDato->URLValorar), QUrl::StrictMode);
    // A host is required besides the scheme, because an address such as "https:/page" can parse
    // without one.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        url.host().isEmpty()) {
        app().log().Info("rating page address refused: " + aventuraDato->URLValorar);
        return;
    }
    if (auto* opener = app().TryGet<device::UrlOpener>()) opener->Open(url.toString(QUrl::FullyEncoded).toStdString());
}

void ControladorFin::IrAlMenu() {
    app().scenes().Load(kEscenaMenu);
}

void ConstruirFin(Scene& scene) {
    using menu::Boton;
    using menu::Objeto;
    using menu::Panel;
    using menu::Texto;
    auto& root = scene.AddRoot(kObjetoControladorFin);
    root.AddComponent<ui::Layout>();
    auto& gateway = root.AddComponent<BaseDeDatosFin>();
    Texto(root, "Titulo", QStringLiteral("FinJuego"), QStringLiteral("display"), {{0.06, 0.84}, {0.94, 0.93}}, 30);
    auto& resultado = Texto(root, "TxtResultado", {}, QStringLiteral("headline"), {{0.06, 0.77}, {0.94, 0.84}}, 20);
    auto& tabla = Panel(root, "Tabla", QStringLiteral("card"), {{0.05, 0.4}, {0.95, 0.76}});
    std::array<ControladorFin::Fila, ControladorFin::kFilas> filas{};
    for (int i = 0; i < ControladorFin::kFilas; ++i) {
        // Rows are 0.2 high and 0.24 apart, which leaves a gap of 0.04: their lower edges lie at
        // 0.76, 0.52, 0.28 and 0.04.
        const double y = 0.76 - i * 0.24;
        auto& fila = Panel(tabla.gameObject(), "Fila" + std::to_string(i + 1), QStringLiteral("row"),
                           {{0.03, y}, {0.97, y + 0.2}}, false);
        auto& f = filas[static_cast<std::size_t>(i)];
        f.slot = &fila.gameObject();
        f.posicion = &Texto(fila.gameObject(), "Posicion", {}, QStringLiteral("rank"), {{0.02, 0}, {0.14, 1}}, 22);
        f.nombre = &Texto(fila.gameObject(), "Nombre", {}, QStringLiteral("body"), {{0.16, 0}, {0.64, 1}}, 18);
        f.tiempo = &Texto(fila.gameObject(), "Tiempo", {}, QStringLiteral("time"), {{0.64, 0}, {0.98, 1}}, 20);
    }
    auto& esperar = Panel(root, "PanelAvisoEsperar", QStringLiteral("notice"), {{0.08, 0.31}, {0.92, 0.38}});
    Texto(esperar.gameObject(), "Texto", QStringLiteral("EsperaOtrosEquipos"), QStringLiteral("body"),
          {{0.02, 0}, {0.64, 1}}, 16);
    auto& descuento = Panel(root, "PanelCodigoDescuento", QStringLiteral("gift"), {{0.08, 0.22}, {0.92, 0.3}}, false);
    Texto(descuento.gameObject(), "Texto", QStringLiteral("CodigoDescuento"), QStringLiteral("body"));

    // The controller is added before the buttons, since their actions need a reference to it.
    auto& c = root.AddComponent<ControladorFin>();
    c.baseDeDatos = &gateway;
    c.txtResultado = &resultado;
    c.slotEquipos = filas;
    c.panelAvisoEsperar = &esperar.gameObject();
    c.panelCodigoDescuento = &descuento.gameObject();
    auto ref = RefTo(c);
    c.botonFotoRecuerdo = &Boton(root, "BotonFotoRecuerdo", QStringLiteral("FotoRecuerdo"), QStringLiteral("primary"),
                                 {{0.1, 0.12}, {0.9, 0.19}}, menu::Accion(ref, &ControladorFin::IrAlFoto), false)
                               .gameObject();
    Boton(root, "BotonMenu", QStringLiteral("VolverMenu"), QStringLiteral("secondary"), {{0.1, 0.04}, {0.9, 0.11}},
          menu::Accion(ref, &ControladorFin::PulsarMenu));
    // While other teams play the times can be asked for again (also after a failed request).
    Boton(esperar.gameObject(), "BotonActualizar", QStringLiteral("ActualizarTiempos"), QStringLiteral("secondary"),
          {{0.66, 0.1}, {0.98, 0.9}}, menu::Accion(ref, &ControladorFin::TiempoFinal));
    auto& valorar = Panel(root, "PanelValorarApp", QStringLiteral("modal"), {{0.06, 0.3}, {0.94, 0.7}}, false);
    c.panelValorarApp = &valorar.gameObject();
    Texto(valorar.gameObject(), "Titulo", QStringLiteral("ValorarApp"), QStringLiteral("title"),
          {{0.06, 0.62}, {0.94, 0.92}}, 22);
    Boton(valorar.gameObject(), "BotonValorar", QStringLiteral("Valorar"), QStringLiteral("primary"),
          {{0.1, 0.32}, {0.9, 0.52}}, menu::Accion(ref, &ControladorFin::IrAValorarApp));
    // Goes straight to IrAlMenu: PulsarMenu would find its condition still met and show this panel
    // again.
    Boton(valorar.gameObject(), "BotonMenu", QStringLiteral("VolverMenu"), QStringLiteral("secondary"),
          {{0.1, 0.08}, {0.9, 0.28}}, menu::Accion(ref, &ControladorFin::IrAlMenu));
}

}  // namespace omb
