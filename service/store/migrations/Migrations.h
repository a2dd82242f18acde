#pragma once
// Schema migrations, shared by SQLite and PostgreSQL. A migration's text may hold "{serial}",
// an auto-numbered primary key column, written per database.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "service/store/Sql.h"

namespace omb::service {

struct Migration {
    int version;
    std::string_view name;
    std::string_view sql;
};

std::span<const Migration> Migrations();

// Brings the database up to the newest version, each migration in its own transaction; safe
// when several service processes start against one PostgreSQL database at once. Returns the
// number of migrations applied.
int ApplyMigrations(SqlConnection& db, std::int64_t now);

// The newest version the database holds, 0 for an empty one.
int SchemaVersion(SqlConnection& db);

}  // namespace omb::service
