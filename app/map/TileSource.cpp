/*
 * Supplies the map's square pictures from memory, disk, a tile server or a plan drawn in code. Get
 * neither downloads nor decodes: it returns what memory holds and queues the rest, and Pump,
 * called repeatedly, starts downloads and works through disk reads and drawings in limited
 * numbers. Results go through Finish, which stores them and notifies observers, so a caller asks
 * again after the notice. The memory map, its recency list and the records of queued, waiting and
 * in-flight tiles are shared by these steps and must agree.
 */
#include "app/map/TileSource.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/store/AtomicFile.h"

namespace omb::map {

// Placeholders become 0 before parsing, so their braces do not affect validity. All three must
// occur, since otherwise different tiles would share an address.
bool IsUsableTileTemplate(const QString& urlTemplate) {
    const QUrl url(QString(urlTemplate)
                       .replace(QLatin1String("{z}"), QLatin1String("0"))
                       .replace(QLatin1String("{x}"), QLatin1String("0"))
                       .replace(QLatin1String("{y}"), QLatin1String("0")));
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty() && urlTemplate.contains(QLatin1String("{z}")) &&
           urlTemplate.contains(QLatin1String("{x}")) && urlTemplate.contains(QLatin1String("{y}"));
}

QString TileUrl(const QString& urlTemplate, TileId tile) {
    return QString(urlTemplate)
        .replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
}

namespace {

// A stable pseudo-random number for a grid line or a block, the same on every device and zoom.
std::uint32_t Hash(std::int64_t a, std::int64_t b, std::uint32_t salt) {
    // Signed indices convert to unsigned, so negative values and overflowing products wrap in a
    // defined way.
    std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^ salt;
    // The shifts fold high bits into low ones, because callers take small remainders of the low 32
    // bits returned.
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

// The plan is laid out in world pixels of zoom 17 (about 1 m each at mid latitudes): streets every
// ~90 m with some jitter, an avenue every fifth line.
constexpr int kPlanZoom = 17;
constexpr double kBlock = 90.0;

double LinePosition(std::int64_t index, std::uint32_t salt) {
    return index * kBlock + static_cast<double>(Hash(index, 7, salt) % 41) - 20.0;
}

}  // namespace

// Geometry is computed in plan coordinates common to all tiles, so streets and blocks continue
// across tile edges. At zoom 15 the factor is 4: a 256-pixel tile spans 1024 plan pixels.
QImage DrawBackgroundTile(TileId tile) {
    QImage image(kTileSize, kTileSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xEE, 0xE3, 0xC8));  // parchment
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // This tile's square in plan pixels, and plan pixels → tile pixels.
    const double factor = std::exp2(kPlanZoom - tile.z);
    const double left = tile.x * kTileSize * factor, top = tile.y * kTileSize * factor;
    const double right = left + kTileSize * factor, bottom = top + kTileSize * factor;
    const double toTile = 1.0 / factor;
    auto tx = [&](double px) { return (px - left) * toTile; };
    auto ty = [&](double py) { return (py - top) * toTile; };

    // At zoom 12 a tile already spans 256 * 32 = 8192 plan pixels, about 91 blocks a side, and
    // each zoom step further out would quadruple the blocks to draw.
    if (tile.z < 12) {
        // Far out only a faint grid of districts.
        p.setPen(QPen(QColor(0xD9, 0xCB, 0xA8), 1.0));
        for (int i = 0; i <= 4; ++i) {
            p.drawLine(QPointF(i * 64.0, 0), QPointF(i * 64.0, kTileSize));
            p.drawLine(QPointF(0, i * 64.0), QPointF(kTileSize, i * 64.0));
        }
        return image;
    }

    const std::int64_t i0 = static_cast<std::int64_t>(std::floor(left / kBlock)) - 1;
    const std::int64_t i1 = static_cast<std::int64_t>(std::ceil(right / kBlock)) + 1;
    const std::int64_t j0 = static_cast<std::int64_t>(std::floor(top / kBlock)) - 1;
    const std::int64_t j1 = static_cast<std::int64_t>(std::ceil(bottom / kBlock)) + 1;
    const bool detailed = tile.z >= 15;

