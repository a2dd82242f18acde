/*
 * Paints a map frame in layers: a plain ground, the tiles, the route and then the two markers. The
 * tiles and the route are drawn in world pixels through the painter's transform, while the markers
 * are placed by hand after it is reset, so both must use the same turn and centre. Tiles that are
 * not there leave the ground showing and are counted for the caller.
 */
#include "app/map/MapPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace omb::map {

namespace {
constexpr double kEquatorMetresPerPixelZ0 = 156543.03392804097;  // 2πR / 256

// The painter is moved and scaled to the place first, so the shape is drawn around (0, 0) in fixed
// units and the pen widths grow with k.
void PaintTarget(QPainter& p, QPointF at, double k) {
    p.save();
    p.translate(at);
    p.scale(k, k);
    at = QPointF(0, 0);
    // A pin: a soft shadow, a wax-red drop with a gold ring, its point on the place.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(at, 14, 5);
    QPainterPath pin;
    pin.moveTo(at);
    pin.cubicTo(at + QPointF(-6, -14), at + QPointF(-22, -28), at + QPointF(-22, -44));
    // From the left side over the top to the right, a half circle of radius 22 around (0, -44);
    // the sweep is negative because Qt counts angles counter-clockwise.
    pin.arcTo(QRectF(at.x() - 22, at.y() - 66, 44, 44), 180, -180);
    pin.cubicTo(at + QPointF(22, -28), at + QPointF(6, -14), at);
    p.setBrush(QColor(0xA3, 0x22, 0x1B));
    p.setPen(QPen(QColor(0x5E, 0x12, 0x0D), 2.5));
    p.drawPath(pin);
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    p.setPen(QPen(QColor(0x7A, 0x55, 0x10), 2));
    p.drawEllipse(at + QPointF(0, -44), 9, 9);
    p.restore();
}

void PaintPlayer(QPainter& p, QPointF at, const QColor& colour, double k) {
    p.save();
    p.translate(at);
    p.scale(k, k);
    at = QPointF(0, 0);
    QColor halo = colour;
    halo.setAlpha(55);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(at, 34, 34);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(at + QPointF(0, 3), 17, 17);
    p.setBrush(Qt::white);
    p.drawEllipse(at, 17, 17);
    p.setBrush(colour);
    p.drawEllipse(at, 12, 12);
    p.restore();
}

}  // namespace

double ZoomFor(double metresPerPixel, double latitude) {
    const double c = std::cos(latitude * std::numbers::pi / 180.0);
    // Each halving of the metres per pixel adds 1; at the equator 0.3 gives about 18.99. The floor
    // of 1e-6 keeps a zero from dividing.
    return std::log2(kEquatorMetresPerPixelZ0 * c / std::max(metresPerPixel, 1e-6));
}

PaintedMap PaintMap(const MapFrame& frame, TileSource& tiles, double now) {
    PaintedMap out;
    out.image = QImage(frame.pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be filled; this colour shows wherever a
    // tile is missing.
    out.image.fill(QColor(0xEE, 0xE3, 0xC8));
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing, !frame.moving);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !frame.moving);

    const double zoom = std::clamp(ZoomFor(frame.metresPerPixel, frame.centre.latitud), 0.0, double(kMaxZoom));
    const int tileZoom = std::clamp(static_cast<int>(std::round(zoom)), 0, kMaxZoom);
    // Zoom 16.4 uses the tiles of 16 enlarged 1.32 times, 16.6 those of 17 reduced to 0.76.
    const double tileScale = std::exp2(zoom - tileZoom);  // picture pixels per tile pixel
    const WorldPixel centre = ToWorld(frame.centre, zoom);
    const double cx = frame.pixels.width() / 2.0, cy = frame.pixels.height() / 2.0;

    // Everything below is in world pixels of `zoom`, turned about the picture's centre.
    p.translate(cx, cy);
    // Qt applies the last transform first: a point is taken relative to the centre, then turned,
    // then moved to the picture's middle.
    p.rotate(-frame.yaw);
    p.translate(-centre.x, -centre.y);

    // The tiles that cover the turned picture: its circumscribed circle.
    const double radius = std::hypot(cx, cy) + 2;
    const double tilePixels = kTileSize * tileScale;
    const int tx0 = static_cast<int>(std::floor((centre.x - radius) / tilePixels));
    const int tx1 = static_cast<int>(std::floor((centre.x + radius) / tilePixels));
    const int ty0 = static_cast<int>(std::floor((centre.y - radius) / tilePixels));
    const int ty1 = static_cast<int>(std::floor((centre.y + radius) / tilePixels));
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            // The world does not repeat north and south. tx is passed on as it is, and the tile is
            // drawn at that unwrapped place.
            if (ty < 0 || ty >= (1 << tileZoom)) continue;
            const auto tile = tiles.Get({tileZoom, tx, ty}, now);
            if (!tile) {
                ++out.missingTiles;
                continue;
            }
            // A hair of overlap hides seams between scaled tiles.
            p.drawImage(QRectF(tx * tilePixels, ty * tilePixels, tilePixels + 0.6, tilePixels + 0.6), *tile->image);
        }

    p.setRenderHint(QPainter::Antialiasing);  // the route and markers are always drawn smooth
    auto at = [&](const GeoPoint& g) {
        const WorldPixel w = ToWorld(g, zoom);
        return QPointF(w.x, w.y);
    };

    if (frame.route.size() >= 2) {
        QPainterPath line;
        line.moveTo(at(frame.route.front()));
        for (std::size_t i = 1; i < frame.route.size(); ++i) line.lineTo(at(frame.route[i]));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x3B, 0x24, 0x12, 150), 13 * frame.pixels.width() / 480.0, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(line);
        QPen ink(QColor(0xD9, 0x8A, 0x1E), 7 * frame.pixels.width() / 480.0,
                 frame.routeStraight ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Dash lengths count in pen widths: in a picture 720 pixels wide the pen is 10.5, so
        // dashes are about 23 pixels and gaps about 17.
        if (frame.routeStraight) ink.setDashPattern({2.2, 1.6});
        p.setPen(ink);
        p.drawPath(line);
    }

    // Markers stand upright on the picture whatever the camera's turn.
    auto upright = [&](const GeoPoint& g) {
        const QPointF w = at(g);
        const double a = -frame.yaw * std::numbers::pi / 180.0;
        const double dx = w.x() - centre.x, dy = w.y() - centre.y;
        // The same turn as the painter's above: at yaw 90, a is -90 degrees, and a place 10 pixels
        // east comes out 10 pixels above the middle.
        return QPointF(cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a));
    };
    p.resetTransform();
    // Markers keep one size on the phone's screen: the picture is drawn about twice the view's width.
    const double k = std::max(0.5, frame.pixels.width() / 480.0);
    if (frame.target) PaintTarget(p, upright(*frame.target), k);
    if (frame.player) PaintPlayer(p, upright(*frame.player), frame.playerColour, k);
    return out;
}

}  // namespace omb::map
