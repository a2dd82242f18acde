/*
 * Paints header scenes and language flags in code and returns each one as Base64 text. Both entry
 * points at the end follow the same path: a name picks a painting function, Lienzo runs it on a
 * new image, and Codificar compresses and encodes the result. The painters share nothing but the
 * QPainter they are handed, whose pen and brush carry over from one helper to the next, so each
 * step sets what it needs. Later shapes cover earlier ones, which makes the order of the drawing
 * calls part of the picture.
 */
#include "app/menu/views/start/OfflinePictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstring>

namespace omb::offline {

namespace {

constexpr int kAncho = 640;
constexpr int kAlto = 360;

// QBuffer lets QImage::save write into memory instead of a file. The format name selects Qt's
// image writer, and a quality of -1 leaves the compression setting to Qt.
std::string Codificar(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes.toBase64().toStdString();
}

// A picture painted by `pintar` on a fresh canvas.
template <class Pintar>
QImage Lienzo(int ancho, int alto, Pintar pintar) {
    // The constructor does not clear the pixels and RGB32 has no transparency, so an area that
    // pintar leaves unpainted has undefined colours.
    QImage image(ancho, alto, QImage::Format_RGB32);
    {
        // The inner block destroys the painter, and so ends the painting, before the image is
        // returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        pintar(p);
    }
    return image;
}

// Fills from the top edge down to y = hasta over the fixed width kAncho, so it suits the header
// canvas and not the smaller flag canvas.
void Cielo(QPainter& p, const QColor& arriba, const QColor& abajo, int hasta) {
    QLinearGradient sky(0, 0, 0, hasta);
    sky.setColorAt(0, arriba);
    sky.setColorAt(1, abajo);
    p.fillRect(0, 0, kAncho, hasta, sky);
}

// The halo reaches 2.6 times the radius, 98.8 for a radius of 38. It fades to the same colour at
// zero alpha, so the hue holds to the rim, and the solid disc then goes over its centre.
void Sol(QPainter& p, QPointF centro, double radio, const QColor& color) {
    QRadialGradient glow(centro, radio * 2.6);
    QColor halo = color;
    halo.setAlphaF(0.45);
    glow.setColorAt(0, halo);
    halo.setAlphaF(0);
    glow.setColorAt(1, halo);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centro, radio * 2.6, radio * 2.6);
    p.setBrush(color);
    p.drawEllipse(centro, radio, radio);
}

// A town house seen from the front: facade, roof edge, rows of windows with shutters and
// balconies.
void Casa(QPainter& p, QRectF r, const QColor& fachada, const QColor& contraventana, int pisos) {
    p.setPen(Qt::NoPen);
    p.setBrush(fachada);
    p.drawRect(r);
    p.setBrush(fachada.darker(135));
    p.drawRect(QRectF(r.left() - 4, r.top() - 8, r.width() + 8, 10));  // eaves
    // The 40 pixels held back leave 14 above the first row and room for the door below the last.
    // With a height of 250 and 4 floors, planta is 52.5 and the last windows end about 202 below
    // the top, clear of the door, which starts at 216.
    const double planta = (r.height() - 40) / pisos;
    const int columnas = r.width() > 90 ? 3 : 2;
    const double hueco = r.width() / columnas;
    for (int piso = 0; piso < pisos; ++piso) {
        const double y = r.top() + 14 + piso * planta;
        for (int c = 0; c < columnas; ++c) {
            // Margins of 0.28 on both sides of a 0.44 window centre it in its column. The shutters
            // and the rail stick out by at most 0.35 of the window width, so they stay inside the
            // column.
            const double x = r.left() + c * hueco + hueco * 0.28;
            const double w = hueco * 0.44;
            const double h = planta * 0.58;
            p.setBrush(contraventana);
            p.drawRect(QRectF(x - w * 0.32, y, w * 0.3, h));
            p.drawRect(QRectF(x + w * 1.02, y, w * 0.3, h));
            p.setBrush(QColor(48, 40, 44));
            p.drawRect(QRectF(x, y, w, h));
            // Partly transparent, so the dark pane drawn just before tones down the lit upper
            // part.
            p.setBrush(QColor(255, 214, 140, 150));
            p.drawRect(QRectF(x + 2, y + 2, w - 4, h * 0.4));
            p.setBrush(QColor(40, 36, 40));
            p.drawRect(QRectF(x - w * 0.35, y + h - 2, w * 1.7, 4));  // balcony rail
            for (int b = 0; b < 5; ++b) p.drawRect(QRectF(x - w * 0.33 + b * w * 0.4, y + h * 0.72, 1.6, h * 0.28));
        }
    }
    p.setBrush(QColor(70, 50, 40));
    p.drawRoundedRect(QRectF(r.center().x() - 12, r.bottom() - 34, 24, 34), 10, 10);  // door
}

// The cord is a quadratic curve, which passes only halfway towards its control point. From (0, 70)
// to (640, 56) with caida 40 the control point is at y = 110, but the middle of the cord is at
// 86.5.
void Banderines(QPainter& p, QPointF a, QPointF b, double caida) {
    const QColor colores[] = {QColor(226, 60, 48), QColor(255, 255, 255), QColor(34, 140, 76), QColor(255, 196, 40)};
    QPainterPath cuerda(a);
    const QPointF medio((a.x() + b.x()) / 2, std::max(a.y(), b.y()) + caida);
    cuerda.quadTo(medio, b);
    p.setPen(QPen(QColor(60, 50, 50), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cuerda);
    p.setPen(Qt::NoPen);
    const int n = 14;
    // Starting at 1 and stopping before n leaves both ends of the cord bare and gives 13 pennants.
    // The modulus 4 must match the number of entries in colores.
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const QPointF at = cuerda.pointAtPercent(t);
        QPolygonF tri;
        tri << at + QPointF(-7, 0) << at + QPointF(7, 0) << at + QPointF(0, 16);
        p.setBrush(colores[i % 4]);
        p.drawPolygon(tri);
    }
}

// Painted from back to front: sky, sun, hill, church, houses, paving, bunting. The houses end at y
// = 310 or 312 and the paving starts at 300, so it covers their feet and the bottom of their
// doors.
void Casco(QPainter& p) {
    Cielo(p, QColor(255, 150, 84), QColor(255, 226, 176), 260);
    Sol(p, {430, 120}, 38, QColor(255, 244, 214));

    // Monte Urgull behind the church.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 128, 92));
    QPainterPath monte(QPointF(160, 260));
    monte.cubicTo(220, 120, 420, 110, 500, 260);
    p.drawPath(monte);

    // The church at the end of the street: a baroque front between two towers.
    const QColor piedra(222, 186, 140);
    p.setBrush(piedra);
    p.drawRect(QRectF(262, 130, 116, 150));
    QPolygonF fronton;
    fronton << QPointF(256, 134) << QPointF(320, 84) << QPointF(384, 134);
    p.drawPolygon(fronton);
    p.drawRect(QRectF(232, 110, 34, 170));
    p.drawRect(QRectF(374, 110, 34, 170));
    QPolygonF aguja;
    aguja << QPointF(228, 112) << QPointF(249, 70) << QPointF(270, 112);
    p.setBrush(piedra.darker(115));
    p.drawPolygon(aguja);
    // Moves the same polygon in place; 142 is the distance between the left edges of the two
    // towers, 232 and 374.
    aguja.translate(142, 0);
    p.drawPolygon(aguja);
    p.setBrush(piedra.darker(150));
    QPainterPath portada;
    // The corner radius is half the width of 40, so the top closes as a full round arch.
    portada.addRoundedRect(QRectF(300, 190, 40, 90), 20, 20);
    p.drawPath(portada);
    p.drawEllipse(QPointF(320, 150), 14, 14);  // rose window
    p.setBrush(QColor(255, 228, 170));
    p.drawEllipse(QPointF(320, 150), 8, 8);

    // The narrow street: houses on both sides.
    Casa(p, {-10, 60, 130, 250}, QColor(246, 240, 228), QColor(34, 120, 76), 4);
    Casa(p, {120, 120, 104, 190}, QColor(255, 214, 170), QColor(170, 52, 44), 3);
    Casa(p, {418, 112, 108, 200}, QColor(248, 236, 214), QColor(170, 52, 44), 3);
    Casa(p, {526, 50, 124, 262}, QColor(210, 232, 224), QColor(34, 120, 76), 4);

    // Cobbles.
    QLinearGradient suelo(0, 300, 0, kAlto);
    suelo.setColorAt(0, QColor(150, 126, 108));
    suelo.setColorAt(1, QColor(102, 84, 74));
    p.setBrush(suelo);
    p.drawRect(QRectF(0, 300, kAncho, 60));
    p.setPen(QPen(QColor(80, 64, 58, 160), 2));
    for (int i = 0; i < 9; ++i) {
        // The quadratic term widens the gaps towards the viewer: 306, 309.8, 315.2 and so on. The
        // last two rows, at 366.2 and 381.2, fall below the canvas and are clipped.
        const double y = 306 + i * i * 0.8 + i * 3;
        p.drawLine(QPointF(0, y), QPointF(kAncho, y));
    }
    // The joints are 14 apart at the top of the paving and 70 apart at the bottom, so they fan out
    // as if from a vanishing point at y = 285.
    for (int i = -6; i <= 6; ++i) p.drawLine(QPointF(320 + i * 14, 300), QPointF(320 + i * 70, kAlto));

    Banderines(p, {0, 70}, {640, 56}, 40);
    Banderines(p, {0, 150}, {640, 140}, 30);
}

// Neighbouring layers overlap so that no seam shows: the sky and the hills reach y = 200 while the
// sea starts at 196. The island comes after the sea because its base, at 202, has to lie over the
// water.
void Bahia(QPainter& p) {
    Cielo(p, QColor(88, 176, 236), QColor(214, 240, 255), 200);
    Sol(p, {520, 70}, 30, QColor(255, 246, 210));
    p.setPen(Qt::NoPen);

    // The two hills that close the bay.
    p.setBrush(QColor(60, 118, 82));
    QPainterPath izquierda(QPointF(0, 200));
    // The path is left open, since filling closes it with a straight line along the base.
    izquierda.lineTo(0, 96);
    izquierda.cubicTo(80, 80, 160, 130, 220, 200);
    p.drawPath(izquierda);
    QPainterPath derecha(QPointF(640, 200));
    derecha.lineTo(640, 110);
    derecha.cubicTo(560, 100, 470, 150, 430, 200);
    p.drawPath(derecha);

    // Sea.
    QLinearGradient mar(0, 196, 0, 300);
    mar.setColorAt(0, QColor(36, 128, 190));
    mar.setColorAt(1, QColor(20, 86, 140));
    p.setBrush(mar);
    p.drawRect(QRectF(0, 196, kAncho, 110));

    // The island with its lighthouse.
    p.setBrush(QColor(74, 140, 86));
    QPainterPath isla(QPointF(250, 202));
    isla.cubicTo(280, 150, 360, 150, 400, 202);
    p.drawPath(isla);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(330, 150, 10, 22));
    p.setBrush(QColor(226, 70, 52));
    p.drawRect(QRectF(328, 146, 14, 6));

