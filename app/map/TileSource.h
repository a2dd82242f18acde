#pragma once
// Map tiles for the city map: Web Mercator tiles from a tile server named by a URL template
// ("https://tiles.example/{z}/{x}/{y}.png"), kept on disk in the app's file area, and a drawn
// street-plan background for every tile no server gives (none configured, offline, refused).
// Nothing here waits: a missing tile is asked for and the caller draws without it until the
// tile-finished event says it is there. Disk reads and background drawing are spread over frames.

#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/map/MapMath.h"
#include "engine/log/Log.h"
#include "engine/net/Transport.h"
#include "engine/scene/Observers.h"

namespace omb::map {

struct TileSettings {
    QString urlTemplate;  // empty: no tile server, every tile is drawn
    QString cacheFolder;  // empty: no disk cache
    double timeLimitSeconds = 8.0;
    int maxInFlight = 4;         // requests at the same time
    int maxWorkPerPump = 3;      // disk reads or drawn tiles per pump, so a frame stays short
    int memoryTiles = 192;       // decoded tiles kept in memory
    double retrySeconds = 30.0;  // a tile the server did not give is asked for again after this
    qsizetype maxTileBytes = 1 << 20;
    // The disk cache is kept under this size (least recently used tiles go first) and forgets
    // tiles not used for this long; checked when the source is made and whenever a write takes it
    // over its size. Ages need `wallMillis` (the device clock); without it only the size is kept.
    qint64 maxCacheBytes = 64ll << 20;
    qint64 maxCacheAgeSeconds = 30ll * 24 * 3600;
    std::function<qint64()> wallMillis{};
};

// A URL template is usable when it is http(s) and names {z}, {x} and {y}.
bool IsUsableTileTemplate(const QString& urlTemplate);
QString TileUrl(const QString& urlTemplate, TileId tile);

// The street-plan background of one tile: parchment blocks, streets, avenues and parks laid out on
// a fixed grid of the world, so neighbouring tiles and zooms join up.
QImage DrawBackgroundTile(TileId tile);

class TileSource {
public:
    enum class Origin { Server, Drawn };
    struct Tile {
        std::shared_ptr<const QImage> image;
        Origin origin = Origin::Drawn;
    };

    TileSource(net::Transport& transport, Log& log, TileSettings settings);
    TileSource(const TileSource&) = delete;
    TileSource& operator=(const TileSource&) = delete;

    // The tile when it is at hand; otherwise it is asked for (once) and nothing is returned now.
    std::optional<Tile> Get(TileId tile, double now);
    // Does the queued disk reads and drawing, a few per call. Call once per frame.
    void Pump(double now);
    // Fired with each tile that has just become available (from the server, the disk or drawn).
    [[nodiscard]] Observers::Token OnTileFinished(std::function<void()> fn) {
        return finished_.Subscribe(std::move(fn));
    }
    TileId LastFinished() const { return lastFinished_; }

    const TileSettings& settings() const { return settings_; }
    std::size_t InFlight() const { return inFlight_.size(); }
    QString CachePath(TileId tile) const;
    // Applies the cache's age and size bounds now; the tiles removed.
    int TrimCache();
    qint64 cacheBytes() const { return cacheBytes_; }

private:
    enum class Work { ReadDisk, Draw };
    void Finish(TileId tile, Tile result);
    void Fetch(TileId tile, double now);
    void Keep(TileId tile, Tile result);
    // Marks a cached tile used now (its file time), when the device clock is known.
    void Touch(const QString& path) const;

    net::Transport& transport_;
    Log& log_;
    TileSettings settings_;
    bool serverUsable_ = false;

    std::map<TileId, Tile> memory_;
    std::list<TileId> recent_;  // front: most recently used
    std::map<TileId, std::list<TileId>::iterator> recentAt_;
    std::map<TileId, std::unique_ptr<net::Exchange>> inFlight_;
    std::deque<std::pair<TileId, Work>> work_;
    std::set<TileId> queued_;
    std::map<TileId, double> retryAt_;  // the server failed it: drawn until then
    std::deque<TileId> waitingForServer_;
    std::vector<std::unique_ptr<net::Exchange>> answered_;  // freed on the next pump, not inside their own callback
    Observers finished_;
    TileId lastFinished_;
    qint64 cacheBytes_ = 0;
};

}  // namespace omb::map
