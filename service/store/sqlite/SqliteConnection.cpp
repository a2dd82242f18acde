/*
 * Runs SQL on one SQLite connection and turns rows and error codes into the store's own types.
 * Query and Exec get their statement from Prepare, which compiles a text once, keeps it for the
 * life of the connection and binds the new values; both then step it to the end and reset it for
 * the next use. Scripts bypass that cache. The connection is opened without SQLite's own mutex, so
 * two threads must not use it at the same time.
 */
#include "service/store/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <string_view>
#include <unordered_map>

namespace omb::service {

namespace {

// The low byte is the primary code and higher bits refine it: SQLITE_CONSTRAINT_UNIQUE is 2067,
// and 2067 & 0xFF is 19, SQLITE_CONSTRAINT. Duplicate keys are told apart by the full code; other
// constraints, such as foreign keys, count as Failure.
StoreError::Kind KindOf(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreError::Kind::Busy;
        case SQLITE_CONSTRAINT:
            return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY ? StoreError::Kind::Unique
                                                                                            : StoreError::Kind::Failure;
        case SQLITE_CANTOPEN:
            return StoreError::Kind::Connection;
        default:
            return StoreError::Kind::Failure;
    }
}

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const SqliteOptions& options) {
        const int rc = sqlite3_open_v2(options.path.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. It holds the message,
            // which is copied before the close.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError(StoreError::Kind::Connection, "cannot open " + options.path + ": " + message);
        }
        // Without extended codes KindOf could not tell a duplicate key from other constraint
        // errors.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, options.busyTimeoutMillis);
        // SQLite leaves foreign keys off by default on each connection; the schema's REFERENCES
        // and cascades depend on this.
        ExecScript("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
        // In WAL mode FULL syncs at every commit. NORMAL is faster, but a power cut may lose the
        // latest commits, though not corrupt the file.
        ExecScript(options.fullSync ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;");
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [sql, s] : statements_) sqlite3_finalize(s.statement);
        sqlite3_close(db_);
    }

    Dialect dialect() const override { return Dialect::Sqlite; }

    Rows Query(std::string_view sql, std::vector<SqlValue> params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        Rows rows;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(rc, statement);
            const int columns = sqlite3_column_count(statement);
            std::vector<SqlValue> cells;
            cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // Asked per cell, because SQLite types belong to values, and one column may mix
                // them across rows.
                switch (sqlite3_column_type(statement, c)) {
                    case SQLITE_INTEGER:
                        cells.emplace_back(static_cast<long long>(sqlite3_column_int64(statement, c)));
                        break;
                    case SQLITE_FLOAT:
                        cells.emplace_back(sqlite3_column_double(statement, c));
                        break;
                    case SQLITE_NULL:
                        cells.emplace_back();
                        break;
                    default: {
                        // Text before length: the call may convert the value, and the byte count
                        // must be that of the converted form.
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                        const int bytes = sqlite3_column_bytes(statement, c);
                        cells.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(bytes)));
                    }
                }
            }
            rows.emplace_back(std::move(cells));
        }
        // Ends the read and frees the statement for new bindings, which SQLite rejects while it is
        // still running.
        sqlite3_reset(statement);
        return rows;
    }

    std::int64_t Exec(std::string_view sql, std::vector<SqlValue> params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        int rc;
        // Rows, for instance from RETURNING, are stepped over; stopping early would leave the
        // statement unfinished.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fail(rc, statement);
        sqlite3_reset(statement);
        // Counts the latest INSERT, UPDATE or DELETE on this connection, without rows removed by
        // cascades.
        return sqlite3_changes64(db_);
    }

    // Runs the statements in turn and stops at the first error. Earlier ones keep their effect
    // unless the caller has opened a transaction.
    void ExecScript(std::string_view sql) override {
        char* message = nullptr;
        const std::string text(sql);
        const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string what = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            throw StoreError(KindOf(rc), what);
        }
    }

    // IMMEDIATE takes the write lock at the start, where the busy timeout applies, instead of
    // risking a busy error when a read transaction turns to writing halfway.
    void Begin(bool write) override { Exec(write ? "BEGIN IMMEDIATE" : "BEGIN", {}); }
    void Commit() override { Exec("COMMIT", {}); }
    void Rollback() override {
        // Autocommit is on when no transaction is open, as after an error for which SQLite rolled
        // back by itself. The result is ignored so that the first error stays the one reported.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    struct Statement {
        sqlite3_stmt* statement = nullptr;
        std::vector<int> slots;  // binding index of $1, $2, ... (0: not used by the statement)
    };

    // Returns a bound statement still owned by the cache; callers reset it but must not finalize
    // it. Just the first statement of a text is compiled, so longer scripts belong in ExecScript.
    sqlite3_stmt* Prepare(std::string_view sql, const std::vector<SqlValue>& params) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            Statement prepared;
            const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                              &prepared.statement, nullptr);
            if (rc != SQLITE_OK)
                throw StoreError(KindOf(rc), std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql));
            // Keyed by the statement text itself; statements are string constants.
            it = statements_.emplace(std::string(sql), prepared).first;
        }
        Statement& s = it->second;
        // SQLite treats $1 as a name and numbers parameters by first appearance. In "b = $2 AND a
        // = $1", $2 has index 1 and $1 has index 2, so slots becomes {2, 1}. Looked up once per
        // statement.
        while (s.slots.size() < params.size()) {
            const std::string name = "$" + std::to_string(s.slots.size() + 1);
            s.slots.push_back(sqlite3_bind_parameter_index(s.statement, name.c_str()));
        }
        sqlite3_stmt* statement = s.statement;
        // Bindings outlive a reset, so NULL is bound explicitly to replace an older value.
        // SQLITE_TRANSIENT makes SQLite copy text, which lets params go away afterwards.
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = s.slots[i];
            if (index == 0) continue;  // parameter not used by this statement
            const auto& value = params[i].Get();
            int rc = SQLITE_OK;
            if (const auto* v = std::get_if<std::int64_t>(&value))
                rc = sqlite3_bind_int64(statement, index, *v);
            else if (const auto* d = std::get_if<double>(&value))
                rc = sqlite3_bind_double(statement, index, *d);
            else if (const auto* t = std::get_if<std::string>(&value))
                rc = sqlite3_bind_text64(statement, index, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            else
                rc = sqlite3_bind_null(statement, index);
            if (rc != SQLITE_OK) throw StoreError(KindOf(rc), sqlite3_errmsg(db_));
        }
        return statement;
    }

    // Copies the message first, then resets so that the cached statement can be used again. rc
    // serves when the connection reports no error code.
    [[noreturn]] void Fail(int rc, sqlite3_stmt* statement) {
        const std::string what = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw StoreError(KindOf(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc), what);
    }

    // Together with std::equal_to<> this lets Prepare look up a string_view without building a
    // std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    sqlite3* db_ = nullptr;
    // Owns the compiled statements, which the destructor finalizes.
    std::unordered_map<std::string, Statement, Hash, std::equal_to<>> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const SqliteOptions& options) {
    return std::make_unique<SqliteConnection>(options);
}

}  // namespace omb::service