    // Waves and gulls.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 9; ++i) {
            // Odd rows shift by 36, half the spacing of 72, so the crests alternate between rows.
            const double x = 20 + i * 72 + (row % 2) * 36;
            const double y = 222 + row * 20;
            QPainterPath ola(QPointF(x, y));
            ola.quadTo(x + 10, y - 6, x + 20, y);
            p.drawPath(ola);
        }
    p.setPen(QPen(QColor(40, 52, 70), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF g : {QPointF(180, 60), QPointF(214, 84), QPointF(396, 46)}) {
        QPainterPath gaviota(g);
        gaviota.quadTo(g + QPointF(7, -7), g + QPointF(13, 0));
        gaviota.quadTo(g + QPointF(19, -7), g + QPointF(26, 0));
        p.drawPath(gaviota);
    }

    // Beach.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(244, 214, 160));
    QPainterPath playa(QPointF(0, 360));
    playa.lineTo(0, 300);
    // The edge of the sand rises from y = 300 at the sides to 282 in the middle. The sea was
    // painted down to 306, so the two always overlap.
    playa.cubicTo(200, 276, 440, 276, 640, 300);
    playa.lineTo(640, 360);
    p.drawPath(playa);

    // The white railing along the promenade.
    const QColor blanco(252, 252, 250);
    p.setBrush(blanco);
    p.drawRect(QRectF(0, 304, kAncho, 6));
    p.drawRect(QRectF(0, 346, kAncho, 5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blanco, 3));
    // Rings are 30 apart and each post stands 15 further on, midway to the next ring. The posts
    // run from 310 to 346, exactly the space between the two rails.
    for (int i = 0; i < 22; ++i) {
        const double x = 14 + i * 30;
        p.drawEllipse(QPointF(x, 328), 11, 13);
        p.drawLine(QPointF(x + 15, 310), QPointF(x + 15, 346));
    }
}

