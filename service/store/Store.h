#pragma once
// Everything the operations read and change, as one interface with one implementation per
// database (both built on SqlStore). Each method is one transaction: a write either happens
// whole or not at all, and writes that concurrent devices of one team may send together are
// compare-and-set, so a repeat never advances a team twice.
//
// Player ids are secret bearer values: a store method that names a player trusts the caller to
// have received the id from that player. Team and game ids are random 31-bit numbers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Records.h"

namespace omb::service {

namespace proto = omb::protocol;

// Outcome of a write that names a game and, usually, a player of it.
enum class Write { Done, NoGame, NotMember };

// Who sends a write to a team: the team by its game id (`ofGame`) or by its team id.
struct SenderCheck {
    bool ofGame = true;
    int id = 0;
    std::string sender;
    bool captainOnly = false;
};

struct PlayerAuth {
    std::string id;
    std::string username;
    std::string email;
    std::string telefono;
    std::string passwordHash;                   // empty until the player chooses a password
    std::vector<std::string> credentialHashes;  // re-login credentials, newest first
};

// A fresh account, made up before the transaction that may use it.
struct NewPlayer {
    std::string id;
    std::string username;
    std::string usernameKey;
};

struct PlayerUpdate {
    std::string id;
    std::string username;
    std::string usernameKey;
    std::string email;
    std::string telefono;
    std::optional<std::string> passwordHash;  // set: replace the password
};
enum class UpdateResult { Updated, NoPlayer, NameTaken };

struct TeamOfPlayer {
    int teamId = 0;
    std::string name;
    std::string captainId;
};

enum class RenameResult { Renamed, NoTeam, NameTaken };
enum class RemoveResult { Removed, NoTeam, IsCaptain };

struct JoinResult {
    enum class Status { Joined, NoGame, Ended, Full } status = Status::NoGame;
    proto::DataUnirseAPartidaConReserva record;  // `pass` is filled by the caller
};

struct ResumeData {
    proto::DataIniMiEquipo team;
    proto::DataIniTiempos times;
    std::vector<proto::DataIniEquipos> teams;
};

struct GameView {
    std::vector<proto::DataJuegoEquipos> teams;
    std::vector<proto::DataJuegoMiEquipo> members;
};

struct StepResult {
    Write write = Write::NoGame;
    bool changed = false;
    bool finished = false;
    int step = 0;  // the team's step after the call
};

enum class BonusResult { Applied, AlreadyApplied, NoGame };

struct TutorialRequest {
    int adventureId = 0;
    std::string code;  // booking code, made up by the caller
    int teamId = 0;    // random ids, made up by the caller
    int gameId = 0;
    std::string teamName;
    std::string color;
    int places = 0;
    std::string email;  // empty: no mail
    std::string mailSubject;
    std::string mailBody;
};

struct EndOfGame {
    proto::aventuraDatos adventure;
    std::vector<proto::tiempoFinal> teams;
};

struct StatisticRecord {
    int gameId = 0;
    std::string playerId;
    int posicion = 0;
    int idPrueba = 0;
    std::string nombrePrueba;
    int pistasMostradas = 0;
    std::string tipo;
    int respuestaOk = 0;
    int respuestaAuto = 0;
    std::string respuesta;
    int penalizacion = 0;
    std::string device;
    std::string os;
};

struct PositionReport {
    int gameId = 0;
    std::string playerId;
    std::string coordinates;
    std::int64_t at = 0;
};

struct OutboxMail {
    std::int64_t id = 0;
    std::string to;
    std::string subject;
    std::string body;
    int attempts = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // Configuration and fixed lists
    virtual std::vector<proto::DatoConfiguracion> ConfigItems(const std::optional<std::string>& key) = 0;
    virtual std::vector<proto::Idioma> Languages() = 0;
    virtual std::vector<proto::Ciudad> Cities() = 0;
    virtual std::vector<proto::DatoConsejo> Tips(const std::string& language, int gameId) = 0;
    virtual std::vector<proto::DatoPreguntasFrecuentes> Faqs(const std::string& language) = 0;
    // The adventures of a city (0: every city) and the one of a booking code, texts in the
    // language when the adventure has them. Test adventures only in test mode.
    virtual std::vector<proto::DatoAventura> Adventures(const std::string& language, int city,
                                                        const std::string& bookingCode, bool testMode) = 0;
    // nullopt: no such adventure.
    virtual std::optional<std::vector<proto::DatoCalle>> Streets(int adventureId) = 0;
    virtual std::vector<proto::DatoBiblio> Library(int adventureId, const std::string& language) = 0;
    virtual std::vector<proto::DatosRanking> Ranking(int adventureId, const std::string& playerId,
                                                     const std::string& teamNameFilter, int limit) = 0;
    virtual std::optional<EndOfGame> PreviousGame(const std::string& playerId, int adventureId) = 0;

    // Accounts
    virtual std::optional<PlayerAuth> PlayerByName(const std::string& usernameKey) = 0;
    virtual std::optional<PlayerAuth> PlayerById(const std::string& playerId) = 0;
    // Keeps the newest `keep` credentials of the player.
    virtual bool AddCredential(const std::string& playerId, const std::string& hash, std::int64_t now, int keep) = 0;
    virtual UpdateResult UpdatePlayer(const PlayerUpdate& update) = 0;
    virtual bool DeletePlayer(const std::string& playerId) = 0;

