/*
 * Checks where map tiles come from: a drawn plan stands in first, a tile served over the network
 * replaces it, and a copy on disk answers after a restart. Get asks for a tile and returns what is
 * ready, while the work is done in Pump, so the two are called in turn. A fake transport with
 * scripted answers and a clock moved by hand take the tests through delays and retries without
 * real waiting. The cache limits are checked on real files in a temporary folder.
 */
#include "app/map/TileSource.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/net/FakeTransport.h"

namespace omb::map {
namespace {

// Encodes a plain picture as PNG in memory. The default size is one that TileSource accepts;
// another, such as 64, gives a readable picture that it must still turn down.
QByteArray Png(QColor colour, int size = kTileSize) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Fixture {
    ManualClock clock;
    MemoryLog log;
    net::FakeTransport transport{clock};
    int finished = 0;

    // Runs frames until Get returns the tile from the wanted origin; a tile from another origin
    // does not end the wait. The transport is pumped before the tiles, so an answer that is due
    // can be used in the same frame. A frame advances 0.05 s, so the default 20 cover 1 s, after
    // which the result is empty.
    std::optional<TileSource::Tile> Wait(TileSource& tiles, TileId tile, TileSource::Origin want, int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            auto got = tiles.Get(tile, clock.MonotonicSeconds());
            if (got && got->origin == want) return got;
            transport.Pump();
            tiles.Pump(clock.MonotonicSeconds());
            clock.Advance(0.05);
        }
        return std::nullopt;
    }
};

constexpr TileId kTile{16, 32235, 24017};
const QString kTemplate = QStringLiteral("https://tiles.test/{z}/{x}/{y}.png");

TEST(TileSource, TemplatesAndAddresses) {
    EXPECT_EQ(TileUrl(kTemplate, kTile), QStringLiteral("https://tiles.test/16/32235/24017.png"));
    for (const char* ok : {"https://tiles.test/{z}/{x}/{y}.png", "http://a.test/t?z={z}&x={x}&y={y}"})
        EXPECT_TRUE(IsUsableTileTemplate(QString::fromLatin1(ok))) << ok;
    // In turn: an empty template, one without {y}, a scheme other than http or https, and no
    // scheme at all.
    for (const char* bad : {"", "https://tiles.test/{z}/{x}.png", "file:///tmp/{z}/{x}/{y}.png", "tiles/{z}/{x}/{y}"})
        EXPECT_FALSE(IsUsableTileTemplate(QString::fromLatin1(bad))) << bad;
}

TEST(TileSource, ServedTileIsKeptOnDiskAndReadBackWithoutTheNetwork) {
    QTemporaryDir dir;
    Fixture f;
    // The 0.2 s delay is about four frames of Wait, which leaves time for the drawn plan to be
    // ready first.
    f.transport.QueueGet("https://tiles.test/16/32235/24017.png", net::FakeTransport::Answer(Png(Qt::red), 0.2));
    {
        TileSource tiles(f.transport, f.log, {.urlTemplate = kTemplate, .cacheFolder = dir.path()});
        auto token = tiles.OnTileFinished([&] { ++f.finished; });
        // First the drawn plan stands in, then the server's tile replaces it.
        ASSERT_TRUE(f.Wait(tiles, kTile, TileSource::Origin::Drawn));
        const auto served = f.Wait(tiles, kTile, TileSource::Origin::Server);
        ASSERT_TRUE(served);
        EXPECT_EQ(served->image->pixelColor(5, 5).rgb(), QColor(Qt::red).rgb());
        EXPECT_EQ(f.finished, 2);
        EXPECT_TRUE(QFileInfo::exists(tiles.CachePath(kTile)));
    }
    // A new start with the server gone: the disk copy, and no request for it.
    f.transport.ClearRecords();
    // No answer is queued for this second source and the records were cleared, so the empty list
    // below shows that the disk alone was used. A tile read from disk still reports Server as its
    // origin.
    TileSource again(f.transport, f.log, {.urlTemplate = kTemplate, .cacheFolder = dir.path()});
    const auto cached = f.Wait(again, kTile, TileSource::Origin::Server);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->image->pixelColor(100, 100).rgb(), QColor(Qt::red).rgb());
    EXPECT_TRUE(f.transport.Fetched().empty());
}

