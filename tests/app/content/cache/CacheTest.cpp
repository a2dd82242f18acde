/*
 * Runs BundleLoader against a real PackageCache in a temporary directory, with downloads that wait
 * in a list until the test answers them. A load either takes the stored file or queues a download;
 * answering it runs the loader's handlers at once, so state, stored bytes and loaded packages can
 * be checked on the next line without an event loop. The cases cover version mismatches, failed or
 * unusable replies, unsafe names, and replies that arrive after their loader or request has been
 * given up.
 */
#include "app/content/cache/PackageCache.h"
#include "tests/app/content/ContentFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace omb {
namespace {

using testing::AdventureRecords;
using testing::BuildPackage;

// Records every download asked for; the test answers them.
struct FakeDownloads {
    // Requests wait here in the order they were made, each with its URL and the handlers that
    // finish it.
    std::vector<std::pair<QString, DownloadHandlers>> pending;
    Downloader downloader() {
        // The returned function keeps a pointer to this object, so the object must outlive each
        // loader that uses it.
        return [this](const QString& url, DownloadHandlers handlers) { pending.emplace_back(url, std::move(handlers)); };
    }
    void Answer(const QByteArray& bytes) {
        // The handlers are moved out and the entry is erased before they run, so a handler that
        // asks for another download can append to the list without disturbing this one.
        auto [url, handlers] = std::move(pending.front());
        pending.erase(pending.begin());
        // Integer halving reports slightly under one half for an odd size, which is why the
        // progress check allows a tolerance of 0.01.
        handlers.progress(bytes.size() / 2, bytes.size());
        handlers.done(bytes);
    }
};

class CacheTest : public ::testing::Test {
protected:
    // Reads the file directly instead of through the cache, so the check does not depend on the
    // code under test. A missing file gives empty bytes.
    QByteArray ReadStored() {
        QFile file(dir.filePath("AssetData/parte_vieja.ombpack"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Store(const QByteArray& bytes) { ASSERT_TRUE(cache.Store("parte_vieja", bytes)); }

    QTemporaryDir dir;
    MemoryLog log;
    // Declaration order matters from here on: the cache needs the directory and log, and the
    // loader needs the cache, package set and downloads. Destruction runs in reverse, so the
    // loader goes first.
    PackageCache cache{dir.path(), log};
    PackageSet packages;
    FakeDownloads downloads;
    std::vector<double> progress;
    // Of the four callbacks just the progress one is set; the loader has to cope with the empty
    // ones.
    BundleLoader loader{cache, packages, downloads.downloader(), log, {nullptr, [this](double f) { progress.push_back(f); }, nullptr, nullptr}};
    // Matches the fixture's default adventure 1 at version 1. Tests raise versionBundle to make a
    // stored file count as out of date.
    BundleLoader::Target target{"parte_vieja", 1, 1, "https://example.invalid/parte_vieja.ombpack"};
};

TEST(PackageCacheNames, OnlyPlainFileNamesAreUsed) {
    // Letters, digits, hyphens, underscores and inner dots pass; path separators, a leading dot,
    // spaces, colons and non-ASCII letters do not.
    for (const char* ok : {"parte_vieja", "demo-2.v3", "A"}) EXPECT_TRUE(PackageCache::IsSafeBundleName(ok)) << ok;
    for (const char* bad : {"", "../evil", "a/b", "a\\b", ".hidden", "two words", "ñ", "x:y"})
        EXPECT_FALSE(PackageCache::IsSafeBundleName(QString::fromUtf8(bad))) << bad;
    // Length is limited as well: 101 letters are refused although each letter is allowed.
    EXPECT_FALSE(PackageCache::IsSafeBundleName(QString(101, 'a')));
}

TEST_F(CacheTest, MissingFileIsFetchedStoredAndLoaded) {
    EXPECT_EQ(*cache.PathFor("parte_vieja"), dir.filePath("AssetData/parte_vieja.ombpack"));
    loader.Load(target);
    ASSERT_EQ(downloads.pending.size(), 1u);
    EXPECT_EQ(downloads.pending[0].first, target.url);
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Downloading);
    const QByteArray bytes = BuildPackage(AdventureRecords(1, 1));
    downloads.Answer(bytes);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_NEAR(progress[0], 0.5, 0.01);
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Ready);
    EXPECT_EQ(ReadStored(), bytes);
    ASSERT_NE(loader.Aventura(), nullptr);
    EXPECT_EQ(loader.Aventura()->ID, 1);
    EXPECT_EQ(packages.Count(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Success"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Info, "Saved Data to: "));
}

TEST_F(CacheTest, CurrentFileIsUsedWithoutDownloadAndReloadReplacesIt) {
    Store(BuildPackage(AdventureRecords(1, 1)));
    loader.Load(target);
    EXPECT_TRUE(downloads.pending.empty());
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Ready);
    const auto first = loader.LoadedPackage();
    loader.Load(target);
    EXPECT_EQ(packages.Count(), 1u);
    // The second load swaps the package instead of adding one: the count stays at one while the
    // loaded object is a different one.
    EXPECT_NE(loader.LoadedPackage(), first);
}

TEST_F(CacheTest, VersionMismatchIsFetchedOnceMore) {
    // The stored version 3 does not match the wanted 4, so one download starts. Its reply is
    // version 3 again, and the load then fails instead of asking the server over and over.
    Store(BuildPackage(AdventureRecords(1, 3)));
    target.versionBundle = 4;
    loader.Load(target);
    ASSERT_EQ(downloads.pending.size(), 1u);
    EXPECT_TRUE(loader.Refetched());
    // The mismatched package must not stay among the loaded ones while the download is pending.
    EXPECT_EQ(packages.Count(), 0u);
    downloads.Answer(BuildPackage(AdventureRecords(1, 3)));
    EXPECT_TRUE(downloads.pending.empty());
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Failed);
    EXPECT_EQ(loader.GetFailure(), BundleLoader::Failure::WrongVersion);
    EXPECT_EQ(packages.Count(), 0u);

    // The list drawn again allows one more fetch, which now brings the right version.
    loader.ResetRefetch();
    loader.Load(target);
    ASSERT_EQ(downloads.pending.size(), 1u);
    downloads.Answer(BuildPackage(AdventureRecords(1, 4)));
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Ready);
    EXPECT_EQ(loader.Aventura()->VersionBundle, 4);
}

TEST_F(CacheTest, FailedOrUnusableDownloadsKeepTheStoredFile) {
    const QByteArray old = BuildPackage(AdventureRecords(1, 3));
    Store(old);
    target.versionBundle = 4;
    loader.Load(target);
    ASSERT_EQ(downloads.pending.size(), 1u);
    // Calling the handler directly leaves the entry in the list, unlike Answer.
    downloads.pending[0].second.failed("connection refused");
    EXPECT_EQ(loader.GetFailure(), BundleLoader::Failure::Download);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "connection refused"));
    EXPECT_EQ(ReadStored(), old);

    loader.Fetch();
    // Drops the entry that has already failed, so that Answer below takes the new request.
    downloads.pending.erase(downloads.pending.begin());
    ASSERT_EQ(downloads.pending.size(), 1u);
    // The download itself succeeds, but its bytes are no package, so saving is refused and the
    // earlier file stays as it was.
    downloads.Answer("<html>502 Bad Gateway</html>");
    EXPECT_EQ(loader.GetFailure(), BundleLoader::Failure::Save);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Failed To Save Data to: "));
    EXPECT_EQ(ReadStored(), old);
}

