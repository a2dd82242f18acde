/*
 * Keeps named secrets in a map, either in memory alone or backed by one encoded file. The
 * file-backed store loads once, in its constructor: it opens the file, checks it through the
 * descriptor, reads and decodes it, and later reads are served from memory. A change goes to the
 * map first, then Persist writes the whole map out. When the open or a check fails, usable_ turns
 * false and stays so, and Persist declines to write for the rest of the object's life.
 */
#include "engine/store/CredentialStore.h"

#include "engine/store/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace omb {

namespace {
constexpr std::string_view kMagic = "OMBCREDS";
constexpr std::string_view kWhat = "Credential file";
constexpr mode_t kOwnerOnly = 0600;

// A name that holds an integer counts as absent, since the shared value format allows both types.
std::optional<std::string> Lookup(const ValueMap& secrets, std::string_view name) {
    const auto it = secrets.find(name);
    if (it == secrets.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}
}  // namespace

std::optional<std::string> MemoryCredentialStore::Read(std::string_view name) const { return Lookup(secrets_, name); }

bool MemoryCredentialStore::Write(std::string_view name, std::string_view secret) {
    secrets_.insert_or_assign(std::string(name), std::string(secret));
    return true;
}

bool MemoryCredentialStore::Delete(std::string_view name) {
    if (const auto it = secrets_.find(name); it != secrets_.end()) secrets_.erase(it);
    return true;
}

FileCredentialStore::FileCredentialStore(std::string path, Log& log) : path_(std::move(path)), log_(log) { Load(); }

void FileCredentialStore::Load() {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; O_NOFOLLOW makes it fail
    // when the last path component is a symlink.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // No file yet is a normal first start: the store stays usable and the first save creates
        // the file.
        if (errno == ENOENT) return;
        usable_ = false;
        log_.Error(std::string(kWhat) + " refused: " + path_ + ": " + ErrnoText("open"));
        return;
    }
    struct stat st {};
    std::string bytes, error;
    // Checking the descriptor instead of the path ties the result to the very file that is read
    // below, even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = ErrnoText("fstat");
    } else if (!S_ISREG(st.st_mode)) {
        ok = false;
        error = "not a regular file";
    } else if (st.st_uid != ::geteuid()) {
        ok = false;
        error = "owned by another user";
    } else if ((st.st_mode & 0777) != kOwnerOnly) {
        if (::fchmod(fd, kOwnerOnly) != 0) {
            ok = false;
            error = ErrnoText("fchmod");
        } else {
            log_.Warning(std::string(kWhat) + " had permissions wider than owner-only, narrowed to 0600: " + path_);
        }
    }
    if (!ok) {
        ::close(fd);
        usable_ = false;
        log_.Error(std::string(kWhat) + " refused: " + path_ + ": " + error);
        return;
    }
    ok = ReadAll(fd, bytes, error);
    ::close(fd);
    if (!ok) {
        QuarantineFile(path_, kWhat, error, log_);
        return;
    }
    secrets_ = DecodeOrQuarantine(path_, bytes, kMagic, kWhat, log_);
}

bool FileCredentialStore::Persist(const ValueMap& next) {
    if (!usable_) {
        log_.Warning(std::string(kWhat) + " not written, the existing file was refused: " + path_);
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(path_, EncodeValueFile(next, kMagic), kOwnerOnly, error)) {
        log_.Warning(std::string(kWhat) + " save failed: " + path_ + ": " + error);
        return false;
    }
    return true;
}

std::optional<std::string> FileCredentialStore::Read(std::string_view name) const { return Lookup(secrets_, name); }

bool FileCredentialStore::Write(std::string_view name, std::string_view secret) {
    // A missing secret is an empty optional, which differs even from an empty text, so storing ""
    // under a new name still writes.
    if (Lookup(secrets_, name) == secret) return true;
    // Memory follows the change even when the file cannot, so the running app keeps working.
    secrets_.insert_or_assign(std::string(name), std::string(secret));
    return Persist(secrets_);
}

bool FileCredentialStore::Delete(std::string_view name) {
    const auto it = secrets_.find(name);
    if (it == secrets_.end()) return true;
    secrets_.erase(it);
    return Persist(secrets_);
}

}  // namespace omb
