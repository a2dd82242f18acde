#include "tools/sim/Phone.h"

#include <algorithm>

#include "app/backend/ClavesPrefs.h"
#include "app/game/LecturaInfoJuego.h"
#include "app/game/controlBaseJuego.h"
#include "app/map/MapsOmbravela.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "engine/store/Prefs.h"
#include "protocol/Operations.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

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

Phone::Phone(Clock& clock, const tour::PhoneBackend& backend, PhoneSetup setup, std::unique_ptr<Player> player)
    : setup_(std::move(setup)),
      clock_(clock),
      network_(qt_, clock, {}, setup_.seed * 2654435761u + 17u),
      timing_(std::make_unique<Timing>(network_, clock)),
      app_(clock, log_, setup_.seed),
      player_(std::move(player)) {
    tour::SetUpHeadlessPhone(app_, *timing_, files_.path(), backend);
    RegisterRiddleScenes(app_);
    // Nobody looks at a bot's map: a small picture keeps a fleet's frames short.
    app_.Own(std::make_unique<TamanoMapa>(TamanoMapa{QSize(120, 240)}));
    tour::LaunchChoices choices;
    choices.firstRun.team = QString::fromStdString(setup_.team);
    choices.firstRun.bookingCode = QString::fromStdString(setup_.booking);
    choices.firstRun.timeLimit = setup_.stepLimitSeconds;
    choices.starts = setup_.starts;
    choices.teams = setup_.teams;
    choices.playersPerTeam = setup_.playersPerTeam;
    launch_ = std::make_unique<tour::Tour>(app_, tour::LaunchSteps(choices));
    // The end reaches the phone with the state reply that says its team has finished (the end
    // screen follows its popups and video).
    timing_->onState = [this](const QByteArray& body) {
        std::string problem;
        const auto info = juego::LeerInfoJuego(body.toStdString(), problem);
        stateReplies_.push_back(now_);
        if (!info) return;
        const int mine = claves::Leer(app_.Get<Prefs>(), claves::kIdEquipo);
        for (const auto& team : info->equipos)
            if (team.id_team == mine && team.partidaTerminada) finishedReply_ = true;
    };
}

Phone::~Phone() = default;

void Phone::Start() {
    app_.scenes().Load(kEscenaMenuPrincipal);
    app_.scenes().ApplyPending();
    launch_->Start();
}

void Phone::Frame(double at) {
    now_ = at;
    network_.Pump();
    app_.loop().Tick();
    const bool inGame = app_.scenes().IsLoaded(kEscenaBaseJuego);
    if (inGame && !inGame_) network_.SetConditions(setup_.network);  // the menu was reached over a clear network
    inGame_ = inGame_ || inGame;
    if (player_ && inGame) player_->Play(app_);
    if (finishedReply_) stages_.NoteEnd(at);
    stages_.Observe(app_, at);
}

double Phone::slowestStateQuery() const {
    return timing_->slowest;
}

std::string Phone::LogTail(std::size_t lines) const {
    const auto& entries = log_.Entries();
    std::string text;
    for (std::size_t i = entries.size() > lines ? entries.size() - lines : 0; i < entries.size(); ++i)
        text += entries[i].line + "\n";
    return text;
}

}  // namespace omb::sim
