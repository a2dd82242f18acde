#pragma once
// The adventure package cache: each package is one file <app data>/AssetData/<NombreBundle>.ombpack.
// A stored file is current for an adventure while the adventure record inside it has the
// VersionBundle the backend announces. Files are never deleted; a download overwrites its file
// atomically (a reader, or a package still open from the old file, never sees half a file).
//
// BundleLoader drives one adventure card's package: use the stored file when it is current, fetch
// it when it is missing, fetch it once more when its version is wrong, and report the outcome. It
// needs no network library: the caller hands it a Downloader.

#include "app/content/model/ContentPackage.h"
#include "engine/log/Log.h"
#include "engine/package/PackageSet.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace omb {

// Callbacks of one download; exactly one of done and failed is called, later, on the caller's thread.
struct DownloadHandlers {
    std::function<void(qint64 received, qint64 total)> progress;  // total <= 0 when unknown
    std::function<void(QByteArray bytes)> done;
    std::function<void(QString error)> failed;
};
// Starts fetching `url` and returns at once.
using Downloader = std::function<void(const QString& url, DownloadHandlers handlers)>;

inline constexpr const char* kPackageExtension = ".ombpack";
inline constexpr const char* kCacheFolderName = "AssetData";

class PackageCache {
public:
    PackageCache(QString appDataFolder, Log& log, PackageLimits limits = {});

    // NombreBundle comes from the backend, so it must be a plain file name before it goes near a
    // path: 1 to 100 of A-Z a-z 0-9 _ - . and not starting with ".".
    static bool IsSafeBundleName(const QString& nombreBundle);

    QString Folder() const;
    // Fails for an unsafe name.
    PackageResult<QString> PathFor(const QString& nombreBundle) const;
    bool Has(const QString& nombreBundle) const;
    // Saves downloaded bytes as the bundle's file. Bytes that do not open as a package are refused
    // and the stored file (if any) stays as it was.
    PackageResult<QString> Store(const QString& nombreBundle, const QByteArray& bytes);
    PackageResult<std::shared_ptr<const Package>> Open(const QString& nombreBundle) const;

    const PackageLimits& Limits() const { return limits_; }

private:
    QString folder_;
    Log& log_;
    PackageLimits limits_;
};

class BundleLoader {
public:
    struct Target {
        QString nombreBundle;
        int adventureId = 0;
        int versionBundle = 0;  // what the backend's adventure list says
        QString url;            // where to fetch it (URLDescarga, or URLDescargaIOS on iOS)
    };
    enum class State { Idle, Downloading, Ready, Failed };
    enum class Failure { None, BadName, Download, Save, Unreadable, WrongVersion };
    struct Events {
        std::function<void()> downloading;            // a fetch started
        std::function<void(double fraction)> progress;  // 0..1 while fetching
        std::function<void()> ready;                  // the package is loaded and current
        std::function<void(Failure, const QString& message)> failed;
    };

    BundleLoader(PackageCache& cache, PackageSet& packages, Downloader downloader, Log& log, Events events = {});
    // The loaded package stays in the set: the game scene plays from it after the card is gone.
    ~BundleLoader();
    BundleLoader(const BundleLoader&) = delete;
    BundleLoader& operator=(const BundleLoader&) = delete;

    // Uses the stored file when there is one (fetching once more on a version mismatch), else fetches.
    void Load(const Target& target);
    // Fetches now (the download button), then loads what came.
    void Fetch();
    // The adventure list was drawn again: a version mismatch may be fetched once more.
    void ResetRefetch() { refetched_ = false; }

    State GetState() const { return state_; }
    Failure GetFailure() const { return failure_; }
    const QString& Message() const { return message_; }
    double Progress() const { return progress_; }
    // The package was fetched again once because of its version (actualizarBundle).
    bool Refetched() const { return refetched_; }
    // What Ready left loaded; the adventure may be null when the package has no record with the id.
    PackageSet::Id LoadedPackage() const { return loadedId_; }
    const std::shared_ptr<const ContentPackage>& Content() const { return content_; }
    const AventuraSO* Aventura() const { return aventura_; }

private:
    void Fail(Failure failure, const QString& message);
    void UnloadPrevious();
    void OnDownloaded(const QByteArray& bytes);

    PackageCache& cache_;
    PackageSet& packages_;
    Downloader downloader_;
    Log& log_;
    Events events_;
    Target target_;
    State state_ = State::Idle;
    Failure failure_ = Failure::None;
    QString message_;
    double progress_ = 0.0;
    bool refetched_ = false;
    PackageSet::Id loadedId_ = 0;
    std::shared_ptr<const ContentPackage> content_;
    const AventuraSO* aventura_ = nullptr;
    // Handlers of a download hold a weak copy: a download that ends after the loader is gone, or
    // after a newer fetch started, changes nothing.
    std::shared_ptr<int> attempt_ = std::make_shared<int>(0);
};

}  // namespace omb