    // Blocks: buildings inset from the kerb, some parks and squares.
    const QColor buildingLine(0xC2, 0xAC, 0x82);
    for (std::int64_t i = i0; i < i1; ++i) {
        const double bx0 = LinePosition(i, 1), bx1 = LinePosition(i + 1, 1);
        for (std::int64_t j = j0; j < j1; ++j) {
            const double by0 = LinePosition(j, 2), by1 = LinePosition(j + 1, 2);
            // Depends on the block's indices alone, so a block cut by a tile edge gets the same
            // kind on both sides. Of 13 remainders, two give parks, one a square and ten
            // buildings.
            const std::uint32_t h = Hash(i, j, 3);
            const std::uint32_t kind = h % 13;
            const double inset = 7.0;
            // Even the narrowest block, 50 between its lines, keeps 50 - 14 = 36 after the inset,
            // so the rectangle cannot invert.
            const QRectF block(QPointF(tx(bx0 + inset), ty(by0 + inset)), QPointF(tx(bx1 - inset), ty(by1 - inset)));
            if (kind == 0 || kind == 1) {
                p.fillRect(block, QColor(0xC4, 0xD6, 0x9C));  // park: lawns, a path, trees
                if (detailed) {
                    p.setPen(QPen(QColor(0xE9, 0xDD, 0xB8), std::max(1.0, 4.0 * toTile)));
                    p.drawLine(block.topLeft(), block.bottomRight());
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0xA8, 0xC2, 0x7C));
                    for (int t = 0; t < 7; ++t) {
                        // Fractions from 0 to 0.999 keep tree centres inside the block and in the
                        // same place at every detailed zoom.
                        const double fx = (Hash(i * 31 + t, j, 9) % 1000) / 1000.0;
                        const double fy = (Hash(i, j * 31 + t, 10) % 1000) / 1000.0;
                        const double r = (3.0 + (Hash(i, j, 11 + t) % 4)) * toTile * 1.6;
                        p.drawEllipse(QPointF(block.left() + fx * block.width(), block.top() + fy * block.height()), r,
                                      r);
                    }
                }
            } else if (kind == 2) {
                p.fillRect(block, QColor(0xE8, 0xDA, 0xB9));  // paved square with a fountain
                if (detailed) {
                    p.setPen(QPen(QColor(0xC9, 0xB4, 0x8A), 1.0));
                    p.setBrush(QColor(0xB9, 0xCF, 0xD6));
                    p.drawEllipse(block.center(), 6 * toTile * 1.5, 6 * toTile * 1.5);
                }
            } else {
                p.fillRect(block, QColor(0xE3, 0xD5, 0xB3));
                if (detailed) {
                    // Buildings along the kerb, split into plots, around an inner yard.
                    const int plots = 2 + static_cast<int>(h % 3);
                    // The top and bottom rows take 32% of the shorter side each, leaving a yard
                    // between them. A 76 by 76 block at zoom 17 gets rows 24.3 deep and 27.4
                    // between them.
                    const double depth = std::min(block.width(), block.height()) * 0.32;
                    p.setPen(QPen(buildingLine, 1.0));
                    for (int k = 0; k < plots; ++k) {
                        const double w = block.width() / plots;
                        const QColor roof =
                            (Hash(i + k, j, 12) % 3 == 0) ? QColor(0xD4, 0xB9, 0x8E) : QColor(0xDA, 0xC4, 0x9C);
                        p.setBrush(roof);
                        p.drawRect(QRectF(block.left() + k * w, block.top(), w, depth));
                        p.drawRect(QRectF(block.left() + k * w, block.bottom() - depth, w, depth));
                    }
                    p.setBrush(QColor(0xDA, 0xC4, 0x9C));
                    p.drawRect(QRectF(block.left(), block.top() + depth, depth * 0.8, block.height() - 2 * depth));
                    p.drawRect(QRectF(block.right() - depth * 0.8, block.top() + depth, depth * 0.8,
                                      block.height() - 2 * depth));
                }
            }
        }
    }

    // Streets over the blocks: a darker casing under a light fill; avenues wider.
    auto street = [&](QPointF a, QPointF b, bool avenue) {
        // The width scales with the zoom but the casing's extra 2 pixels do not, so an edge stays
        // visible: at zoom 15 a street is 9 / 4 = 2.25 wide over a casing of 4.25.
        const double width = (avenue ? 16.0 : 9.0) * toTile;
        p.setPen(QPen(QColor(0xC4, 0xAE, 0x84), std::max(1.0, width + 2.0), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        p.setPen(QPen(avenue ? QColor(0xFF, 0xF4, 0xD6) : QColor(0xFB, 0xF6, 0xEA), std::max(0.6, width), Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(a, b);
    };
    // Ordinary streets of both directions go first and avenues second, so an avenue's fill runs
    // unbroken over the streets that cross it.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::int64_t i = i0; i <= i1; ++i) {
            const bool avenue = i % 5 == 0;
            if ((pass == 1) != avenue) continue;
            const double x = tx(LinePosition(i, 1));
            // Ending 2 pixels outside the image keeps the line ends out of view, which would
            // otherwise show at tile seams.
            street(QPointF(x, -2), QPointF(x, kTileSize + 2), avenue);
        }
        for (std::int64_t j = j0; j <= j1; ++j) {
            const bool avenue = j % 5 == 0;
            if ((pass == 1) != avenue) continue;
            const double y = ty(LinePosition(j, 2));
            street(QPointF(-2, y), QPointF(kTileSize + 2, y), avenue);
        }
    }
    return image;
}

TileSource::TileSource(net::Transport& transport, Log& log, TileSettings settings)
    : transport_(transport), log_(log), settings_(std::move(settings)) {
    serverUsable_ = IsUsableTileTemplate(settings_.urlTemplate);
    // An empty template is a valid choice of the drawn plan and gives no warning.
    if (!settings_.urlTemplate.isEmpty() && !serverUsable_)
        log_.Warning("map: the tile address is not an http(s) template with {z}, {x} and {y}; drawing the plan");
    // Besides deleting, this sets cacheBytes_ to what earlier runs left on disk; Fetch adds to
    // that figure.
    if (!settings_.cacheFolder.isEmpty()) TrimCache();
}

// The modification time serves as the last-use time that TrimCache sorts by. ReadWrite keeps the
// contents but would create a missing file, so call this after the file has been read or written.
void TileSource::Touch(const QString& path) const {
    if (!settings_.wallMillis) return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(settings_.wallMillis()), QFileDevice::FileModificationTime);
}

