/*
 * Keeps downloaded packages as files in one folder and brings a requested one into use. The cache
 * turns a name into a path, checks data before storing it, and opens stored files. The loader
 * opens the cached package, or downloads it first if it is absent or holds another version of the
 * adventure, and then goes through the same loading path again. Progress and results are reported
 * through optional event callbacks, after the loader's own state has been updated.
 */
#include "app/content/cache/PackageCache.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace omb {

PackageCache::PackageCache(QString appDataFolder, Log& log, PackageLimits limits)
    : folder_(QDir(appDataFolder).filePath(QLatin1String(kCacheFolderName))), log_(log), limits_(limits) {}

bool PackageCache::IsSafeBundleName(const QString& name) {
    // Refusing a leading dot rules out "." and "..", and with no separators allowed below, the
    // name stays a single file inside the folder. "pack_3" passes, while "../x" and "a/b" do not.
    if (name.isEmpty() || name.size() > 100 || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name) {
        // The ranges are compared by hand because isLetter would also accept accented and
        // non-Latin letters.
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.';
        if (!plain) return false;
    }
    return true;
}

QString PackageCache::Folder() const { return folder_; }

PackageResult<QString> PackageCache::PathFor(const QString& nombreBundle) const {
    if (!IsSafeBundleName(nombreBundle))
        return PackageResult<QString>::Fail("unusable package name \"" + nombreBundle.toStdString() + "\"");
    return QDir(folder_).filePath(nombreBundle + QLatin1String(kPackageExtension));
}

bool PackageCache::Has(const QString& nombreBundle) const {
    const auto path = PathFor(nombreBundle);
    // An unusable name counts as not stored. Only the presence of a regular file is tested, not
    // its contents.
    return path && QFileInfo(*path).isFile();
}

PackageResult<QString> PackageCache::Store(const QString& nombreBundle, const QByteArray& bytes) {
    auto path = PathFor(nombreBundle);
    if (!path) return path;
    // The bytes must open as a package before anything is written, so a bad download does not
    // replace a good file.
    if (auto check = Package::OpenBytes(bytes, nombreBundle.toStdString(), limits_); !check)
        return PackageResult<QString>::Fail("downloaded data is not a usable package: " + check.error());
    if (!QDir().mkpath(folder_)) return PackageResult<QString>::Fail("cannot create folder " + folder_.toStdString());
    // QSaveFile writes to a temporary file and swaps it in on commit, so a write that breaks off
    // leaves the earlier package as it was.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return PackageResult<QString>::Fail(file.errorString().toStdString());
    return path;
}

PackageResult<std::shared_ptr<const Package>> PackageCache::Open(const QString& nombreBundle) const {
    const auto path = PathFor(nombreBundle);
    if (!path) return PackageResult<std::shared_ptr<const Package>>::Fail(path.error());
    return Package::OpenFile(path->toStdString(), limits_);
}

BundleLoader::BundleLoader(PackageCache& cache, PackageSet& packages, Downloader downloader, Log& log, Events events)
    : cache_(cache), packages_(packages), downloader_(std::move(downloader)), log_(log), events_(std::move(events)) {}

BundleLoader::~BundleLoader() = default;

void BundleLoader::Fail(Failure failure, const QString& message) {
    // The state is set before the callback, so a listener that reads the loader sees the failure
    // already recorded.
    state_ = State::Failed;
    failure_ = failure;
    message_ = message;
    if (events_.failed) events_.failed(failure, message);
}

void BundleLoader::UnloadPrevious() {
    // An id of 0 means that nothing is loaded. The adventure pointer refers into the content, so
    // the two are cleared together.
    if (loadedId_) packages_.Unload(loadedId_);
    loadedId_ = 0;
    content_.reset();
    aventura_ = nullptr;
}

