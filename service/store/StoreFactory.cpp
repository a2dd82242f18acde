/*
 * Turns a database address into a kind and a target, then opens the matching connection and wraps
 * it in a SqlStore; text without a known prefix is taken as an SQLite path.
 */
#include "service/store/StoreFactory.h"

#include "service/store/postgres/PostgresConnection.h"
#include "service/store/sqlite/SqliteConnection.h"

namespace omb::service {

bool ParseStoreAddress(const std::string& text, StoreAddress& out, std::string& error) {
    const auto startsWith = [&](std::string_view prefix) { return text.rfind(prefix, 0) == 0; };
    if (startsWith("sqlite:")) {
        out = {StoreAddress::Kind::Sqlite, text.substr(7)};
    } else if (startsWith("postgres:") && !startsWith("postgres://")) {
        // "postgres:host=db" leaves "host=db"; the URL forms below stay whole because libpq reads
        // the scheme itself.
        out = {StoreAddress::Kind::Postgres, text.substr(9)};
    } else if (startsWith("postgres://") || startsWith("postgresql://")) {
        out = {StoreAddress::Kind::Postgres, text};
    } else {
        out = {StoreAddress::Kind::Sqlite, text};
    }
    // Catches "", "sqlite:" and "postgres:"; out has already been overwritten by then.
    if (out.target.empty()) {
        error = "empty database address";
        return false;
    }
    return true;
}

std::unique_ptr<SqlStore> OpenStore(const StoreAddress& address, const StoreOptions& options) {
    if (address.kind == StoreAddress::Kind::Postgres) return std::make_unique<SqlStore>(OpenPostgres(address.target));
    return std::make_unique<SqlStore>(OpenSqlite({address.target, options.sqliteFullSync}));
}

}  // namespace omb::service