    // Runs `write` in one transaction with the check of its sender, the team locked, so that the
    // sender is still in the team when the write is made. NotMember (not in the team, or not
    // its captain when the check asks for the captain): `write` did not run. NoGame (no such
    // team or game): `write` ran, to give its own answer.
    virtual Write AsSender(const SenderCheck& check, const std::function<void()>& write) = 0;

    // Teams
    // The player's team in the play of the game (none when the player has no team in it); when
    // that team's game is over, or no existing game is named, the player's latest team whose
    // game is not over.
    virtual std::optional<TeamOfPlayer> TeamOf(const std::string& playerId, int gameId) = 0;
    virtual std::vector<proto::Miembros> Members(int teamId) = 0;
    virtual RenameResult RenameTeam(int teamId, const std::string& name) = 0;
    virtual RemoveResult RemoveMember(int teamId, const std::string& usernameKey) = 0;
    virtual void LeaveTeam(int teamId, const std::string& playerId) = 0;

    // Bookings
    virtual std::vector<proto::DataComprobarCodigoReserva> BookingEntries(const std::string& code,
                                                                          std::int64_t now) = 0;
    // Joins `playerId` (made from `fresh` when empty or unknown) to the team of the game, and
    // stores `credentialHash` as a new re-login credential of that player.
    virtual JoinResult Join(int gameId, const std::string& playerId, const NewPlayer& fresh,
                            const std::string& credentialHash, std::int64_t now, int keepCredentials) = 0;
    virtual std::optional<std::string> CreateTutorial(const TutorialRequest& request, std::int64_t now) = 0;

    // Game launch
    virtual std::optional<proto::DatoAventuraUsuario> PlayerAdventure(const std::string& playerId, int adventureId,
                                                                      std::int64_t now) = 0;
    virtual std::optional<proto::DataEstaPartidaActiva> GameFlags(int gameId) = 0;
    virtual std::optional<ResumeData> Resume(int gameId, std::int64_t now) = 0;
    virtual bool StartGame(int gameId, std::int64_t now) = 0;

    // Ready check and countdown
    virtual Write SetReady(int gameId, const std::string& playerId, bool ready) = 0;
    // Every team of the play of the game, as the team of that game sees them: a countdown that
    // one team started for itself shows only to that team.
    virtual std::optional<std::vector<proto::EquiposListos>> Readiness(int gameId) = 0;
    // For all teams of the play, or for the game's team only; a team that started its own
    // countdown stays alone in it (its devices follow it asking for all teams).
    virtual bool StartCountdown(int gameId, bool allTeams, std::int64_t now) = 0;
    virtual std::optional<proto::DataCuentaAtras> Countdown(int gameId, std::int64_t now) = 0;

    // In-game. `actor` is a player id or the marker "TIEMPO"; a player must be a member.
    virtual std::optional<GameView> GameInfo(int gameId, const std::string& playerId) = 0;
    virtual StepResult FinishStep(int gameId, int step, bool lastStep, const std::string& actor,
                                  std::optional<std::int64_t> totalSeconds, std::int64_t now) = 0;
    virtual Write SetMemberStep(int gameId, const std::string& playerId, int step) = 0;
    virtual Write SetInPlace(int gameId, const std::string& playerId, bool inPlace) = 0;
    virtual Write OpenRiddle(int gameId, int step) = 0;
    virtual Write FinishRiddle(int gameId, int step) = 0;
    virtual Write OpenQuiz(int gameId, int step, const std::string& actor) = 0;
    virtual Write StreetStage(int gameId, int step, const std::string& actor, int stage) = 0;
    virtual Write AddPenalty(int gameId, int seconds) = 0;
    // Once per bonus and game. A bonus that arrives after the team finished also changes its
    // final time, which the device reckoned without it.
    virtual BonusResult AddBonus(int gameId, const std::string& bonus, int seconds, std::int64_t now) = 0;
    virtual Write SaveTrialName(int gameId, int step, const std::string& name) = 0;
    virtual Write SaveStatistic(const StatisticRecord& record, std::int64_t now) = 0;
    virtual void SaveTrace(const std::string& text, std::int64_t now) = 0;
    virtual void SavePositions(const std::vector<PositionReport>& reports) = 0;
    // Keeps a reported location; it may reach the database later (PositionBuffer).
    virtual void RecordPosition(PositionReport report) = 0;

    // Mail outbox
    virtual std::vector<OutboxMail> PendingMail(int limit, int maxAttempts) = 0;
    // Takes the mail for one attempt; false when another sender took it first.
    virtual bool ClaimMail(std::int64_t id, int attempts) = 0;
    virtual void MailSent(std::int64_t id, std::int64_t now) = 0;
    virtual void MailFailed(std::int64_t id, const std::string& error) = 0;

    // Liveness of the database.
    virtual bool Ping() = 0;
};

}  // namespace omb::service