TEST_F(CacheTest, UnreadableFileAndUnsafeNameFail) {
    // The file is written by hand because the cache refuses to save bytes that are no package.
    QDir().mkpath(dir.filePath("AssetData"));
    QFile file(dir.filePath("AssetData/parte_vieja.ombpack"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip");
    file.close();
    loader.Load(target);
    EXPECT_EQ(loader.GetFailure(), BundleLoader::Failure::Unreadable);
    // An unreadable file ends in a failure of its own kind and does not start a download.
    EXPECT_TRUE(downloads.pending.empty());

    target.nombreBundle = "../../outside";
    loader.Load(target);
    EXPECT_EQ(loader.GetFailure(), BundleLoader::Failure::BadName);
    EXPECT_TRUE(downloads.pending.empty());
    EXPECT_FALSE(cache.Store("../../outside", BuildPackage(AdventureRecords())));
    // From AssetData, two steps up would land beside the temporary directory, which is where a
    // stray file would appear.
    EXPECT_FALSE(QFile::exists(dir.filePath("../outside.ombpack")));
}

TEST_F(CacheTest, PackageWithoutTheAdventureIsStillLoaded) {
    // The version matches but the id is 2, so the package loads and becomes ready while the lookup
    // of adventure 1 gives null and a warning.
    Store(BuildPackage(AdventureRecords(2, 1)));
    loader.Load(target);
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Ready);
    EXPECT_EQ(loader.Aventura(), nullptr);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "has no adventure 1"));
}

TEST_F(CacheTest, DownloadEndingAfterItsLoaderIsGoneChangesNothing) {
    {
        // The loader is destroyed while its download is still pending, so the handlers must notice
        // that it is gone before they touch it, the cache or the package set.
        BundleLoader shortLived(cache, packages, downloads.downloader(), log);
        shortLived.Load(target);
    }
    ASSERT_EQ(downloads.pending.size(), 1u);
    downloads.Answer(BuildPackage(AdventureRecords()));
    EXPECT_FALSE(cache.Has("parte_vieja"));
    EXPECT_EQ(packages.Count(), 0u);

    loader.Load(target);
    loader.Fetch();  // a second fetch supersedes the first
    ASSERT_EQ(downloads.pending.size(), 2u);
    // A late failure of the replaced request must not end the download that is still running.
    downloads.pending[0].second.failed("stale");
    EXPECT_EQ(loader.GetState(), BundleLoader::State::Downloading);
}

}  // namespace
}  // namespace omb