void Plaza(QPainter& p) {
    p.fillRect(0, 0, kAncho, kAlto, QColor(241, 230, 207));
    p.setPen(Qt::NoPen);

    // Blocks, a park and the river between the streets.
    p.setBrush(QColor(152, 206, 140));
    p.drawRoundedRect(QRectF(380, 30, 190, 110), 18, 18);
    p.setBrush(QColor(120, 186, 232));
    QPainterPath rio(QPointF(-10, 290));
    rio.cubicTo(160, 250, 300, 330, 650, 270);
    rio.lineTo(650, 310);
    // The lower bank runs back with every y 40 greater than on the upper one, so the river keeps
    // the same vertical width. Both ends lie outside the canvas.
    rio.cubicTo(300, 370, 160, 290, -10, 330);
    p.drawPath(rio);
    // The streets go over the park and the river, and their ends lie beyond the canvas so that the
    // flat caps stay out of sight.
    p.setPen(QPen(QColor(255, 255, 255), 18, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 6; ++i) p.drawLine(QPointF(-20 + i * 130, -10), QPointF(40 + i * 120, 380));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(-10, 20 + i * 90), QPointF(650, -20 + i * 96));
    p.setPen(QPen(QColor(226, 214, 188), 2));
    p.setBrush(QColor(232, 220, 196));
    // The index is split into 4 columns and 3 rows: i = 7 gives column 3, row 1, a block at (490,
    // 132).
    for (int i = 0; i < 12; ++i) p.drawRoundedRect(QRectF(40 + (i % 4) * 150, 40 + (i / 4) * 92, 26, 18), 4, 4);

    // The route, its stops and the goal.
    QPainterPath ruta(QPointF(90, 300));
    ruta.cubicTo(160, 200, 250, 240, 300, 170);
    // The first control point continues the direction in which the previous curve arrives, (50,
    // -70), so the route has no kink at (300, 170).
    ruta.cubicTo(350, 100, 460, 160, 530, 96);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 122, 26), 7, Qt::DashLine, Qt::RoundCap));
    p.drawPath(ruta);
    QFont font;
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    int numero = 1;
    // Fractions of the route that get a numbered circle, 1 and 2. The end of the route gets the
    // pin below instead.
    for (const double t : {0.0, 0.45}) {
        const QPointF at = ruta.pointAtPercent(t);
        p.setPen(QPen(QColor(27, 36, 64), 4));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(at, 20, 20);
        p.drawText(QRectF(at.x() - 20, at.y() - 20, 40, 40), Qt::AlignCenter, QString::number(numero++));
    }
    const QPointF meta = ruta.pointAtPercent(1.0);
    // The outline starts and ends at the goal, so the tip touches the route and the head rises 78
    // above it.
    QPainterPath pin(meta);
    pin.cubicTo(meta + QPointF(-34, -40), meta + QPointF(-24, -78), meta + QPointF(0, -78));
    pin.cubicTo(meta + QPointF(24, -78), meta + QPointF(34, -40), meta);
    p.setPen(QPen(QColor(27, 36, 64), 4));
    p.setBrush(QColor(255, 122, 26));
    p.drawPath(pin);
    p.setBrush(QColor(27, 36, 64));
    p.drawEllipse(meta + QPointF(0, -52), 9, 9);
}

