/*
 * Runs SQL on one PostgreSQL connection through libpq and turns results and errors into the
 * store's own types. Query and Exec go through Run, which checks the connection, prepares the
 * statement on first use and executes it with text-encoded values; scripts and transaction
 * commands use the simple protocol instead. The connection, the transaction flag and the map of
 * prepared statements are shared state: the flag decides whether a lost connection may be
 * replaced, and a new connection empties the map.
 */
#include "service/store/postgres/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstring>
#include <unordered_map>

namespace omb::service {

namespace {

// Type ids of the built-in types we send and read.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Sorts SQLSTATE codes by what a caller can do about them. 23505 is a unique violation; 40001,
// 40P01 and 55P03 are serialization failure, deadlock and unavailable lock, where a retry can
// help. Errors without a code come from libpq itself and count as connection trouble. Other
// constraint errors, such as foreign keys (23503), end up as Failure.
StoreError::Kind KindOf(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state == nullptr) return StoreError::Kind::Connection;
    if (std::strcmp(state, "23505") == 0) return StoreError::Kind::Unique;
    if (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 || std::strcmp(state, "55P03") == 0)
        return StoreError::Kind::Busy;
    if (std::strncmp(state, "08", 2) == 0 || std::strcmp(state, "57P01") == 0) return StoreError::Kind::Connection;
    return StoreError::Kind::Failure;
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(std::string url) : url_(std::move(url)) { Connect(); }
    ~PostgresConnection() override {
        // Null after a reconnect that failed.
        if (conn_) PQfinish(conn_);
    }

    Dialect dialect() const override { return Dialect::Postgres; }

    Rows Query(std::string_view sql, std::vector<SqlValue> params) override {
        PGresult* result = Run(sql, params);
        Rows rows;
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        rows.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            std::vector<SqlValue> cells;
            cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // Checked first because PQgetvalue gives an empty string for NULL, which would
                // look like empty text.
                if (PQgetisnull(result, r, c)) {
                    cells.emplace_back();
                    continue;
                }
                const char* text = PQgetvalue(result, r, c);
                // Values arrive as text, so the column type picks the parser. NUMERIC becomes a
                // double and may lose digits; types not listed stay strings.
                switch (PQftype(result, c)) {
                    case kInt2:
                    case kInt4:
                    case kInt8:
                        cells.emplace_back(std::strtoll(text, nullptr, 10));
                        break;
                    case kBool:
                        cells.emplace_back(text[0] == 't');
                        break;
                    case kFloat4:
                    case kFloat8:
                    case kNumeric:
                        cells.emplace_back(std::strtod(text, nullptr));
                        break;
                    default:
                        cells.emplace_back(std::string(text, static_cast<std::size_t>(PQgetlength(result, r, c))));
                }
            }
            rows.emplace_back(std::move(cells));
        }
        PQclear(result);
        return rows;
    }

    std::int64_t Exec(std::string_view sql, std::vector<SqlValue> params) override {
        PGresult* result = Run(sql, params);
        const char* changed = PQcmdTuples(result);
        // Commands that report no row count give an empty string, read here as 0.
        const std::int64_t count = (changed && *changed) ? std::strtoll(changed, nullptr, 10) : 0;
        PQclear(result);
        return count;
    }

    // PQexec accepts several statements in one text, which a prepared statement does not, but
    // takes no parameters. The copy supplies the terminating null that a string_view may lack.
    void ExecScript(std::string_view sql) override {
        EnsureConnected();
        const std::string text(sql);
        PGresult* result = PQexec(conn_, text.c_str());
        const auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Throw(result);
        PQclear(result);
    }

    void Begin(bool /*write*/) override {
        // Row locks taken by the statements themselves serialise writers; READ COMMITTED.
        ExecScript("BEGIN");
        // Set after BEGIN succeeded, so BEGIN itself may still replace a lost connection.
        inTransaction_ = true;
    }
    void Commit() override {
        inTransaction_ = false;
        ExecScript("COMMIT");
    }
    void Rollback() override {
        inTransaction_ = false;
        // Skipped when the server has already ended the transaction or the connection is gone.
        // Errors are not thrown, so the exception that led here survives.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
            PGresult* result = PQexec(conn_, "ROLLBACK");
            PQclear(result);
        }
    }