void BundleLoader::Load(const Target& target) {
    // The target is kept because the download ends later, and OnDownloaded needs the name to store
    // the file and load it.
    target_ = target;
    const auto path = cache_.PathFor(target.nombreBundle);
    if (!path) {
        log_.Error(path.error());
        Fail(Failure::BadName, QString::fromStdString(path.error()));
        return;
    }
    if (!cache_.Has(target.nombreBundle)) {
        Fetch();
        return;
    }
    UnloadPrevious();
    auto package = cache_.Open(target.nombreBundle);
    if (!package) {
        log_.Error(package.error());
        Fail(Failure::Unreadable, QString::fromStdString(package.error()));
        return;
    }
    auto content = ContentPackage::Load(*package, log_);
    if (!content) {
        log_.Error(content.error());
        Fail(Failure::Unreadable, QString::fromStdString(content.error()));
        return;
    }
    const AventuraSO* aventura = (*content)->FindAventura(target.adventureId);
    // A different version in either direction counts as wrong, not just an older one.
    if (aventura && aventura->VersionBundle != target.versionBundle) {
        const QString text = QStringLiteral("package %1 holds version %2 of adventure %3, the list says %4")
                                 .arg(target.nombreBundle)
                                 .arg(aventura->VersionBundle)
                                 .arg(target.adventureId)
                                 .arg(target.versionBundle);
        log_.Warning(text.toStdString());
        // One new download is allowed. If the list says 4 and the package holds 3, it is fetched
        // again; if the new copy also holds 3, loading fails. Without this flag, Load and Fetch
        // would call each other endlessly.
        if (refetched_) {
            Fail(Failure::WrongVersion, text);
            return;
        }
        refetched_ = true;
        Fetch();
        return;
    }
    // A missing adventure is only a warning. The loader still becomes ready with a null adventure
    // pointer, so users of it must check.
    if (!aventura)
        log_.Warning("package " + target.nombreBundle.toStdString() + " has no adventure " + std::to_string(target.adventureId));
    loadedId_ = packages_.Add(*package);
    content_ = *content;
    aventura_ = aventura;
    state_ = State::Ready;
    failure_ = Failure::None;
    message_.clear();
    progress_ = 1.0;
    if (events_.ready) events_.ready();
}

void BundleLoader::Fetch() {
    // Checked again here because OnDownloaded takes the path with value() and does not test it.
    if (!cache_.PathFor(target_.nombreBundle)) {
        Fail(Failure::BadName, QStringLiteral("unusable package name \"%1\"").arg(target_.nombreBundle));
        return;
    }
    UnloadPrevious();
    state_ = State::Downloading;
    failure_ = Failure::None;
    progress_ = 0.0;
    // Each download gets a number. When a second one starts, the counter goes to 2 and callbacks
    // of number 1 are ignored. The weak pointer expires with the loader, so late callbacks do not
    // touch a destroyed object.
    const int attempt = ++*attempt_;
    std::weak_ptr<int> token = attempt_;
    auto current = [token, attempt] {
        const auto alive = token.lock();
        return alive && *alive == attempt;
    };
    DownloadHandlers handlers;
    handlers.progress = [this, current](qint64 received, qint64 total) {
        // An unknown total comes as 0 or less and is skipped. Otherwise 512 of 2048 bytes gives
        // 0.25, and the clamp holds the value at 1 if more arrives than announced.
        if (!current() || total <= 0) return;
        progress_ = std::clamp(static_cast<double>(received) / static_cast<double>(total), 0.0, 1.0);
        if (events_.progress) events_.progress(progress_);
    };
    handlers.done = [this, current](QByteArray bytes) {
        if (current()) OnDownloaded(bytes);
    };
    handlers.failed = [this, current](QString error) {
        if (!current()) return;
        log_.Error(error.toStdString());
        Fail(Failure::Download, error);
    };
    // Announced before the downloader starts, since a downloader that answers immediately would
    // otherwise report its result first.
    if (events_.downloading) events_.downloading();
    downloader_(target_.url, std::move(handlers));
}

void BundleLoader::OnDownloaded(const QByteArray& bytes) {
    log_.Info("Success");
    const QString path = cache_.PathFor(target_.nombreBundle).value();
    log_.Info("el path es: " + path.toStdString());
    const auto stored = cache_.Store(target_.nombreBundle, bytes);
    if (!stored) {
        log_.Warning("Failed To Save Data to: " + path.toStdString());
        log_.Warning("Error: " + stored.error());
        Fail(Failure::Save, QString::fromStdString(stored.error()));
        return;
    }
    // replace changes the string in place, so a copy is altered for the log and the real path
    // stays intact.
    QString shown = path;
    log_.Info("Saved Data to: " + shown.replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString());
    // The file is now on disk, so Load takes the cached route and applies the same version check
    // to the fresh download.
    Load(target_);
}

}  // namespace omb
