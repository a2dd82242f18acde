#pragma once
// The small SQL surface both databases share. Statements use $1, $2 ... placeholders (SQLite
// reads them as named parameters, PostgreSQL natively); every value travels as a parameter,
// never inside the statement text.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace omb::service {

class StoreError : public std::runtime_error {
public:
    enum class Kind {
        Failure,     // anything else
        Busy,        // lock or serialisation conflict; the transaction may be retried
        Unique,      // a unique constraint refused the write
        Connection,  // the database cannot be reached
    };
    StoreError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class SqlValue {
public:
    using Variant = std::variant<std::monostate, std::int64_t, double, std::string>;
    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int v) : value_(static_cast<std::int64_t>(v)) {}
    SqlValue(long v) : value_(static_cast<std::int64_t>(v)) {}
    SqlValue(long long v) : value_(static_cast<std::int64_t>(v)) {}
    SqlValue(bool v) : value_(static_cast<std::int64_t>(v ? 1 : 0)) {}
    SqlValue(double v) : value_(v) {}
    SqlValue(std::string v) : value_(std::move(v)) {}
    SqlValue(std::string_view v) : value_(std::string(v)) {}
    SqlValue(const char* v) : value_(std::string(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const Variant& Get() const { return value_; }
    std::int64_t AsInt() const;
    double AsDouble() const;
    std::string AsText() const;

private:
    Variant value_;
};

using SqlParams = std::initializer_list<SqlValue>;

class Row {
public:
    explicit Row(std::vector<SqlValue> cells) : cells_(std::move(cells)) {}
    std::size_t size() const { return cells_.size(); }
    bool IsNull(std::size_t i) const { return cells_.at(i).IsNull(); }
    std::int64_t Int64(std::size_t i) const { return cells_.at(i).AsInt(); }
    int Int(std::size_t i) const { return static_cast<int>(cells_.at(i).AsInt()); }
    bool Bool(std::size_t i) const { return cells_.at(i).AsInt() != 0; }
    double Double(std::size_t i) const { return cells_.at(i).AsDouble(); }
    std::string Text(std::size_t i) const { return cells_.at(i).AsText(); }

private:
    std::vector<SqlValue> cells_;
};

using Rows = std::vector<Row>;

enum class Dialect { Sqlite, Postgres };

// One database connection, used by one thread at a time.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual Dialect dialect() const = 0;
    virtual Rows Query(std::string_view sql, std::vector<SqlValue> params) = 0;
    // Returns the number of rows changed.
    virtual std::int64_t Exec(std::string_view sql, std::vector<SqlValue> params) = 0;
    // Runs a script of statements without parameters (migrations).
    virtual void ExecScript(std::string_view sql) = 0;
    // A write transaction takes the write lock at once (SQLite) so that two writers never
    // deadlock upgrading read locks; a read transaction sees one consistent snapshot.
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

}  // namespace omb::service