int TileSource::TrimCache() {
    if (settings_.cacheFolder.isEmpty()) return 0;
    struct Kept {
        QString path;
        qint64 bytes;
        qint64 usedMillis;
    };
    std::vector<Kept> files;
    QDirIterator it(settings_.cacheFolder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.push_back({info.filePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
    }
    // Oldest use first.
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.usedMillis < b.usedMillis; });
    qint64 total = 0;
    for (const auto& f : files) total += f.bytes;
    // Without a clock no file counts as too old, and size alone decides.
    const qint64 tooOld = settings_.wallMillis ? settings_.wallMillis() - settings_.maxCacheAgeSeconds * 1000
                                               : std::numeric_limits<qint64>::min();
    int removed = 0;
    for (const auto& f : files) {
        // The files are sorted, so once the oldest left is young enough the rest are too. With a
        // bound of 100 and three recent files of 40, the total of 120 loses one file and stops at
        // 80.
        if (f.usedMillis >= tooOld && total <= settings_.maxCacheBytes) break;
        // A file that cannot be removed stays in the total, so later ones go instead.
        if (QFile::remove(f.path)) {
            total -= f.bytes;
            ++removed;
        }
    }
    cacheBytes_ = total;
    if (removed > 0) log_.Info("map: " + std::to_string(removed) + " tiles left the disk cache");
    return removed;
}

QString TileSource::CachePath(TileId tile) const {
    if (settings_.cacheFolder.isEmpty()) return {};
    // Only whole numbers go into the path.
    return QDir(settings_.cacheFolder).filePath(QStringLiteral("%1/%2/%3.png").arg(tile.z).arg(tile.x).arg(tile.y));
}

// An empty result means either that the tile does not exist or that it is not ready yet.
std::optional<TileSource::Tile> TileSource::Get(TileId requested, double now) {
    const auto tile = Normalised(requested);
    if (!tile) return std::nullopt;
    std::optional<Tile> found;
    if (const auto it = memory_.find(*tile); it != memory_.end()) {
        // Splicing moves the list node without invalidating iterators, so recentAt_ stays correct.
        recent_.splice(recent_.begin(), recent_, recentAt_[*tile]);
        found = it->second;
        // Disk copies also carry Origin::Server and end here; a drawn tile goes on, to see whether
        // the server may be asked.
        if (found->origin == Origin::Server) return found;
    }
    if (serverUsable_ && !inFlight_.contains(*tile)) {
        const auto retry = retryAt_.find(*tile);
        if (retry == retryAt_.end() || now >= retry->second) {
            const bool waiting =
                std::find(waitingForServer_.begin(), waitingForServer_.end(), *tile) != waitingForServer_.end();
            // A pending job or a disk copy holds the request back. A new tile without a disk copy
            // passes this test before its drawing is queued below, so it gets both a request and a
            // drawing.
            const bool fromDisk = queued_.contains(*tile) || (!found && QFileInfo::exists(CachePath(*tile)));
            if (!waiting && !fromDisk) {
                if (retry != retryAt_.end()) retryAt_.erase(retry);
                waitingForServer_.push_back(*tile);
            }
        }
    }
    if (!found && !queued_.contains(*tile)) {
        // The disk copy when there is one, otherwise the drawn plan until the server answers.
        const bool onDisk = !settings_.cacheFolder.isEmpty() && QFileInfo::exists(CachePath(*tile));
        work_.emplace_back(*tile, onDisk ? Work::ReadDisk : Work::Draw);
        queued_.insert(*tile);
    }
    return found;
}