private:
    void Connect() {
        conn_ = PQconnectdb(url_.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // Copied before PQfinish, which frees the message. A failed connection object must be
            // finished as well.
            const std::string what = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError(StoreError::Kind::Connection, "cannot connect to PostgreSQL: " + what);
        }
        // The warning level silences notices such as the one from CREATE TABLE IF NOT EXISTS.
        PGresult* result = PQexec(conn_, "SET client_encoding = 'UTF8'; SET client_min_messages = warning;");
        PQclear(result);
        // Prepared statements live in the server session; names from the old one mean nothing in
        // the new one.
        prepared_.clear();
    }

    void EnsureConnected() {
        // PQstatus tells the last known state without asking the server. A drop is thus noticed by
        // the statement that fails, and the next one reconnects.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
        // Reconnecting here would run the remaining statements without the earlier ones, which
        // were lost with the session.
        if (inTransaction_) throw StoreError(StoreError::Kind::Connection, "connection lost inside a transaction");
        if (conn_) {
            PQfinish(conn_);
            conn_ = nullptr;
        }
        Connect();
    }

    // Returns a successful result that the caller must PQclear; failures throw.
    PGresult* Run(std::string_view sql, const std::vector<SqlValue>& params) {
        EnsureConnected();
        std::string key(sql);
        std::vector<Oid> types;
        types.reserve(params.size());
        // Parameter types are fixed at prepare time, so they join the key: the same SQL with an
        // integer and with a NULL is prepared twice. Type 0 lets the server infer it. The "d"
        // literal is split because "\x01d" would be read as the single character 0x1D.
        for (const auto& p : params) {
            const auto& v = p.Get();
            if (std::holds_alternative<std::int64_t>(v))
                types.push_back(kInt8), key += "\x01i";
            else if (std::holds_alternative<double>(v))
                types.push_back(kFloat8), key +=
                                          "\x01"
                                          "d";
            else if (std::holds_alternative<std::string>(v))
                types.push_back(kText), key += "\x01t";
            else
                types.push_back(0), key += "\x01n";
        }
        auto it = prepared_.find(key);
        if (it == prepared_.end()) {
            // Entries are added after a successful prepare and removed all together, so the map
            // size gives an unused name: s0, s1, s2.
            const std::string name = "s" + std::to_string(prepared_.size());
            const std::string text(sql);
            PGresult* result =
                PQprepare(conn_, name.c_str(), text.c_str(), static_cast<int>(types.size()), types.data());
            if (PQresultStatus(result) != PGRES_COMMAND_OK) Throw(result, sql);
            PQclear(result);
            it = prepared_.emplace(std::move(key), name).first;
        }
        // Owns the strings that values points into. It is sized up front, since growth would move
        // them and leave dangling pointers.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].IsNull()) continue;
            texts[i] = params[i].AsText();
            values[i] = texts[i].c_str();
        }
        // Null lengths and formats mean text parameters; the final 0 asks for text results, which
        // Query relies on.
        PGresult* result = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                                          nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Throw(result, sql);
        return result;
    }

    // Takes over the result and frees it, after copying its message. A broken connection outranks
    // the SQLSTATE.
    [[noreturn]] void Throw(PGresult* result, std::string_view sql = {}) {
        const StoreError::Kind kind =
            (PQstatus(conn_) != CONNECTION_OK) ? StoreError::Kind::Connection : KindOf(result);
        std::string what = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
        if (!sql.empty()) what += " in: " + std::string(sql.substr(0, 200));
        PQclear(result);
        throw StoreError(kind, what);
    }

    std::string url_;
    PGconn* conn_ = nullptr;
    bool inTransaction_ = false;
    // Maps SQL plus type tags to the statement name on the current connection.
    std::unordered_map<std::string, std::string> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace omb::service
