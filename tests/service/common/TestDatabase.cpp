/*
 * Makes a separate database for a test and takes it away again. The constructor fills address_
 * only on success and otherwise leaves the reason in error_, so callers check the address before
 * they use Open, Seed or Snapshot. Seed and Snapshot both go through Open, which connects anew and
 * applies the migrations on each call. For PostgreSQL, short administrative connections create and
 * drop the database around that.
 */
#include "tests/service/common/TestDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "service/auth/Secrets.h"
#include "service/store/StoreFactory.h"
#include "service/store/migrations/Migrations.h"
#include "tests/service/common/ServiceProcess.h"

namespace omb::test {

namespace {

// A file that cannot be opened reads as empty text, which the constructor reports as a missing
// address.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool AdminCommand(const std::string& serverUrl, const std::string& sql, std::string& error) {
    // Connects to the "postgres" database, since a database cannot be dropped over a connection to
    // itself. The name is simply appended, so serverUrl must end where a database name can follow.
    PGconn* conn = PQconnectdb((serverUrl + "postgres").c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        error = "cannot reach the test PostgreSQL at " + serverUrl + ": " + PQerrorMessage(conn);
        // libpq wants PQfinish after a failed connection too, and the message has to be copied
        // before it.
        PQfinish(conn);
        return false;
    }
    PGresult* result = PQexec(conn, sql.c_str());
    // Only a command without rows counts as success; a SELECT would be taken for a failure.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) error = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    return ok;
}

}  // namespace

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::vector<Backend> BackendsUnderTest() {
    const char* env = std::getenv("OMB_BACKENDS");
    const std::string wanted = env && *env ? env : "sqlite";
    std::vector<Backend> out;
    // Substring search, so separators and unknown words do not matter. "postgres,sqlite" still
    // gives Sqlite first, and a value naming neither gives an empty list.
    if (wanted.find("sqlite") != std::string::npos) out.push_back(Backend::Sqlite);
    if (wanted.find("postgres") != std::string::npos) out.push_back(Backend::Postgres);
    return out;
}

std::string TestDataPath(const std::string& file) {
    if (!file.empty() && file.front() == '/') return file;
    const char* root = std::getenv("OMB_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/service/data/" + file;
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    service::InitSecrets();
    if (backend == Backend::Sqlite) {
        dir_ = MakeTempDir("omb-db");
        if (dir_.empty())
            error_ = "cannot make a temporary folder";
        else
            address_ = "sqlite:" + dir_ + "/service.sqlite";
        return;
    }
    const char* file = std::getenv("OMB_PG_URL_FILE");
    if (file == nullptr) {
        error_ = "OMB_PG_URL_FILE is not set: PostgreSQL tests need the CTest fixture (pg_fixture.sh)";
        return;
    }
    // Trailing newlines and blanks are cut because the database name is joined straight onto this
    // text.
    serverUrl_ = ReadFile(file);
    while (!serverUrl_.empty() && (serverUrl_.back() == '\n' || serverUrl_.back() == ' ')) serverUrl_.pop_back();
    if (serverUrl_.empty()) {
        error_ = std::string("no PostgreSQL address in ") + file + ": the fixture did not start PostgreSQL";
        return;
    }
    static std::atomic<int> counter{0};
    // Process id 4321, first database and a time ending in 56789 give omb_t4321_0_56789. The id
    // separates test programs running side by side, the counter separates databases within one,
    // and the time helps when an id is reused. Lower-case letters, digits and underscores need no
    // quoting in SQL.
    name_ = "omb_t" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(std::time(nullptr) % 100000);
    if (!AdminCommand(serverUrl_, "CREATE DATABASE " + name_, error_)) return;
    // Set only once the database exists; the destructor takes a non-empty address as the sign that
    // there is something to drop.
    address_ = "postgres:" + serverUrl_ + name_;
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::Sqlite)
        RemoveTree(dir_);
    else if (!address_.empty()) {
        std::string ignored;
        // FORCE ends sessions still connected, which would otherwise make the drop fail.
        AdminCommand(serverUrl_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", ignored);
    }
}

// Separate stores on one database let a test write through one and check through another.
std::unique_ptr<service::SqlStore> TestDatabase::Open() const {
    service::StoreAddress where;
    std::string ignored;
    service::ParseStoreAddress(address_, where, ignored);
    auto store = service::OpenStore(where, {});
    service::ApplyMigrations(store->connection(), std::time(nullptr));
    return store;
}

bool TestDatabase::Seed(const std::string& file, const std::map<std::string, std::string>& settings) {
    service::Seed seed;
    // A seed that does not parse leaves its problem in error_ and returns before the database is
    // opened.
    if (!service::ParseSeed(ReadFile(TestDataPath(file)), settings, seed, error_)) return false;
    auto store = Open();
    store->ApplySeed(seed, std::time(nullptr), [] { return service::RandomId31(); });
    return true;
}

std::string TestDatabase::Snapshot() const {
    auto store = Open();
    std::string all;
    // The tables are listed by hand, so a new one is compared only once it is added here. Ordering
    // by the first column keeps rows from depending on storage order, and a row of 1 and "a"
    // becomes "1|a|".
    for (const char* table : {"config", "languages", "cities", "adventures", "adventure_texts", "streets", "tips",
                              "faqs", "library", "players", "credentials", "sessions", "bookings", "teams", "members",
                              "bonuses", "statistics", "traces", "outbox"}) {
        all += std::string("#") + table + "\n";
        for (const auto& row : store->connection().Query(std::string("SELECT * FROM ") + table + " ORDER BY 1", {})) {
            for (std::size_t c = 0; c < row.size(); ++c) all += row.Text(c) + "|";
            all += "\n";
        }
    }
    return all;
}

}  // namespace omb::test
