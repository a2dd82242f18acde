#pragma once
// The Store on any SqlConnection: every statement is a named constant of SqlStore.cpp, written
// once for both databases. Also the operator's functions (seed, listings, exports).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "service/store/Organiser.h"
#include "service/store/PositionBuffer.h"
#include "service/store/Seed.h"
#include "service/store/Sql.h"
#include "service/store/StateCache.h"
#include "service/store/Store.h"

namespace omb::service {

struct GameSummary {
    int gameId = 0;
    int teamId = 0;
    std::string bookingCode;
    int adventureId = 0;
    std::string teamName;
    std::string color;
    int members = 0;
    int places = 0;
    int step = 0;
    int street = 0;
    bool riddle = false;
    bool quiz = false;
    int penalties = 0;
    bool started = false;
    bool finished = false;
    std::string lastChangeBy;
    std::string trialName;
    std::string startedAt;
    std::string totalTime;
};

struct SeedReport {
    int bookingsCreated = 0;
    int bookingsKept = 0;
    std::vector<std::string> codes;
};

class SqlStore final : public Store {
public:
    explicit SqlStore(std::unique_ptr<SqlConnection> connection);
    SqlConnection& connection() { return *db_; }

    std::vector<proto::DatoConfiguracion> ConfigItems(const std::optional<std::string>& key) override;
    std::vector<proto::Idioma> Languages() override;
    std::vector<proto::Ciudad> Cities() override;
    std::vector<proto::DatoConsejo> Tips(const std::string& language, int gameId) override;
    std::vector<proto::DatoPreguntasFrecuentes> Faqs(const std::string& language) override;
    std::vector<proto::DatoAventura> Adventures(const std::string& language, int city, const std::string& bookingCode,
                                                bool testMode) override;
    std::optional<std::vector<proto::DatoCalle>> Streets(int adventureId) override;
    std::vector<proto::DatoBiblio> Library(int adventureId, const std::string& language) override;
    std::vector<proto::DatosRanking> Ranking(int adventureId, const std::string& playerId,
                                             const std::string& teamNameFilter, int limit) override;
    std::optional<EndOfGame> PreviousGame(const std::string& playerId, int adventureId) override;

    std::optional<PlayerAuth> PlayerByName(const std::string& usernameKey) override;
    std::optional<PlayerAuth> PlayerById(const std::string& playerId) override;
    bool AddCredential(const std::string& playerId, const std::string& hash, std::int64_t now, int keep) override;
    UpdateResult UpdatePlayer(const PlayerUpdate& update) override;
    bool DeletePlayer(const std::string& playerId) override;

    Write AsSender(const SenderCheck& check, const std::function<void()>& write) override;

    std::optional<TeamOfPlayer> TeamOf(const std::string& playerId, int gameId) override;
    std::vector<proto::Miembros> Members(int teamId) override;
    RenameResult RenameTeam(int teamId, const std::string& name) override;
    RemoveResult RemoveMember(int teamId, const std::string& usernameKey) override;
    void LeaveTeam(int teamId, const std::string& playerId) override;

    std::vector<proto::DataComprobarCodigoReserva> BookingEntries(const std::string& code, std::int64_t now) override;
    JoinResult Join(int gameId, const std::string& playerId, const NewPlayer& fresh, const std::string& credentialHash,
                    std::int64_t now, int keepCredentials) override;
    std::optional<std::string> CreateTutorial(const TutorialRequest& request, std::int64_t now) override;

    std::optional<proto::DatoAventuraUsuario> PlayerAdventure(const std::string& playerId, int adventureId,
                                                              std::int64_t now) override;
    std::optional<proto::DataEstaPartidaActiva> GameFlags(int gameId) override;
    std::optional<ResumeData> Resume(int gameId, std::int64_t now) override;
    bool StartGame(int gameId, std::int64_t now) override;

    Write SetReady(int gameId, const std::string& playerId, bool ready) override;
    std::optional<std::vector<proto::EquiposListos>> Readiness(int gameId) override;
    bool StartCountdown(int gameId, bool allTeams, std::int64_t now) override;
    std::optional<proto::DataCuentaAtras> Countdown(int gameId, std::int64_t now) override;

