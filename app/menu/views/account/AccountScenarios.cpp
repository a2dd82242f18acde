// The account side's states of the menu scene, reached the way a player reaches them: a fresh
// offline app gets its stored preferences, the menu loads, the scripted backend answers and the
// script presses the buttons a player would. A state that is not reached is logged as an error,
// so the tools (and the QML smoke test) say so instead of drawing something else.

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/SesionGuardada.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/menu/views/MenuScenes.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/json/JsonHelper.h"
#include "engine/net/FakeTransport.h"
#include "engine/package/PackageWriter.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"

namespace omb {

namespace {

using net::FakeTransport;

// ---- the offline player, booking and team ------------------------------------------------------

constexpr const char* kCodigo = "OMB-4821";
constexpr const char* kIdJugador = "17";
constexpr const char* kJugador = "ana";
constexpr const char* kClave = "lobos-2024";
constexpr const char* kEmail = "ana.etxeberria@example.com";
constexpr int kTelefono = 600123456;
constexpr int kIdEquipo = 4;
constexpr const char* kEquipo = "Lobos";
constexpr int kCiudad = 1;

struct EquipoReserva {
    int idPartida;
    int idTeam;
    const char* nombre;
    const char* color;
    int cuantos;
    int total;
};
// The booking's teams, one of them full.
constexpr EquipoReserva kEquiposReserva[] = {
    {101, kIdEquipo, kEquipo, "AZUL", 3, 6},
    {102, 5, "Halcones", "ROJO", 6, 6},
    {103, 6, "Linces", "VERDE", 2, 6},
    {104, 7, "Zorros", "AMARILLO", 4, 6},
};
// The team's members, captain first.
constexpr std::array<const char*, 5> kMiembros = {kJugador, "iker", "maite", "jon_g", "leire"};
// The same team seen by a member who is not the captain (the captain is listed first).
constexpr std::array<const char*, 5> kMiembrosOtroCapitan = {"iker", kJugador, "maite", "jon_g", "leire"};
constexpr const char* kIdOtroCapitan = "18";
constexpr const char* kMiembrosLista = "controladorMenuEquipos/panelMiEquipo/Jugadores/contenedorJugadoresEquipo";

constexpr const char* kUrlPaquete = "https://cdn.ombravela.com/config/configuracion.ombpack";

// A reply word as the backend sends it.
QByteArray Palabra(std::string_view word) {
    return QByteArray(word.data(), static_cast<qsizetype>(word.size()));
}

template <class T>
QByteArray Json(const std::vector<T>& records) {
    return QByteArray::fromStdString(json::ToJsonArray(records));
}

QByteArray Png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A header picture for an adventure card: a warm street scene in the adventure's colours.
std::string Cabecera(QColor cielo, QColor tejados, int semilla) {
    QImage image(640, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, cielo.lighter(130));
    sky.setColorAt(1, cielo);
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 190));
    p.drawEllipse(QPointF(500, 80), 46, 46);
    // Two rows of houses with pitched roofs and lit windows.
    for (int row = 0; row < 2; ++row) {
        const int base = row == 0 ? 250 : 320;
        const QColor wall = row == 0 ? tejados.lighter(150) : tejados.lighter(115);
        for (int i = 0; i < 9; ++i) {
            const int w = 70 + ((i * 37 + semilla * 11) % 40);
            const int h = 90 + ((i * 53 + semilla * 7 + row * 29) % 90) - row * 30;
            const int x = i * 78 - 30 + row * 35;
            p.setBrush(wall);
            p.drawRect(x, base - h, w, h);
            QPainterPath roof;
            roof.moveTo(x - 6, base - h);
            roof.lineTo(x + w / 2.0, base - h - 34);
            roof.lineTo(x + w + 6, base - h);
            roof.closeSubpath();
            p.setBrush(tejados);
            p.drawPath(roof);
            p.setBrush(QColor(255, 214, 120));
            for (int k = 0; k < 2; ++k) p.drawRoundedRect(QRectF(x + 12 + k * (w - 38), base - h + 20, 14, 20), 3, 3);
        }
    }
    // The dotted route to the start.
    QPainterPath route;
    route.moveTo(30, 300);
    route.cubicTo(200, 230, 330, 300, 470, 200);
    p.setPen(QPen(QColor("#FF7A1A"), 8, Qt::DotLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(route);
    p.end();
    return Png(image).toBase64().toStdString();
}


std::vector<protocol::DatoAventura> Aventuras() {
    protocol::DatoAventura catedral;
    catedral.ID = 11;
    catedral.Nombre = "catedral";
    catedral.Titulo = "El secreto de la Catedral";
    catedral.Lugar = "Parte Vieja";
    catedral.Descripcion =
        "Sigue las pistas por la Parte Vieja y descubre qué esconde la torre antes que los demás equipos.";
    catedral.Dificultad = 2;
    catedral.Duracion = 90;
    catedral.Multiidioma = true;
    catedral.Audio = true;
    catedral.Perro = true;
    catedral.Ciudad = kCiudad;
    catedral.NombreCiudad = "Donostia";
    catedral.IdiomasDisponibles = "Spanish,Basque,English";
    catedral.URLReservar = "https://www.ombravela.com/reservar";
    catedral.ImagenCabecera = Cabecera(QColor("#F2A65A"), QColor("#8C3B2E"), 1);

    protocol::DatoAventura puerto = catedral;
    puerto.ID = 12;
    puerto.Nombre = "puerto";
    puerto.Titulo = "La carta del pirata";
    puerto.Lugar = "Puerto";
    puerto.Descripcion = "Un mapa a medias y una tripulación rival: recorre los muelles hasta dar con el tesoro.";
    puerto.Dificultad = 3;
    puerto.Duracion = 120;
    puerto.Perro = false;
    puerto.ImagenCabecera = Cabecera(QColor("#5DA9E9"), QColor("#1B2440"), 2);
    return {catedral, puerto};
}

std::vector<protocol::DataComprobarCodigoReserva> Reserva() {
    std::vector<protocol::DataComprobarCodigoReserva> entries;
    for (const auto& team : kEquiposReserva) {
        protocol::DataComprobarCodigoReserva entry;
        entry.id = team.idPartida;
        entry.Ciudad = kCiudad;
        entry.id_reserva = kCodigo;
        entry.idTeam = team.idTeam;
        entry.NombreEquipo = team.nombre;
        entry.Color = team.color;
        entry.Fecha_Reserva = "2025-06-14 11:00:00";
        entry.id_aventura = 11;
        entry.cuantos = team.cuantos;
        entry.JugadoresEquipo = team.total;
        entries.push_back(entry);
    }
    return entries;
}

// ---- driving the app ---------------------------------------------------------------------------

class Guion {
public:
    explicit Guion(App& app) : app_(app), red_(app.Get<FakeTransport>()), prefs_(app.Get<Prefs>()) {}

    FakeTransport& red() { return red_; }
    // Every later request of the operation gets this reply.
    void Responder(std::string_view operation, QByteArray body) {
        red_.SetDefault(std::string(operation), FakeTransport::Answer(std::move(body)));
    }
    Prefs& prefs() { return prefs_; }

    // The backend of the offline player: the booking, the account, the team and the adventures.
    void Backend() {
        using namespace protocol;  // NOLINT(google-build-using-namespace)
        Responder(op::kComprobarCodigoReserva, Json(Reserva()));
        Responder(op::kLoginPorID, Json(std::vector<DatoUsuario>{{kIdJugador, kClave, kJugador, kEmail}}));
        Responder(op::kLogin, Json(std::vector<DataLogin>{{kIdJugador, kJugador, kClave, kEmail}}));
        Equipo(kIdJugador, kMiembros);
        Responder(op::kObtenerAventuras, Json(Aventuras()));
        Responder(op::kComprobarAventuraUsuario, Palabra(reply::kNothing));
        Responder(op::kObtenerCiudades,
                  Json(std::vector<Ciudad>{{kCiudad, 1, "Donostia", 1}, {2, 1, "Bilbao", 1}, {3, 2, "Biarritz", 0}}));
    }

    // The team lookup with its captain, and the member list in the backend's order.
    void Equipo(const char* idCapitan, std::span<const char* const> miembros) {
        using namespace protocol;  // NOLINT(google-build-using-namespace)
        Responder(op::kMirarSiTengoEquipo, Json(std::vector<DataTengoEquipos>{{kEquipo, kIdEquipo, idCapitan}}));
        std::vector<Miembros> members;
        for (const char* name : miembros) members.push_back({name, kEquipo});
        Responder(op::kMiembrosEquipo, Json(members));
    }

    // A device that has been through the start-up before: language chosen, terms accepted, the
    // address of the configuration package (which holds the built-in texts) known.
    void SegundoArranque() {
        prefs_.SetString("urlArchivoIdioma", kUrlPaquete);
        red_.SetDefaultDownload(kUrlPaquete, FakeTransport::Answer(PaqueteConfiguracionOffline()));
        prefs_.SetInt("IdiomaSeleccionado", 1);
        prefs_.SetString("Idioma", "Spanish");
        prefs_.SetInt("PanelesAvisos", 1);
        // The location and camera were allowed then too (the notices still ask to go on).
        if (auto* permisos = dynamic_cast<device::SimPermissions*>(app_.TryGet<device::Permissions>())) {
            permisos->SetStatus(device::Permission::Location, device::PermissionStatus::Granted);
            permisos->SetStatus(device::Permission::Camera, device::PermissionStatus::Granted);
        }
    }

    // The player of the booking, signed in, in the team.
    void Jugador() {
        prefs_.SetString("IdReserva", kCodigo);
        prefs_.SetString("idUsuario", kIdJugador);
        prefs_.SetString("usuario", kJugador);
        prefs_.SetString("email", kEmail);
        prefs_.SetInt("telefono", kTelefono);
        prefs_.SetInt("Logueado", 1);
        prefs_.SetInt("idEquipo", kIdEquipo);
        prefs_.SetString("nombreEquipo", kEquipo);
        prefs_.SetInt("IdPartida", kEquiposReserva[0].idPartida);
        app_.Get<CredentialStore>().Write(kClaveCredencial, kClave);
    }

    void Abrir() {
        app_.scenes().Load(kEscenaMenuPrincipal);
        app_.scenes().ApplyPending();
    }
    void Correr(double seconds) { app_.loop().RunFor(seconds); }

    GameObject* Nodo(const std::string& path) const {
        const Scene* scene = app_.scenes().Get(kEscenaMenuPrincipal);
        return scene ? scene->FindPath("canvasPrincipal/" + path) : nullptr;
    }
    bool Visible(const std::string& path) const {
        const GameObject* object = Nodo(path);
        return object && object->activeInHierarchy();
    }

    // Runs frames until `hecho` holds, for at most `limite` seconds; an error names the state missed.
    bool Esperar(const std::string& estado, const std::function<bool()>& hecho, double limite = 15.0) {
        for (double t = 0; t < limite; t += 0.1) {
            if (hecho()) return true;
            Correr(0.1);
        }
        if (hecho()) return true;
        std::string unscripted;
        for (const auto& request : red_.Unscripted()) {
            const auto name = std::find_if(request.form.begin(), request.form.end(),
                                           [](const auto& field) { return field.first == "functionName"; });
            unscripted += " " + (name != request.form.end() ? name->second : "'" + request.url + "'");
        }
        app_.log().Error("scenario: never reached '" + estado + "'" +
                         (unscripted.empty() ? "" : "; unscripted requests:" + unscripted));
        return false;
    }
    bool EsperarVisible(const std::string& path, bool visible = true) {
        return Esperar(path + (visible ? " shown" : " hidden"), [&] { return Visible(path) == visible; });
    }

    // The player's press on a shown button, then a frame for it to take effect.
    bool Pulsar(const std::string& path) { return Pulsar(Nodo(path), path); }
    bool Pulsar(GameObject* object, const std::string& what) {
        auto* button = object ? object->GetComponent<ui::Button>() : nullptr;
        if (!button || !button->Click()) {
            app_.log().Error("scenario: cannot press '" + what + "'");
            return false;
        }
        Correr(0.05);
        return true;
    }

    // The player types into a field and leaves it.
    bool Escribir(const std::string& path, const QString& text) {
        GameObject* object = Nodo(path);
        auto* field = object ? object->GetComponent<ui::InputField>() : nullptr;
        if (!field || !field->PlayerEdit(text)) {
            app_.log().Error("scenario: cannot type into '" + path + "'");
            return false;
        }
        field->PlayerEndEdit();
        Correr(0.05);
        return true;
    }

    // From load past the start-up: the loading window closes and the permission notices it leaves
    // up are answered.
    bool HastaElMenu() {
        Abrir();
        if (!Esperar("start-up finished", [&] { return !Visible("panelCargarAventuras"); })) return false;
        for (const char* notice :
             {"panelAvisoGPS/Tarjeta/botonActivarUbicacion", "panelAvisoCamara/Tarjeta/botonPermitirCamara"})
            if (Visible(notice) && !Pulsar(notice)) return false;
        if (!EsperarVisible("panelAvisoGPS", false) || !EsperarVisible("panelAvisoCamara", false)) return false;
        return true;
    }

    // The booking panel gone and the adventure cards drawn.
    bool ConTarjetas() {
        return Esperar("adventure cards on screen", [&] {
            return !Visible("ControladorCodigoReserva") && Visible("panelSelectorNivel") &&
                   !app_.scenes().FindWithTag("FichaAventura").empty();
        });
    }

    // The main menu with the player's team and the cards of the booking.
    bool MenuConEquipo() {
        Backend();
        SegundoArranque();
        Jugador();
        return HastaElMenu() && ConTarjetas();
    }

    // The settings tab of the signed-in player, its profile in edit mode.
    bool PerfilEditando() {
        return MenuConEquipo() && Pulsar("panelBotonera/BotonAjustes") &&
               EsperarVisible("controladorMenuLogin/panelLogOut") &&
               Pulsar("controladorMenuLogin/panelLogOut/botonEditar") &&
               EsperarVisible("controladorMenuLogin/panelLogOut/panelRepetirPass");
    }

    // The team tab with every member listed.
    bool EquipoListado() {
        if (!Pulsar("panelBotonera/BotonEquipo")) return false;
        return Esperar("team members listed", [&] {
            const GameObject* list = Nodo(kMiembrosLista);
            return list && list->children().size() == kMiembros.size() &&
                   !Visible("controladorMenuEquipos/loadingTeamMembers");
        });
    }

    // The team choice of the booking, for a device without an account.
    bool EleccionEquipo() {
        return CodigoReserva() &&
               Escribir("ControladorCodigoReserva/InputCodigoReserva", QStringLiteral("omb-4821 ")) &&
               Pulsar("ControladorCodigoReserva/CartelCodigo/BotonComprobar") &&
               EsperarVisible("ControladorCodigoReserva/SeleccionEquipo/panelEquipos/Equipo4");
    }

    // A device without a booking or an account, past its first start-up: the booking code panel.
    bool CodigoReserva() {
        Backend();
        SegundoArranque();
        return HastaElMenu() && EsperarVisible("ControladorCodigoReserva/CartelCodigo");
    }

private:
    App& app_;
    FakeTransport& red_;
    Prefs& prefs_;
};

}  // namespace

void AddAccountScenarios(SceneView& view) {
    view.Scenario("menu", [](App& app) {
        Guion g(app);
        g.prefs().SetInt("NotifRanking", 1);
        g.MenuConEquipo();
    });

    view.Scenario("login", [](App& app) {
        // No code yet: the player skips the booking, closes the notice and opens the settings tab.
        Guion g(app);
        if (!g.CodigoReserva() || !g.Pulsar("ControladorCodigoReserva/CartelCodigo/BotonNoTengoCodigo")) return;
        if (!g.ConTarjetas() || !g.EsperarVisible("panelNecesitasCodigo")) return;
        if (!g.Pulsar("panelNecesitasCodigo/BotonAceptar") || !g.Pulsar("panelBotonera/BotonAjustes")) return;
        if (!g.EsperarVisible("controladorMenuLogin/panelLog")) return;
        g.Escribir("controladorMenuLogin/panelLog/logUser", QString::fromLatin1(kJugador));
    });

    view.Scenario("profile", [](App& app) {
        Guion g(app);
        if (!g.MenuConEquipo() || !g.Pulsar("panelBotonera/BotonAjustes")) return;
        g.EsperarVisible("controladorMenuLogin/panelLogOut");
    });

    view.Scenario("profileedit", [](App& app) { Guion(app).PerfilEditando(); });

    view.Scenario("saved", [](App& app) {
        // A new phone number saved: the profile back in view mode under a short self-closing message.
        Guion g(app);
        if (!g.PerfilEditando()) return;
        g.Responder(protocol::op::kModificarUsuario,
                    Json(std::vector<protocol::DataUpdateUser>{{kIdJugador, kClave, kJugador, kEmail, "600765432"}}));
        if (!g.Escribir("controladorMenuLogin/panelLogOut/telefono", QStringLiteral("600765432"))) return;
        if (!g.Pulsar("controladorMenuLogin/panelLogOut/botonGuardarCambios")) return;
        g.EsperarVisible("controladorMenuLogin/panelLogOut/botonEditar");
    });

    view.Scenario("popup", [](App& app) {
        // Saving the profile while the connection is gone: the gateway's no-connection message.
        Guion g(app);
        if (!g.PerfilEditando()) return;
        // The probe the gateway runs before saving fails (at the address the configuration gave).
        const std::string probe = g.prefs().GetString("urlProbarInternet", BaseDeDatosInMenu::kDefaultProbeUrl);
        g.red().QueueGet(probe, FakeTransport::Fail(net::Outcome::ConnectionError));
        if (!g.Pulsar("controladorMenuLogin/panelLogOut/botonGuardarCambios")) return;
        g.Esperar("no-connection message", [&] {
            const GameObject* layer = g.Nodo("CanvasMensajes");
            return layer && !layer->children().empty();
        });
    });

    view.Scenario("team", [](App& app) {
        Guion g(app);
        if (g.MenuConEquipo()) g.EquipoListado();
    });

    view.Scenario("removemember", [](App& app) {
        // The captain presses the remove button of the second row.
        Guion g(app);
        if (!g.MenuConEquipo() || !g.EquipoListado()) return;
        GameObject* row = g.Nodo(kMiembrosLista)->children()[1].get();
        if (!g.Pulsar(row->Find("botRejected"), "second member's remove button")) return;
        g.EsperarVisible("controladorMenuEquipos/AlertDeleteMessage");
    });

    view.Scenario("teammember", [](App& app) {
        // A member who is not the captain: no remove buttons, the leave button instead.
        Guion g(app);
        g.Backend();
        g.Equipo(kIdOtroCapitan, kMiembrosOtroCapitan);
        g.SegundoArranque();
        g.Jugador();
        if (!g.HastaElMenu() || !g.ConTarjetas() || !g.EquipoListado()) return;
        g.EsperarVisible("controladorMenuEquipos/panelMiEquipo/botAbandonar");
    });

    view.Scenario("leftteam", [](App& app) {
        // The member leaves the team (asked and confirmed): the team screen without a team.
        Guion g(app);
        g.Backend();
        g.Equipo(kIdOtroCapitan, kMiembrosOtroCapitan);
        g.Responder(protocol::op::kSalirDeEquipo, Palabra(protocol::reply::kDone));
        g.SegundoArranque();
        g.Jugador();
        if (!g.HastaElMenu() || !g.ConTarjetas() || !g.EquipoListado()) return;
        if (!g.Pulsar("controladorMenuEquipos/panelMiEquipo/botAbandonar")) return;
        if (!g.EsperarVisible("controladorMenuEquipos/AlertAbandonMessage")) return;
        if (!g.Pulsar("controladorMenuEquipos/AlertAbandonMessage/BotonSi")) return;
        g.EsperarVisible("controladorMenuEquipos/panelMiEquipo", false);
    });

    view.Scenario("booking", [](App& app) {
        Guion g(app);
        if (g.CodigoReserva()) g.Escribir("ControladorCodigoReserva/InputCodigoReserva", QStringLiteral("omb-4821"));
    });

    view.Scenario("teamchoice", [](App& app) { Guion(app).EleccionEquipo(); });

    view.Scenario("teamfull", [](App& app) {
        // The team filled up while the player was choosing it.
        Guion g(app);
        if (!g.EleccionEquipo()) return;
        g.Responder(protocol::op::kUnirseAPartidaConReserva, Palabra(protocol::reply::kEquipoLleno));
        if (!g.Pulsar("ControladorCodigoReserva/SeleccionEquipo/panelEquipos/Equipo1")) return;
        g.EsperarVisible("ControladorCodigoReserva/panelUnirseEquipoLleno");
    });

    view.Scenario("nocode", [](App& app) {
        // No booking code: the adventures of the city, with the notice that a code is needed.
        Guion g(app);
        if (!g.CodigoReserva() || !g.Pulsar("ControladorCodigoReserva/CartelCodigo/BotonNoTengoCodigo")) return;
        if (g.ConTarjetas()) g.EsperarVisible("panelNecesitasCodigo");
    });

    view.Scenario("support", [](App& app) {
        Guion g(app);
        if (g.MenuConEquipo() && g.Pulsar("Cabecera/BotonSoporte")) g.EsperarVisible("panelSoporte");
    });

    view.Scenario("dev", [](App& app) {
        // Developer mode: the developer text over the menu.
        Guion g(app);
        g.prefs().SetInt("InDevMode", 1);
        if (g.MenuConEquipo()) g.EsperarVisible("mensajeErrorDev");
    });
}

}  // namespace omb