TEST(TileSource, WhatIsNotATileIsNeverCachedAndTheServerIsAskedAgainLater) {
    QTemporaryDir dir;
    Fixture f;
    const std::string url = "https://tiles.test/16/32235/24017.png";
    f.transport.QueueGet(url, net::FakeTransport::Answer("<html>quota exceeded</html>"));
    f.transport.QueueGet(url, net::FakeTransport::Answer(Png(Qt::blue, 64)));  // wrong size
    f.transport.QueueGet(url, net::FakeTransport::Answer(Png(Qt::blue)));
    TileSource tiles(f.transport, f.log,
                     {.urlTemplate = kTemplate,
                      .cacheFolder = dir.path(),
                      .timeLimitSeconds = 8,
                      .maxInFlight = 4,
                      .maxWorkPerPump = 3,
                      .memoryTiles = 64,
                      .retrySeconds = 30});
    ASSERT_TRUE(f.Wait(tiles, kTile, TileSource::Origin::Drawn));
    // The first answer is a web page. It is dropped and the 30 s pause begins, so asking on for
    // these 5 frames, 0.25 s, sends no second request.
    f.Wait(tiles, kTile, TileSource::Origin::Server, 5);
    EXPECT_EQ(f.transport.Fetched().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(tiles.CachePath(kTile)));
    f.clock.Advance(31);
    // 31 s is just past the pause. The second answer is a real PNG but only 64 pixels wide, so it
    // is refused as well.
    EXPECT_FALSE(f.Wait(tiles, kTile, TileSource::Origin::Server, 5));
    EXPECT_EQ(f.transport.Fetched().size(), 2u);
    f.clock.Advance(31);
    EXPECT_TRUE(f.Wait(tiles, kTile, TileSource::Origin::Server));
    EXPECT_EQ(f.transport.Fetched().size(), 3u);
}

TEST(TileSource, NoServerGivesTheDrawnPlanAFewTilesPerPump) {
    Fixture f;
    TileSettings settings;
    // An ftp address is not a usable template, so the source works as if it had no server.
    settings.urlTemplate = QStringLiteral("ftp://x/{z}/{x}/{y}");
    settings.maxWorkPerPump = 2;
    TileSource tiles(f.transport, f.log, settings);
    auto token = tiles.OnTileFinished([&] { ++f.finished; });
    // Get returns nothing yet but notes the tile as wanted. At two tiles a pump, the five are
    // finished as 2, 4 and then 5.
    for (int x = 0; x < 5; ++x) EXPECT_FALSE(tiles.Get({16, 32230 + x, 24017}, 0));
    tiles.Pump(0);
    EXPECT_EQ(f.finished, 2);
    tiles.Pump(0);
    tiles.Pump(0);
    EXPECT_EQ(f.finished, 5);
    EXPECT_TRUE(f.transport.Requests().empty());
    // At zoom 16 the rows run from 0 to 65535, so row 65536 is the first one outside.
    EXPECT_FALSE(tiles.Get({16, 0, 1 << 16}, 0));  // south of the world: nothing to ask for
}

TEST(TileSource, TheDiskCacheForgetsOldTilesAndKeepsUnderItsSize) {
    constexpr qint64 kNow = 1'800'000'000'000;
    constexpr qint64 kDay = 24 * 3600 * 1000ll;
    // With 2500 bytes allowed, two tiles of 1000 fit. In the second row age removes tile 1, and
    // the remaining 3000 are still too many, so tile 2 goes as well. Without a clock age is not
    // judged: tile 1 stays if everything fits and is the first to go if not.
    struct Case {
        const char* name;
        qint64 maxBytes;
        bool withClock;
        std::set<int> left;  // tiles (by x) still on disk
    } cases[] = {
        {"ages only", 1 << 30, true, {2, 3, 4}},          // tile 1 was last used 40 days ago
        {"ages and size", 2 * 1000 + 500, true, {3, 4}},  // then the least recently used goes
        {"size only, without a clock", 2 * 1000 + 500, false, {3, 4}},
        {"everything fits", 1 << 30, false, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Tile x = 1..4, each 1000 bytes, last used 40, 3, 2 and 1 days ago.
        const qint64 used[] = {40, 3, 2, 1};
        for (int x = 1; x <= 4; ++x) {
            const QString path = dir.filePath(QStringLiteral("16/%1/7.png").arg(x));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1000, 'x'));
            file.flush();  // written now, so the time set below stays
            // The modification time stands for the last use, so setting it back makes the tile
            // old.
            file.setFileTime(QDateTime::fromMSecsSinceEpoch(kNow - used[x - 1] * kDay),
                             QFileDevice::FileModificationTime);
        }
        Fixture f;
        TileSettings settings{.urlTemplate = kTemplate, .cacheFolder = dir.path()};
        settings.maxCacheBytes = c.maxBytes;
        if (c.withClock) settings.wallMillis = [] { return kNow; };
        TileSource tiles(f.transport, f.log, settings);  // made: the bounds are applied
        std::set<int> left;
        for (int x = 1; x <= 4; ++x)
            if (QFileInfo::exists(dir.filePath(QStringLiteral("16/%1/7.png").arg(x)))) left.insert(x);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(tiles.cacheBytes(), static_cast<qint64>(c.left.size()) * 1000);
    }
}

