/*
 * Replaces files through a synced temporary and a rename, and reads files or open descriptors
 * whole into a string. A write has a fixed order: make the folder, fill and sync the temporary,
 * close it, rename it, sync the folder; the rename is skipped once an earlier step has failed.
 * Failed system calls become text through ErrnoText, which reads errno and so has to run before
 * another call can change it. No state is kept between calls.
 */
#include "engine/store/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace omb {

std::string ErrnoText(std::string_view call) {
    // Copied first because building the string may allocate and overwrite errno.
    const int saved = errno;
    std::string text(call);
    text += ": ";
    text += std::strerror(saved);
    return text;
}

namespace {

bool WriteAll(int fd, std::string_view data, std::string& error) {
    while (!data.empty()) {
        // A call may take only part of the data: if 4 of 10 bytes go out, the view shrinks to the
        // other 6 and the loop goes on.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("write");
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    // A bare file name has no parent path, so its folder is the current one.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("open folder");
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = ErrnoText("fsync folder");
    ::close(fd);
    return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, mode_t mode, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) {
                error = "create folder: " + ec.message();
                return false;
            }
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        }
    }

    // One fixed temporary name: a save killed half-way leaves at most one stale file, which the
    // next save truncates and reuses.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        error = ErrnoText("open " + temp);
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0;  // the umask or an older stale file may have other bits
    if (!ok) error = ErrnoText("fchmod");
    ok = ok && WriteAll(fd, data, error);
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("fsync");
        ok = false;
    }
    // Runs after a failure too, so the descriptor is not leaked; testing `ok` keeps the first
    // error text.
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("close");
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = ErrnoText("rename");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder entry is on disk.
    return SyncFolder(folder, error);
}

bool ReadAll(int fd, std::string& out, std::string& error) {
    out.clear();
    struct stat st {};
    // The size is only a hint for the reservation. The loop reads until end of file, so a file
    // that grows meanwhile is still read to its end.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("read");
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = ErrnoText("open");
        return ReadStatus::Failed;
    }
    const bool ok = ReadAll(fd, out, error);
    ::close(fd);
    return ok ? ReadStatus::Ok : ReadStatus::Failed;
}

}  // namespace omb
