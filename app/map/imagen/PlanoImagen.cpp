/*
 * Shows the picture map and the picture viewer on screen, on top of the maths in `MapaImagen`.
 * `Usuario` turns location fixes into a map position and a heading; `PlanoImagen` feeds both to
 * its two cameras, hands the main camera's heading back to `Usuario` and to the labels, and
 * repaints when its view key changes. The plan of the area is painted once, in `Start`, so the
 * user must be set and configured before that. `ControlZoomImagen` applies touches to its own
 * camera state and places the picture from it, and the two `Construir` functions put the objects
 * together.
 */
#include "app/map/imagen/PlanoImagen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/map/MapsOmbravela.h"
#include "app/menu/common/Construir.h"
#include "engine/device/LocationService.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

using map::PuntoMapa;

// ---- the player ---------------------------------------------------------------------------------

void Usuario::Configurar(map::MapaOld m) {
    // Units are derived here once, so a changed `mapa` needs another call. Before the first call
    // they are zero and `Proyectar` answers (0, 0) for every place.
    mapa = m;
    unidades = map::UnidadesDe(mapa);
}

PuntoMapa Usuario::Proyectar(double latitud, double longitud) const {
    return map::Proyectar(mapa, unidades, latitud, longitud);
}

// The panel opens only if the stored preference is 1, but `dentroDeLimites` becomes false either
// way. The preference comes last in the test, so it is read only while there is a hidden panel to
// open.
void Usuario::OutOfLimits() {
    if (editor) {
        InsideOfLimits();
        return;
    }
    if (panelOutOfLimits && !panelOutOfLimits->activeSelf() &&
        claves::Leer(app().Get<Prefs>(), claves::kMostrarFueraLimites) == 1)
        panelOutOfLimits->SetActive(true);
    dentroDeLimites = false;
}

void Usuario::InsideOfLimits() {
    if (panelOutOfLimits) panelOutOfLimits->SetActive(false);
    dentroDeLimites = true;
}

// Projects with the current units, so it must come after `Configurar`. Until it is called the
// player looks towards the reference point, (0, 0).
void Usuario::AdondeMirar(double latitud, double longitud) {
    dondeMira = Proyectar(latitud, longitud);
}

// With the location service absent or not running, the player counts as inside and the panel
// closes. While it runs without a fix, the panel and the flag stay as they were.
void Usuario::Update(double) {
    if (!mapa.mapaCargado) return;
    const auto* ubicacion = app().TryGet<device::LocationService>();
    if (!ubicacion || ubicacion->Status() != device::LocationStatus::Running) {
        InsideOfLimits();
        return;
    }
    // Without a fix the player stays where they were.
    const auto fix = ubicacion->LastFix();
    if (!fix) return;
    posLat = fix->latitude;
    posLong = fix->longitude;
    // Written at each fix before the checks, so an earlier GPS error message gives way to the
    // normal one once the projection works again.
    if (textoFueraLimites) textoFueraLimites->SetText(TextManager::SetText(app(), plano::kFueraLimitesMapa));
    const PuntoMapa p = Proyectar(posLat, posLong);
    // Zero units must be tested by themselves: they project to (0, 0), which is finite and would
    // pass for a real position. On this path `posicion` keeps its last good value.
    if (unidades.lat == 0 || unidades.lon == 0 || !std::isfinite(p.x) || !std::isfinite(p.z)) {
        if (textoFueraLimites) textoFueraLimites->SetText(TextManager::SetText(app(), plano::kErrorGPS));
        OutOfLimits();
        return;
    }
    // Stored before the bounds test, so the marker goes on moving outside the area; the two turns
    // below change only inside it.
    posicion = p;
    if (map::FueraDeLimites(mapa, posLat, posLong)) {
        OutOfLimits();
        return;
    }
    InsideOfLimits();
    rotacionCamaraY = map::Rumbo(posicion, dondeMira);
    // `headingCamara` is the value the map last handed over: 0 gives 180, and 270 gives 90 after
    // wrapping.
    giroJugador = map::Normalizar360(headingCamara + 180);
}

// ---- the area's picture ---------------------------------------------------------------------------