TEST(TileSource, AServedTileOverTheSizeMakesRoomByTheLeastRecentlyUsed) {
    QTemporaryDir dir;
    Fixture f;
    const QByteArray png = Png(Qt::red);
    TileSettings settings{.urlTemplate = kTemplate, .cacheFolder = dir.path()};
    // Room for exactly two of these equal files, so the third pushes one out.
    settings.maxCacheBytes = png.size() * 2;
    qint64 now = 1'800'000'000'000;
    settings.wallMillis = [&now] { return now; };
    TileSource tiles(f.transport, f.log, settings);
    for (int x = 1; x <= 3; ++x) {
        const TileId tile{16, x, 7};
        f.transport.QueueGet(TileUrl(kTemplate, tile).toStdString(), net::FakeTransport::Answer(png));
        ASSERT_TRUE(f.Wait(tiles, tile, TileSource::Origin::Server));
        // A minute between tiles gives each a different last use, with the first as the oldest.
        now += 60'000;
    }
    EXPECT_FALSE(QFileInfo::exists(tiles.CachePath({16, 1, 7})));
    EXPECT_TRUE(QFileInfo::exists(tiles.CachePath({16, 2, 7})));
    EXPECT_TRUE(QFileInfo::exists(tiles.CachePath({16, 3, 7})));
    EXPECT_LE(tiles.cacheBytes(), settings.maxCacheBytes);
}

TEST(DrawnPlan, LooksLikeStreetsAndJoinsItsNeighbours) {
    const QImage a = DrawBackgroundTile(kTile);
    // The plan is laid out on the world, not per tile: the top-left child tile one zoom closer shows
    // the same streets and blocks as the top-left quarter of this one.
    const QImage child = DrawBackgroundTile({kTile.z + 1, kTile.x * 2, kTile.y * 2});
    std::set<QRgb> colours;
    for (int y = 0; y < kTileSize; y += 4)
        for (int x = 0; x < kTileSize; x += 4) colours.insert(a.pixel(x, y));
    EXPECT_GE(colours.size(), 4u);  // blocks, streets, casings, parks or yards: not a flat fill
    int same = 0, samples = 0;
    for (int y = 2; y < kTileSize; y += 6)
        for (int x = 2; x < kTileSize; x += 6) {
            // The child shows that quarter at double size, so its pixel (200, 98) lies over (100,
            // 49) here.
            const QColor c = child.pixelColor(x, y), p = a.pixelColor(x / 2, y / 2);
            same += std::abs(c.red() - p.red()) + std::abs(c.green() - p.green()) + std::abs(c.blue() - p.blue()) < 30;
            ++samples;
        }
    // Three quarters and not all, because the edges of streets and blocks need not fall on the
    // same pixels at both zooms.
    EXPECT_GT(same, samples * 3 / 4);
    const QImage elsewhere = DrawBackgroundTile({kTile.z, kTile.x + 7, kTile.y + 3});
    EXPECT_NE(elsewhere, a);
    EXPECT_EQ(DrawBackgroundTile(kTile), a);  // the same plan on every device
}

}  // namespace
}  // namespace omb::map
