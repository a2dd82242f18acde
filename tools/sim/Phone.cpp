#include "tools/sim/Phone.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "app/backend/ClavesPrefs.h"
#include "app/game/LecturaInfoJuego.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/fin/ControladorFin.h"
#include "app/map/MapsOmbravela.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "protocol/Fields.h"
#include "protocol/Operations.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

namespace field = protocol::field;

namespace {

constexpr const char* kBotonActualizarFin = "ControladorFin/PanelAvisoEsperar/BotonActualizar";
constexpr double kRefreshTapSeconds = 15;

int IntValue(const net::Form& form, std::string_view name) {
    const auto value = net::FormValue(form, name);
    try {
        return value ? std::stoi(*value) : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Measures the state queries the phone sends, from the call to the answer on the phone's clock.
class Phone::Timing final : public net::Transport {
public:
    Timing(net::Transport& inner, const Clock& clock) : inner_(inner), clock_(clock) {}
    std::unique_ptr<net::Exchange> PostForm(const std::string& url, net::Form form, std::optional<double> limit,
                                            net::ReplyHandler done) override {
        if (net::FormValue(form, "functionName") != protocol::op::kGetInfoJuego)
            return inner_.PostForm(url, std::move(form), limit, std::move(done));
        const double sent = clock_.MonotonicSeconds();
        return inner_.PostForm(url, std::move(form), limit, [this, sent, done = std::move(done)](net::Reply reply) {
            if (reply.Ok()) {
                slowest = std::max(slowest, clock_.MonotonicSeconds() - sent);
                if (onState) onState(reply.body);
            }
            if (done) done(std::move(reply));
        });
    }
    std::unique_ptr<net::Exchange> Get(const std::string& url, std::optional<double> limit,
                                       net::ReplyHandler done) override {
        return inner_.Get(url, limit, std::move(done));
    }
    std::unique_ptr<net::Exchange> Download(const std::string& url, net::ProgressHandler progress,
                                            net::ReplyHandler done) override {
        return inner_.Download(url, std::move(progress), std::move(done));
    }
    double slowest = 0;
    std::function<void(const QByteArray&)> onState;  // every state reply that arrived

private:
    net::Transport& inner_;
    const Clock& clock_;
};

// Between the poor network and the real one: sees what reached the service and what it answered,
// so the statistics it stored and the final times it was sent are known exactly, lost answers
// included.
class Phone::Wire final : public net::Transport {
public:
    explicit Wire(net::Transport& inner) : inner_(inner) {}
    std::unique_ptr<net::Exchange> PostForm(const std::string& url, net::Form form, std::optional<double> limit,
                                            net::ReplyHandler done) override {
        const auto op = net::FormValue(form, field::kFunctionName);
        if (op == protocol::op::kActualizaPrueba && IntValue(form, field::kPartidaTerminada) == 1)
            finishes.push_back(
                {IntValue(form, field::kIdPartida), net::FormValue(form, field::kTiempoTotal).value_or("")});
        if (op != protocol::op::kGuardarEstadistica)
            return inner_.PostForm(url, std::move(form), limit, std::move(done));
        SentStatistic s{IntValue(form, field::kIdGame),
                        IntValue(form, field::kPosicion),
                        IntValue(form, field::kIdPrueba),
                        net::FormValue(form, field::kTipo).value_or(""),
                        net::FormValue(form, field::kRespuesta).value_or(""),
                        IntValue(form, field::kRespuestaOk),
                        IntValue(form, field::kRespuestaAuto),
                        IntValue(form, field::kPenalizacion)};
        // A statistic on its way stays on its way when the app is closed meanwhile: the service
        // may store it, so its answer is waited for even then (and given to nobody).
        std::erase_if(inFlight_, [](const std::unique_ptr<net::Exchange>& e) { return e->Done(); });
        auto asker = std::make_shared<Asker>();
        asker->done = std::move(done);
        inFlight_.push_back(
            inner_.PostForm(url, std::move(form), limit, [this, s = std::move(s), asker](net::Reply reply) {
                if (reply.Ok()) statistics.push_back(s);
                asker->answered = true;
                if (auto asking = std::move(asker->done)) asking(std::move(reply));
            }));
        return std::make_unique<Handle>(asker);
    }
    std::unique_ptr<net::Exchange> Get(const std::string& url, std::optional<double> limit,
                                       net::ReplyHandler done) override {
        return inner_.Get(url, limit, std::move(done));
    }
    std::unique_ptr<net::Exchange> Download(const std::string& url, net::ProgressHandler progress,
                                            net::ReplyHandler done) override {
        return inner_.Download(url, std::move(progress), std::move(done));
    }
    std::vector<SentStatistic> statistics;
    std::vector<SentFinish> finishes;

private:
    struct Asker {
        net::ReplyHandler done;  // cleared when the asking app went away
        bool answered = false;
    };
    class Handle final : public net::Exchange {
    public:
        explicit Handle(std::shared_ptr<Asker> asker) : asker_(std::move(asker)) {}
        ~Handle() override { asker_->done = nullptr; }
        bool Done() const override { return asker_->answered; }

    private:
        std::shared_ptr<Asker> asker_;
    };
    net::Transport& inner_;
    std::vector<std::unique_ptr<net::Exchange>> inFlight_;
};

Phone::Phone(Clock& clock, const tour::PhoneBackend& backend, PhoneSetup setup, std::unique_ptr<Player> player)
    : setup_(std::move(setup)),
      clock_(clock),
      backend_(backend),
      wire_(std::make_unique<Wire>(qt_)),
      network_(*wire_, clock, {}, setup_.seed * 2654435761u + 17u),
      timing_(std::make_unique<Timing>(network_, clock)),
      player_(std::move(player)) {
    // The end reaches the phone with the state reply that says its team has finished (the end
    // screen follows its popups and video).
    timing_->onState = [this](const QByteArray& body) {
        std::string problem;
        const auto info = juego::LeerInfoJuego(body.toStdString(), problem);
        stateReplies_.push_back(now_);
        if (!info || !app_) return;
        const int mine = claves::Leer(app_->Get<Prefs>(), claves::kIdEquipo);
        for (const auto& team : info->equipos)
            if (team.id_team == mine && team.partidaTerminada) finishedReply_ = true;
    };
    Open(false);
}

Phone::~Phone() {
    // The app goes before the network its exchanges run on.
    launch_.reset();
    player_.reset();
    app_.reset();
}

void Phone::Open(bool resume) {
    app_ = std::make_unique<App>(clock_, log_, setup_.seed + static_cast<std::uint32_t>(restarts_) * 7u);
    App& app = *app_;
    tour::SetUpHeadlessPhone(app, *timing_, files_.path(), backend_);
    RegisterRiddleScenes(app);
    // The stored preferences and the credential in files, so a restart finds them as a phone does.
    const QString secure = files_.filePath(QStringLiteral("secure"));
    QDir().mkpath(secure);
    QFile::setPermissions(secure, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    app.Own(std::make_unique<Prefs>(Prefs::Open(files_.filePath(QStringLiteral("prefs.dat")).toStdString(), log_)));
    app.Own<CredentialStore>(
        std::make_unique<FileCredentialStore>((secure + QStringLiteral("/credentials.dat")).toStdString(), log_));
    // Nobody looks at a bot's map: a small picture keeps a fleet's frames short.
    app.Own(std::make_unique<TamanoMapa>(TamanoMapa{QSize(120, 240)}));
    if (resume) {
        launch_ = std::make_unique<tour::Tour>(app, tour::ResumeSteps(setup_.stepLimitSeconds));
        return;
    }
    tour::LaunchChoices choices;
    choices.firstRun.team = QString::fromStdString(setup_.team);
    choices.firstRun.bookingCode = QString::fromStdString(setup_.booking);
    choices.firstRun.timeLimit = setup_.stepLimitSeconds;
    choices.starts = setup_.starts;
    choices.teams = setup_.teams;
    choices.playersPerTeam = setup_.playersPerTeam;
    launch_ = std::make_unique<tour::Tour>(app, tour::LaunchSteps(choices));
}

void Phone::Start() {
    app_->scenes().Load(kEscenaMenuPrincipal);
    app_->scenes().ApplyPending();
    launch_->Start();
}

void Phone::Restart(std::unique_ptr<Player> player) {
    // What the phone keeps outside the app: where it is, and the permissions the player gave.
    device::GeoPoint where{};
    const auto* location = app_->TryGet<device::SimLocationService>();
    if (location) where = location->Position();
    const bool locationOn = location && location->Enabled();
    std::map<device::Permission, device::PermissionStatus> granted;
    if (const auto* permissions = app_->TryGet<device::SimPermissions>())
        for (const auto permission : {device::Permission::Location, device::Permission::Camera})
            granted[permission] = permissions->Status(permission);
    app_->Get<Prefs>().SaveIfDirty();  // as the app does when it is closed
    launch_.reset();
    player_.reset();
    app_.reset();
    ++restarts_;
    inGame_ = false;
    // The menu is reached over a clear network, as at the first launch.
    if (!offline_) network_.SetConditions({});
    player_ = std::move(player);
    Open(true);
    if (auto* sim = app_->TryGet<device::SimLocationService>(); sim && location) {
        sim->MoveTo(where);
        sim->SetEnabled(locationOn);
    }
    if (auto* permissions = app_->TryGet<device::SimPermissions>())
        for (const auto& [permission, status] : granted) permissions->SetStatus(permission, status);
    Start();
}

void Phone::SetOffline(bool offline) {
    offline_ = offline;
    if (offline)
        network_.SetConditions({1.0, 0, setup_.network.lostAfterSeconds});
    else
        network_.SetConditions(inGame_ ? setup_.network : net::NetworkConditions{});
}

void Phone::Frame(double at) {
    now_ = at;
    network_.Pump();
    App& app = *app_;
    app.loop().Tick();
    const bool inGame = app.scenes().IsLoaded(kEscenaBaseJuego);
    // The menu was reached over a clear network.
    if (inGame && !inGame_ && !offline_) network_.SetConditions(setup_.network);
    inGame_ = inGame_ || inGame;
    if (player_ && inGame) player_->Play(app);
    if (restarts_ > 0 && !inGame_ && launch_->Done() && tour::PreviousGameOffered()(app).empty())
        endedWhileClosed_ = true;
    // On the end screen the player taps refresh now and then while it says other teams still play
    // (a refresh that failed on the way ends the screen's own refreshing).
    if (app.scenes().IsLoaded(kEscenaFin) && at - lastRefreshTap_ >= kRefreshTapSeconds)
        if (auto* refresh = tour::FindObject(app, kBotonActualizarFin))
            if (auto* button = refresh->GetComponent<ui::Button>(); button && button->Click()) lastRefreshTap_ = at;
    const int clock = claves::Leer(app.Get<Prefs>(), claves::kTiempoTotalDePartida);
    if (finishedReply_) stages_.NoteEnd(at, clock);
    stages_.Observe(app, at);
}

double Phone::slowestStateQuery() const {
    return timing_->slowest;
}

const std::vector<SentStatistic>& Phone::statistics() const {
    return wire_->statistics;
}

const std::vector<SentFinish>& Phone::finishes() const {
    return wire_->finishes;
}

std::string Phone::userName() const {
    return claves::Leer(app_->Get<Prefs>(), claves::kUsuario);
}

std::optional<EndScreen> Phone::End() const {
    if (!app_->scenes().IsLoaded(kEscenaFin)) return std::nullopt;
    const auto* fin = app_->scenes().Find<ControladorFin>(kObjetoControladorFin);
    if (!fin || !fin->aventuraDato || !fin->panelAvisoEsperar || fin->panelAvisoEsperar->activeSelf())
        return std::nullopt;
    EndScreen screen;
    for (const auto& row : fin->slotEquipos) {
        if (!row.slot || !row.slot->activeSelf()) continue;
        const auto text = [](const ui::Text* t) { return t ? t->text().toStdString() : std::string(); };
        screen.rows.push_back({text(row.posicion), text(row.nombre), text(row.tiempo)});
    }
    if (fin->txtResultado) screen.verdict = fin->txtResultado->text().toStdString();
    return screen;
}

std::string Phone::LogTail(std::size_t lines) const {
    const auto& entries = log_.Entries();
    std::string text;
    for (std::size_t i = entries.size() > lines ? entries.size() - lines : 0; i < entries.size(); ++i)
        text += entries[i].line + "\n";
    return text;
}

}  // namespace omb::sim