// Pass the same clock as to Get, which compares its time with the retry times set from this one.
// Disk reads and drawing run inside the call, so maxWorkPerPump bounds its cost.
void TileSource::Pump(double now) {
    answered_.clear();
    while (!waitingForServer_.empty() && static_cast<int>(inFlight_.size()) < settings_.maxInFlight) {
        const TileId tile = waitingForServer_.front();
        waitingForServer_.pop_front();
        Fetch(tile, now);
    }
    for (int done = 0; done < settings_.maxWorkPerPump && !work_.empty(); ++done) {
        const auto [tile, work] = work_.front();
        work_.pop_front();
        queued_.erase(tile);
        if (work == Work::ReadDisk) {
            QImage image(CachePath(tile));
            if (!image.isNull() && image.width() == kTileSize && image.height() == kTileSize) {
                Touch(CachePath(tile));  // used now: the size bound removes the least recently used first
                Finish(tile, {std::make_shared<const QImage>(std::move(image)), Origin::Server});
                continue;
            }
            log_.Warning("map: a cached tile could not be read; asking again");
            // If the file stayed, Get would find it and queue the same failing read again. The
            // code then falls through to draw the plan meanwhile.
            QFile::remove(CachePath(tile));
            if (serverUsable_) waitingForServer_.push_back(tile);
        }
        // The server may have answered while this job waited, and the drawing must not replace its
        // tile.
        if (const auto it = memory_.find(tile); it == memory_.end())
            Finish(tile, {std::make_shared<const QImage>(DrawBackgroundTile(tile)), Origin::Drawn});
    }
}

void TileSource::Fetch(TileId tile, double now) {
    const std::string url = TileUrl(settings_.urlTemplate, tile).toStdString();
    inFlight_[tile] = transport_.Get(url, settings_.timeLimitSeconds, [this, tile, now](net::Reply reply) {
        if (auto it = inFlight_.find(tile); it != inFlight_.end()) {
            // The handle is kept until the next Pump instead of being destroyed while its own
            // callback runs. Leaving inFlight_ frees a slot for another request.
            answered_.push_back(std::move(it->second));
            inFlight_.erase(it);
        }
        QImage image;
        // An oversized body is not decoded, so the image stays null and takes the failure path
        // below.
        if (reply.Ok() && reply.body.size() <= settings_.maxTileBytes) image.loadFromData(reply.body);
        if (image.isNull() || image.width() != kTileSize || image.height() != kTileSize) {
            if (!reply.Ok())
                log_.Info("map: tile server did not answer (" + reply.error + "); drawing the plan");
            else
                log_.Warning("map: the tile server sent something that is not a 256-pixel tile");
            // Here now is the time the request started, not when it failed: started at 100 with
            // retrySeconds of 30, the tile may be asked for again from 130.
            retryAt_[tile] = now + settings_.retrySeconds;
            if (!memory_.contains(tile) && !queued_.contains(tile)) {
                work_.emplace_back(tile, Work::Draw);
                queued_.insert(tile);
            }
            return;
        }
        const QString path = CachePath(tile);
        if (!path.isEmpty()) {
            std::string error;
            QDir().mkpath(QFileInfo(path).absolutePath());
            // Stores the bytes as received. If writing fails, the tile still reaches memory below.
            if (!WriteFileAtomically(path.toStdString(), std::string_view(reply.body.constData(), reply.body.size()),
                                     0600, error)) {
                log_.Warning("map: could not keep a tile on disk: " + error);
            } else {
                Touch(path);
                // A running estimate: a replaced file's old size is not subtracted until TrimCache
                // recounts.
                cacheBytes_ += reply.body.size();
                if (cacheBytes_ > settings_.maxCacheBytes) TrimCache();
            }
        }
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Finish(tile, {std::make_shared<const QImage>(std::move(image)), Origin::Server});
    });
}

// Removes the tile's old list node first, so memory_, recent_ and recentAt_ hold the same tiles,
// once each.
void TileSource::Keep(TileId tile, Tile result) {
    if (auto at = recentAt_.find(tile); at != recentAt_.end()) {
        recent_.erase(at->second);
        recentAt_.erase(at);
    }
    recent_.push_front(tile);
    recentAt_[tile] = recent_.begin();
    memory_[tile] = std::move(result);
    while (static_cast<int>(memory_.size()) > settings_.memoryTiles) {
        // Copied, not referenced, because pop_back destroys the element. Pictures are shared
        // pointers, so one already handed out outlives its eviction.
        const TileId old = recent_.back();
        recent_.pop_back();
        recentAt_.erase(old);
        memory_.erase(old);
    }
}

// Stores before notifying, so an observer that calls Get finds the new tile.
void TileSource::Finish(TileId tile, Tile result) {
    Keep(tile, std::move(result));
    lastFinished_ = tile;
    finished_.Notify();
}

}  // namespace omb::map