    std::optional<GameView> GameInfo(int gameId, const std::string& playerId) override;
    StepResult FinishStep(int gameId, int step, bool lastStep, const std::string& actor,
                          std::optional<std::int64_t> totalSeconds, std::int64_t now) override;
    Write SetMemberStep(int gameId, const std::string& playerId, int step) override;
    Write SetInPlace(int gameId, const std::string& playerId, bool inPlace) override;
    Write OpenRiddle(int gameId, int step) override;
    Write FinishRiddle(int gameId, int step) override;
    Write OpenQuiz(int gameId, int step, const std::string& actor) override;
    Write StreetStage(int gameId, int step, const std::string& actor, int stage) override;
    Write AddPenalty(int gameId, int seconds) override;
    BonusResult AddBonus(int gameId, const std::string& bonus, int seconds, std::int64_t now) override;
    Write SaveTrialName(int gameId, int step, const std::string& name) override;
    Write SaveStatistic(const StatisticRecord& record, std::int64_t now) override;
    void SaveTrace(const std::string& text, std::int64_t now) override;
    void SavePositions(const std::vector<PositionReport>& reports) override;
    void RecordPosition(PositionReport report) override;
    // The state poll reads through this copy, and every write this store commits drops from it
    // what it touched. Only for a database no other process writes to.
    void UseStateCache(StateCache* cache) { cache_ = cache; }
    // Positions go to this buffer instead of straight to the database.
    void BufferPositionsIn(PositionBuffer* buffer) { positions_ = buffer; }

    std::vector<OutboxMail> PendingMail(int limit, int maxAttempts) override;
    bool ClaimMail(std::int64_t id, int attempts) override;
    void MailSent(std::int64_t id, std::int64_t now) override;
    void MailFailed(std::int64_t id, const std::string& error) override;

    bool Ping() override;

    // Operator's functions.
    // Static data is replaced by the seed's; a booking whose code exists keeps its teams and
    // their games. `randomId` makes team and game ids.
    SeedReport ApplySeed(const Seed& seed, std::int64_t now, const std::function<int()>& randomId);
    std::vector<GameSummary> ListGames(bool onlyRunning);
    // Header row first.
    std::vector<std::vector<std::string>> StatisticsTable(int gameId);
    std::vector<std::vector<std::string>> TracesTable(int limit);
    std::vector<std::vector<std::string>> OutboxTable(int limit);

    // The organiser's page. A new token replaces the booking's previous one; false: no such booking.
    bool SetOrganiserToken(const std::string& bookingCode, const std::string& tokenHash, std::int64_t now);
    std::optional<std::string> OrganiserTokenHash(const std::string& bookingCode);
    std::optional<OrganiserView> Organiser(const std::string& bookingCode);

private:
    template <class Fn>
    auto Transaction(bool write, Fn&& fn) -> decltype(fn());
    bool IsMember(int gameId, const std::string& playerId);
    bool GameExists(int gameId);
    Write MemberWrite(int gameId, const std::string& playerId, std::int64_t changed);
    Write ActorCheck(int gameId, const std::string& actor);
    bool IsSender(int teamId, const std::string& sender, bool captainOnly);

    std::optional<GameView> ReadGameInfo(int gameId, const std::string& playerId);
    // What a write transaction touched of what the poll shows: games, teams, or (declared)
    // nothing. A write that declares nothing drops the whole copy.
    void Touches(int gameId) {
        touchDeclared_ = true;
        touchedGames_.push_back(gameId);
    }
    void TouchesTeam(int teamId) {
        touchDeclared_ = true;
        touchedTeams_.push_back(teamId);
    }
    void TouchesNothing() { touchDeclared_ = true; }
    void ForgetTouches() {
        touchDeclared_ = false;
        touchedGames_.clear();
        touchedTeams_.clear();
    }
    void Committed(bool write);

    std::unique_ptr<SqlConnection> db_;
    PositionBuffer* positions_ = nullptr;
    StateCache* cache_ = nullptr;
    bool touchDeclared_ = false;
    std::vector<int> touchedGames_;
    std::vector<int> touchedTeams_;
    // Open transactions of this connection: a store method called inside another one's
    // transaction (a write run AsSender) joins it.
    int depth_ = 0;
};

// Runs fn in one transaction, again (a few times) when the database reports a lock conflict.
// Inside a transaction already open, fn joins it: the outer one commits, or repeats it whole.
template <class Fn>
auto SqlStore::Transaction(bool write, Fn&& fn) -> decltype(fn()) {
    if (depth_ > 0) return fn();
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };
    for (int attempt = 1;; ++attempt) {
        ForgetTouches();
        db_->Begin(write);
        const Depth open(depth_);
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                db_->Commit();
                Committed(write);
                return;
            } else {
                auto result = fn();
                db_->Commit();
                Committed(write);
                return result;
            }
        } catch (const StoreError& e) {
            db_->Rollback();
            if (e.kind() != StoreError::Kind::Busy || attempt == 5) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
        } catch (...) {
            db_->Rollback();
            throw;
        }
    }
}

}  // namespace omb::service