namespace {

struct Extension {
    double xMin, xMax, zMin, zMax;
};

// Without bounds the picture is centred on the reference point: 600 units run from -300 to 300.
// With bounds the opposite corners are projected, and the reference point need not be the middle:
// Bilbao spans about -542 to 538 in x and -941 to 979 in z.
Extension ExtensionDe(const Usuario& u) {
    if (!u.mapa.conLimites) {
        const double x = u.mapa.distanceLongitud / 2, z = u.mapa.distanceLatitud / 2;
        return {-x, x, -z, z};
    }
    const auto a = u.Proyectar(u.mapa.latitudeMin, u.mapa.longitudeMin);
    const auto b = u.Proyectar(u.mapa.latitudeMax, u.mapa.longitudeMax);
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z), std::max(a.z, b.z)};
}

// The old-paper plan of the area: the river along its west side, the blocks of the old town
// east of it, plazas and the bridges.
QImage PintarArea(const Usuario& u, const Extension& e) {
    // Half a pixel per unit makes Bilbao's 1080 by 1920 units a picture of about 540 by 960. The
    // minimum of 1 keeps an empty extent from giving a null image, which can't be painted on.
    const double k = plano::kPixelesPorUnidad;
    const QSize tam(std::max(1, static_cast<int>((e.xMax - e.xMin) * k)),
                    std::max(1, static_cast<int>((e.zMax - e.zMin) * k)));
    QImage img(tam, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor("#EFE4C9"));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From degrees to picture pixels. Rows count down from `zMax`, because image y grows downwards
    // while z grows northwards.
    const auto px = [&](double lat, double lon) {
        const auto m = u.Proyectar(lat, lon);
        return QPointF((m.x - e.xMin) * k, (e.zMax - m.z) * k);
    };
    // The river, bending from the north-west corner to the south.
    QPainterPath rio;
    rio.moveTo(px(43.2652, -2.9262));
    rio.cubicTo(px(43.2625, -2.9258), px(43.2605, -2.9232), px(43.2592, -2.9249));
    rio.cubicTo(px(43.2575, -2.9268), px(43.2560, -2.9262), px(43.2537, -2.9236));
    // The same path is stroked twice, 44 wide and then 30 in a lighter colour, which leaves a
    // 7-pixel bank on each side.
    p.setPen(QPen(QColor("#9CC3D5"), 44, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rio);
    p.setPen(QPen(QColor("#B9D6E2"), 30, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rio);
    // Blocks: a grid of warm rectangles east of the river, turned a little like the old town.
    p.setPen(Qt::NoPen);
    for (int fila = 0; fila < 14; ++fila)
        for (int col = 0; col < 9; ++col) {
            const double lat = 43.2545 + fila * 0.00075, lon = -2.9232 + col * 0.00045;
            if (lon < -2.9245 + (lat - 43.2592) * 0.2) continue;
            const QPointF c = px(lat, lon);
            // Each block turns about its own centre; without the save and restore, the shifts and
            // turns would add up from block to block.
            p.save();
            p.translate(c);
            p.rotate(-12);
            p.setBrush((fila + col) % 4 == 0 ? QColor("#E2CFA7") : QColor("#E8D8B5"));
            p.drawRoundedRect(QRectF(-22, -30, 44, 60), 5, 5);
            p.restore();
        }
    // West bank blocks.
    for (int fila = 0; fila < 12; ++fila)
        for (int col = 0; col < 4; ++col) {
            const QPointF c = px(43.2542 + fila * 0.00085, -2.9274 + col * 0.0005);
            // Both points share a latitude, so comparing x compares longitudes. The fourth column,
            // at -2.9259, lies east of the limit and is dropped in each row.
            if (c.x() > px(43.2542 + fila * 0.00085, -2.9262).x()) continue;
            p.setBrush(QColor("#E6D6B0"));
            p.drawRoundedRect(QRectF(c.x() - 18, c.y() - 24, 36, 48), 5, 5);
        }
    // Plazas and the two bridges.
    p.setBrush(QColor("#CFE0B4"));
    p.drawEllipse(px(43.257332, -2.924147), 26, 22);
    p.drawEllipse(px(43.2590, -2.9210), 30, 24);
    p.setPen(QPen(QColor("#A48E6A"), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(px(43.2600, -2.9262), px(43.2597, -2.9243));
    p.drawLine(px(43.2566, -2.9275), px(43.2562, -2.9255));
    // A thin frame.
    p.setPen(QPen(QColor("#A48E6A"), 3));
    // Without this the frame's rectangle would be filled with the plaza green and cover the plan.
    // Its inset of 1.5 is half the pen's width, which keeps the whole stroke inside the image.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, tam.width() - 3, tam.height() - 3));
    return img;
}

// Leaves its pen and brush set on the painter, so the caller wraps it in save and restore.
void Marca(QPainter& p, QPointF c, const QColor& color, double r) {
    p.setPen(QPen(Qt::white, r * 0.35));
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

}  // namespace

// ---- the map and its cameras ----------------------------------------------------------------------

void PlanoImagen::Start() {
    // Without a user there is no plan, and `Pintar` then draws nothing. Both cameras get the
    // plan's extent as their bounds.
    auto* u = user.get();
    if (!u) return;
    const auto e = ExtensionDe(*u);
    dibujo_ = PintarArea(*u, e);
    camScript.bounds = {e.xMin, e.xMax, e.zMin, e.zMax};
    camMiniMapa.bounds = camScript.bounds;
    camara.viewSize = camScript.minZoom;
    // Equal to the size this camera centres to, so it starts at its final zoom and only has to
    // move and turn.
    camaraMiniMapa.viewSize = 140;
}

void PlanoImagen::Update(double) {
    auto* u = user.get();
    if (!u) return;
    // Turns a `CentraInicio` request into a single centring, raised before the step so that it
    // begins in this frame.
    if (centrarLuego_) {
        centrarLuego_ = false;
        camScript.Centra();
    }
    std::vector<map::Touch> toques;
    // Without a surface the list stays empty, yet the camera still steps, so centring and clamping
    // go on.
    if (auto* s = superficie.get()) toques = map::ToquesDe(*s);
    escalaMarcador = camScript.Step(toques, camara, u->posicion, u->rotacionCamaraY);
    camMiniMapa.Step({}, camaraMiniMapa, u->posicion, u->rotacionCamaraY);
    // The cameras step first, so the labels and the painting below use this frame's heading.
    // `etiquetas` holds plain pointers: the labels must live as long as the map is updated.
    u->headingCamara = camara.heading;
    for (auto* etiqueta : etiquetas) etiqueta->Seguir(camara.heading);
    Pintar();
}

void PlanoImagen::Pintar() {
    auto* u = user.get();
    if (!u || dibujo_.isNull()) return;
    // `std::to_string` writes six decimals, so movement too small to show in them, as at the end
    // of an easing, causes no repaint.
    const std::string clave = std::to_string(camara.x) + ',' + std::to_string(camara.z) + ',' +
                              std::to_string(camara.heading) + ',' + std::to_string(camara.viewSize) + ',' +
                              std::to_string(u->posicion.x) + ',' + std::to_string(u->posicion.z) + ',' +
                              std::to_string(camaraMiniMapa.x) + ',' + std::to_string(camaraMiniMapa.z);
    if (clave == ultimo_) return;
    ultimo_ = clave;
    const auto e = ExtensionDe(*u);
    const double k = plano::kPixelesPorUnidad;
    const auto pintar = [&](QSize tam, const map::CamaraPlano& cam, bool conEtiquetas) {
        QImage img(tam, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor("#D9CBA8"));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // `viewSize` is half the height: a 1280-pixel view at size 600 has about 1.07 pixels per
        // unit and shows 675 by 1200 units when 720 wide.
        const double s = tam.height() / (2 * cam.viewSize);  // pixels per map unit
        // Points pass through these calls from last to first: shifted so the camera is at the
        // origin, scaled, turned against the heading, then moved to the middle of the image.
        // Changing the order would turn or scale about the wrong point.
        p.translate(tam.width() / 2.0, tam.height() / 2.0);
        p.rotate(-cam.heading);
        p.scale(s, s);
        p.translate(-cam.x, cam.z);
        // World drawn with y = -z so that north is up.
        p.drawImage(QRectF(e.xMin, -e.zMax, (e.xMax - e.xMin), (e.zMax - e.zMin)), dibujo_);
        // Text needs the GUI application's fonts: headless runs (tests, bots) draw no labels.
        if (conEtiquetas && qGuiApp) {
            QFont f(QStringLiteral("Manrope"));
            f.setPixelSize(22);
            f.setBold(true);
            p.setFont(f);
            for (const auto* et : etiquetas) {
                p.save();
                p.translate(et->donde.x, -et->donde.z);
                // Undoes the map's scale, so the text stays 22 pixels high at any zoom.
                p.scale(1 / s, 1 / s);
                // Adds to the map's own turn, so on screen a label stands at `rotacion` minus the
                // heading. One starting at 78 shows at 78 for heading 0, and at 258 - 180 = 78
                // again for heading 180.
                p.rotate(et->rotacion);
                p.setPen(QColor("#5B4A2E"));
                p.drawText(QRectF(-200, -16, 400, 32), Qt::AlignCenter, et->texto);
                p.restore();
            }
        }
        // Within this scale one unit is one pixel, which keeps the flag and the player's dot the
        // same size at any zoom.
        const double r = 1 / s;
        if (marcador) {
            p.save();
            p.translate(marcador->x, -marcador->z);
            p.scale(r, r);
            p.setPen(QPen(QColor("#14161F"), 3));
            // The foot of the pole is the meeting point itself. The pole runs along the map's
            // north, so the flag turns with the map.
            p.drawLine(QPointF(0, 0), QPointF(0, -44));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FF7A1A"));
            p.drawPolygon(QPolygonF({QPointF(0, -44), QPointF(30, -34), QPointF(0, -24)}));
            p.setBrush(QColor(20, 22, 31, 90));
            p.drawEllipse(QPointF(0, 0), 9, 4);
            p.restore();
        }
        p.save();
        p.translate(u->posicion.x, -u->posicion.z);
        p.scale(r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(47, 107, 255, 50));
        p.drawEllipse(QPointF(0, 0), 34, 34);
        Marca(p, QPointF(0, 0), QColor("#2F6BFF"), 13);
        p.restore();
        return img;
    };
    (void)k;
    if (auto* v = vista.get()) v->SetSprite(ui::MakeSprite(pintar(tamanoVista, camara, true)));
    if (auto* m = miniMapa.get()) m->SetSprite(ui::MakeSprite(pintar(QSize(240, 240), camaraMiniMapa, false)));
}

// ---- zoom viewer -------------------------------------------------------------------------------

void ControlZoomImagen::zoom(double incremento) {
    // Shared by the wheel and the close button. Unlike `Update`, it places the picture even after
    // closing, back at its starting position.
    zoom2D.zoom(camera, incremento);
    if (!camera.abierto) gameObject().SetActive(false);
    Colocar();
}

void ControlZoomImagen::Abrir() {
    // The whole state is reset before the object is shown, so no held pointer or closed flag is
    // left from the last time. With the default limits the view size becomes 7, which is scale 1;
    // bringing the fingers 100 pixels closer takes it to 8 and closes the viewer.
    camera = {};
    camera.x = zoom2D.inicialX;
    camera.y = zoom2D.inicialY;
    camera.viewSize = zoom2D.zoomOutMax - 1;  // opens a little enlarged
    gameObject().SetActive(true);
    Colocar();
}

void ControlZoomImagen::Update(double) {
    auto* s = superficie.get();
    if (!s) return;
    zoom2D.Step(map::ToquesDe(*s), camera);
    if (!camera.abierto) {
        gameObject().SetActive(false);
        return;
    }
    Colocar();
}

// The picture is drawn at the scale the camera's view size gives, shifted by its position.
void ControlZoomImagen::Colocar() {
    auto* l = imagen.get();
    if (!l) return;
    const double escala = zoom2D.Escala(camera);
    l->SetScale(escala);
    // Equal offsets on both corners move the picture without resizing it. The position is in
    // picture units, hence the factor: 5 at scale 2 is 10 pixels, matching the division in
    // `ZoomImage2D::Step`.
    l->SetOffsetMin({camera.x * escala, camera.y * escala});
    l->SetOffsetMax({camera.x * escala, camera.y * escala});
}

// ---- external map ------------------------------------------------------------------------------

std::string VeAGoogleMaps::Direccion(std::string_view lugar) const {
    // Kept as text, so the digits reach the address exactly as written, with no number formatting
    // between.
    const char* lat = nullptr;
    const char* lon = nullptr;
    if (lugar == "arriaga") {
        lat = "43.259664";
        lon = "-2.924329";
    } else if (lugar == "santiago") {
        lat = "43.257332";
        lon = "-2.924147";
    } else {
        return {};
    }
    // Only the first of each placeholder is replaced, 5 being the length of both; a setting
    // without them is returned unchanged.
    std::string d = url;
    if (auto i = d.find("{lat}"); i != std::string::npos) d.replace(i, 5, lat);
    if (auto i = d.find("{lon}"); i != std::string::npos) d.replace(i, 5, lon);
    return d;
}

// False for an unknown place, for no opener, or for an address that doesn't start with one of the
// two prefixes, compared case-sensitively; otherwise the opener's own answer.
bool VeAGoogleMaps::Abrir(std::string_view lugar) {
    const std::string d = Direccion(lugar);
    auto* opener = app().TryGet<device::UrlOpener>();
    // Only web pages: the address is a setting and must not reach another scheme.
    if (d.empty() || !opener || (d.rfind("https://", 0) != 0 && d.rfind("http://", 0) != 0)) return false;
    return opener->Open(d);
}

// ---- designs -------------------------------------------------------------------------------------

PlanoImagen& ConstruirPlanoImagen(GameObject& parent, map::DondeEstoy lugar) {
    auto& raiz = menu::Objeto(parent, "PlanoImagen");
    auto& plano = raiz.AddComponent<PlanoImagen>();
    auto& vista = menu::Imagen(raiz, "Vista", {}, QStringLiteral("pictureMap"));
    vista.SetPreserveAspect(false);
    plano.vista = RefTo(vista);
    plano.superficie = RefTo(vista.gameObject().AddComponent<ui::TouchSurface>());
    auto& usuarioObj = menu::Objeto(raiz, "Usuario", {{0.5, 0.5}, {0.5, 0.5}});
    auto& usuario = usuarioObj.AddComponent<Usuario>();
    // Must come before the labels are made below, since they are placed with this user's
    // projection.
    usuario.Configurar(map::PresetMapa(lugar));
    plano.user = RefTo(usuario);
    auto& mini = menu::Imagen(raiz, "MiniMapa", {}, QStringLiteral("miniMap"), {{0.66, 0.70}, {0.96, 0.86}});
    mini.gameObject().SetActive(false);
    plano.miniMapa = RefTo(mini);
    auto& panel = menu::Panel(raiz, "PanelFueraLimites", QStringLiteral("card"), {{0.06, 0.4}, {0.94, 0.56}}, false);
    // Plain pointers, unlike the `Ref`s of the map: the panel hangs under the same root as the
    // user and must not be removed before it.
    usuario.panelOutOfLimits = &panel.gameObject();
    usuario.textoFueraLimites = &menu::Texto(panel.gameObject(), "Texto", {}, QStringLiteral("body"));
    // The button holds a `Ref` and asks it at each press, so a press after the map is gone does
    // nothing.
    menu::Boton(raiz, "BotonCentrar", {}, QStringLiteral("secondary"), {{0.8, 0.03}, {0.96, 0.1}},
                [ref = RefTo(plano)] {
                    if (auto* p = ref.get()) p->Centra();
                });
    // The street labels, at their places, each turned along its street.
    struct Etiqueta {
        const char* nombre;
        double lat, lon, giro;
    };
    const Etiqueta etiquetas[] = {{"Teatro Arriaga", 43.259664, -2.924329, 0},
                                  {"Plazuela de Santiago", 43.257332, -2.924147, 0},
                                  {"Ría", 43.2618, -2.9252, 300},
                                  {"Calle Somera", 43.2580, -2.9222, 78}};
    for (const auto& et : etiquetas) {
        auto& obj = raiz.AddChild(std::string("Etiqueta ") + et.nombre);
        auto& g = obj.AddComponent<girarTextosMapa>();
        g.texto = QString::fromUtf8(et.nombre);
        // Fixed once here: Teatro Arriaga lands about 118 units west and 53 north of the reference
        // point. A later change of the user's geography would not move the labels.
        g.donde = usuario.Proyectar(et.lat, et.lon);
        g.rotIni = et.giro;
        g.rotacion = et.giro;
        plano.etiquetas.push_back(&g);
    }
    return plano;
}

ControlZoomImagen& ConstruirZoomImagen(GameObject& parent, ui::Sprite picture) {
    auto& raiz = menu::Panel(parent, "ZoomImagen", QStringLiteral("zoomViewer"), {}, false).gameObject();
    auto& control = raiz.AddComponent<ControlZoomImagen>();
    auto& img = menu::Imagen(raiz, "Imagen", {}, QStringLiteral("zoomPicture"));
    img.SetSprite(std::move(picture));
    // Dereferenced without a test, so the picture's object must already carry a `Layout`.
    control.imagen = RefTo(*img.gameObject().GetComponent<ui::Layout>());
    control.superficie = RefTo(raiz.AddComponent<ui::TouchSurface>());
    // The increment is far beyond the range, so the clamp stops at `zoomOutMax` and the viewer
    // closes by the same path as a full pinch.
    menu::Boton(raiz, "BotonCerrar", QStringLiteral("Cerrar"), QStringLiteral("secondary"), {{0.3, 0.03}, {0.7, 0.1}},
                [ref = RefTo(control)] {
                    if (auto* c = ref.get()) c->zoom(-1e9);
                });
    return control;
}

}  // namespace omb