constexpr int kAnchoBandera = 96;
constexpr int kAltoBandera = 64;

// Any name other than the three compared here gets the last design, so an unknown language still
// yields a flag. The name must be a valid C string, because strcmp reads it.
void Bandera(QPainter& p, const char* idioma) {
    constexpr int w = kAnchoBandera, h = kAltoBandera;
    if (std::strcmp(idioma, "Spanish") == 0) {
        p.fillRect(0, 0, w, h, QColor(170, 21, 27));
        p.fillRect(0, h / 4, w, h / 2, QColor(241, 191, 0));
    } else if (std::strcmp(idioma, "Basque") == 0) {
        p.fillRect(0, 0, w, h, QColor(213, 43, 30));
        // The green diagonals come first so that the white cross lies over them where they meet.
        p.setPen(QPen(QColor(0, 155, 72), 9));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(QColor(255, 255, 255), 9));
        p.drawLine(w / 2, 0, w / 2, h);
        p.drawLine(0, h / 2, w, h / 2);
    } else if (std::strcmp(idioma, "French") == 0) {
        p.fillRect(0, 0, w / 3, h, QColor(0, 85, 164));
        p.fillRect(w / 3, 0, w / 3, h, QColor(255, 255, 255));
        p.fillRect(2 * w / 3, 0, w - 2 * w / 3, h, QColor(239, 65, 53));
    } else {
        p.fillRect(0, 0, w, h, QColor(1, 33, 105));
        // Each red stroke follows a wider white one on the same line, which leaves a white border:
        // 13 against 5 gives 4 pixels on each side, and 20 against 11 gives 4.5. The upright cross
        // comes last to cover the diagonals.
        p.setPen(QPen(QColor(255, 255, 255), 13));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(QColor(200, 16, 46), 5));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(QColor(255, 255, 255), 20));
        p.drawLine(w / 2, 0, w / 2, h);
        p.drawLine(0, h / 2, w, h / 2);
        p.setPen(QPen(QColor(200, 16, 46), 11));
        p.drawLine(w / 2, 0, w / 2, h);
        p.drawLine(0, h / 2, w, h / 2);
    }
}

}  // namespace

// The scenes share one signature, so a plain function pointer can hold the choice. A name other
// than "casco" or "bahia" gives the street map.
std::string CabeceraBase64(const char* escena) {
    void (*pintar)(QPainter&) = std::strcmp(escena, "casco") == 0   ? Casco
                                : std::strcmp(escena, "bahia") == 0 ? Bahia
                                                                    : Plaza;
    return Codificar(Lienzo(kAncho, kAlto, pintar), "JPG", 86);
}

std::string BanderaBase64(const char* idioma) {
    // The lambda adapts Bandera to the single argument that Lienzo passes. It keeps only the
    // pointer, which is enough because Lienzo calls it before returning.
    return Codificar(Lienzo(kAnchoBandera, kAltoBandera, [idioma](QPainter& p) { Bandera(p, idioma); }), "PNG", -1);
}

}  // namespace omb::offline
