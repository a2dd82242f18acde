#pragma once
// Protected storage for secrets (the re-login credential "password"). Kept apart from the plain
// preferences so that a preferences dump, listing or backup never carries a secret.

#include "engine/log/Log.h"
#include "engine/store/ValueFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace omb {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The stored secret, or nothing when none is stored (or the storage cannot be trusted).
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // True once the secret is stored durably; on false it is still held for this run.
    virtual bool Write(std::string_view name, std::string_view secret) = 0;
    // True when the secret is gone (also when there was none).
    virtual bool Delete(std::string_view name) = 0;
};

// For tests and bots.
class MemoryCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view secret) override;
    bool Delete(std::string_view name) override;

private:
    ValueMap secrets_;
};

// Desktop storage: one file readable and writable only by its owner (mode 0600), replaced
// atomically on every change. A file with wider permissions is narrowed back to 0600 (with a
// warning, as the secret may have been seen); a file owned by someone else, or one that is not
// a regular file (a symlink, say), is refused: nothing is read from it and writes fail.
class FileCredentialStore final : public CredentialStore {
public:
    FileCredentialStore(std::string path, Log& log);

    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view secret) override;
    bool Delete(std::string_view name) override;

    // False when the existing file was refused.
    bool Usable() const { return usable_; }
    const std::string& Path() const { return path_; }

private:
    void Load();
    bool Persist(const ValueMap& next);

    std::string path_;
    Log& log_;
    ValueMap secrets_;
    bool usable_ = true;
};

}  // namespace omb
