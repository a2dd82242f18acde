#pragma once
// Opens a store from its address: "sqlite:PATH" (default: a plain path) or "postgres:URL"
// (also a bare postgres:// or postgresql:// URL).

#include <memory>
#include <string>

#include "service/store/SqlStore.h"

namespace omb::service {

struct StoreAddress {
    enum class Kind { Sqlite, Postgres } kind = Kind::Sqlite;
    std::string target;  // file path or connection URL
};

bool ParseStoreAddress(const std::string& text, StoreAddress& out, std::string& error);

struct StoreOptions {
    bool sqliteFullSync = true;
};

std::unique_ptr<SqlStore> OpenStore(const StoreAddress& address, const StoreOptions& options = {});

}  // namespace omb::service
