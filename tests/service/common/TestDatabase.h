#pragma once
// A throw-away database for one test fixture: a SQLite file in a temporary folder, or a fresh
// database in the PostgreSQL cluster the CTest fixture started (its address in the file named
// by OMB_PG_URL_FILE). Which backends a test binary runs comes from OMB_BACKENDS
// ("sqlite", "postgres" or both, comma-separated; default sqlite).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/store/SqlStore.h"

namespace omb::test {

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend backend);
std::vector<Backend> BackendsUnderTest();

class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Empty when the database could not be made; `error` says why.
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }
    Backend backend() const { return backend_; }

    // A store on this database with migrations applied.
    std::unique_ptr<service::SqlStore> Open() const;
    // Every row of every table, to show that a refused request changed nothing.
    std::string Snapshot() const;
    // Loads a seed file from tests/service/data (or an absolute path).
    bool Seed(const std::string& file, const std::map<std::string, std::string>& settings = {});

private:
    Backend backend_;
    std::string address_;
    std::string error_;
    std::string dir_;
    std::string serverUrl_;  // PostgreSQL: the cluster, without a database name
    std::string name_;       // PostgreSQL: our database
};

// Where tests/service/data is.
std::string TestDataPath(const std::string& file);

}  // namespace omb::test
