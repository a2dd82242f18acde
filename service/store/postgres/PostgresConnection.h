#pragma once
// PostgreSQL connection through libpq: every statement prepared once per connection and run
// with typed parameters. A dropped connection is re-established before the next statement.

#include <memory>
#include <string>

#include "service/store/Sql.h"

namespace omb::service {

// `url`: a libpq connection string or postgresql:// URL.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace omb::service
