#pragma once
// SQLite connection: one file, WAL journal, a busy timeout instead of immediate lock errors,
// prepared statements kept per connection.

#include <memory>
#include <string>

#include "service/store/Sql.h"

namespace omb::service {

struct SqliteOptions {
    std::string path;
    // FULL syncs the journal on every commit (an acknowledged write survives power loss);
    // NORMAL only survives a crash of the process.
    bool fullSync = true;
    int busyTimeoutMillis = 10000;
};

std::unique_ptr<SqlConnection> OpenSqlite(const SqliteOptions& options);

}  // namespace omb::service
