/*
 * Runs the in-memory and the file-backed credential store through one shared contract, then checks
 * how the file store treats permissions, links, ownership and damaged content. Several tests
 * prepare the file with a short-lived store or by hand and then open another store on the same
 * path, so what is read back has to come from disk. Results are judged by the values read, the
 * file mode and the messages in the memory log.
 */
#include "engine/store/CredentialStore.h"

#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace omb {
namespace {

using test::TempDir;

// Uses lstat so that a link would be reported itself and not its target. The mask drops the file
// type bits, leaving a value comparable with 0600.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
}

// The same contract for every implementation.
void ExerciseContract(CredentialStore& store) {
    // The store must hold no password on entry; the sequence removes it again, so the caller gets
    // the store back without one.
    EXPECT_EQ(store.Read("password"), std::nullopt);
    EXPECT_TRUE(store.Write("password", "s3cr3t ñ"));
    EXPECT_EQ(store.Read("password"), "s3cr3t ñ");
    EXPECT_TRUE(store.Write("password", ""));
    EXPECT_EQ(store.Read("password"), "");  // stored empty is not absent
    EXPECT_TRUE(store.Delete("password"));
    EXPECT_EQ(store.Read("password"), std::nullopt);
    // Deleting a key that is already absent still counts as success.
    EXPECT_TRUE(store.Delete("password"));
}

TEST(CredentialStore, MemoryContract) {
    MemoryCredentialStore store;
    ExerciseContract(store);
}

TEST(CredentialStore, FileContractAndRestart) {
    TempDir dir;
    MemoryLog log;
    const std::string path = dir.File("secrets/credentials");
    {
        FileCredentialStore store(path, log);
        ExerciseContract(store);
        ASSERT_TRUE(store.Write("password", "abc123"));
    }
    // The first store is gone with its scope, so the value can only come from the file.
    FileCredentialStore again(path, log);
    EXPECT_EQ(again.Read("password"), "abc123");
    EXPECT_TRUE(log.Entries().empty());
}

TEST(CredentialStore, FileIsOwnerOnlyWhateverTheUmask) {
    TempDir dir;
    MemoryLog log;
    const std::string path = dir.File("credentials");
    // A umask of 0 strips no bits, so the 0600 below must be the store's own doing. The mask
    // belongs to the whole process and is restored before the ASSERT, which could leave the test
    // early.
    const mode_t old = ::umask(0);
    FileCredentialStore store(path, log);
    const bool written = store.Write("password", "abc");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(path), 0600u);
    // The secret is not in the plain preferences folder's other files and no temporary is left.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(CredentialStore, WiderPermissionsAreNarrowedWithAWarning) {
    TempDir dir;
    MemoryLog log;
    const std::string path = dir.File("credentials");
    ASSERT_TRUE(FileCredentialStore(path, log).Write("password", "abc"));
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    FileCredentialStore store(path, log);
    EXPECT_TRUE(store.Usable());
    EXPECT_EQ(store.Read("password"), "abc");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "narrowed to 0600"));
}

TEST(CredentialStore, SymlinkIsRefused) {
    TempDir dir;
    MemoryLog log;
    const std::string elsewhere = dir.File("elsewhere");
    // The link target is a valid file written by the store, so the link is the only reason left
    // for refusing it.
    ASSERT_TRUE(FileCredentialStore(elsewhere, log).Write("password", "abc"));
    const std::string path = dir.File("credentials");
    std::filesystem::create_symlink(elsewhere, path);

    FileCredentialStore store(path, log);
    EXPECT_FALSE(store.Usable());
    EXPECT_EQ(store.Read("password"), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Credential file refused"));
    // False tells the caller that nothing reached the disk, even though the value can still be
    // read from this store.
    EXPECT_FALSE(store.Write("password", "new"));
    EXPECT_EQ(store.Read("password"), "new");  // held for this run only
    EXPECT_EQ(FileCredentialStore(elsewhere, log).Read("password"), "abc");  // the target is untouched
}

TEST(CredentialStore, FileOfAnotherOwnerIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
    TempDir dir;
    MemoryLog log;
    const std::string path = dir.File("credentials");
    ASSERT_TRUE(FileCredentialStore(path, log).Write("password", "abc"));
    // The test runs as user 0 here, so a non-zero id makes the file someone else's while its
    // content stays valid.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);

    FileCredentialStore store(path, log);
    EXPECT_FALSE(store.Usable());
    EXPECT_EQ(store.Read("password"), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "owned by another user"));
}

TEST(CredentialStore, DamagedFileIsSetAside) {
    TempDir dir;
    MemoryLog log;
    const std::string path = dir.File("credentials");
    // The mode is set to 0600 by hand so that the content is the only thing wrong with the file.
    TempDir::Spit(path, "garbage");
    ::chmod(path.c_str(), 0600);
    FileCredentialStore store(path, log);
    EXPECT_EQ(store.Read("password"), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Credential file unusable"));
    // Damage does not block the store as a refused file does: the write succeeds and a new store
    // reads it back.
    EXPECT_TRUE(store.Write("password", "fresh"));
    EXPECT_EQ(FileCredentialStore(path, log).Read("password"), "fresh");
}

}  // namespace
}  // namespace omb
