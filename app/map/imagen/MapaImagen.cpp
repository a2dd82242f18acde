/*
 * Turns a GPS position into a point on a fixed picture and moves the cameras that look at it, as
 * functions over state the caller owns. A preset gives the picture's bounds, `UnidadesDe` derives
 * degrees per map unit from them, and `Proyectar` divides by those to get the points `Rumbo` takes
 * headings between. The `Step` methods apply one frame's touches to the camera state passed in.
 * Their easing counts calls, not elapsed time, so a different frame rate changes its speed.
 */
#include "app/map/imagen/MapaImagen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace omb::map {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;

// Goes a tenth of the remaining way per call: from 0 towards 100 it gives 10, then 19.
double Hacia(double actual, double objetivo) {
    return actual + (objetivo - actual) * 0.1;
}
}  // namespace

MapaOld PresetMapa(DondeEstoy lugar) {
    MapaOld m;
    m.dondeEstoy_ = lugar;
    switch (lugar) {
        case DondeEstoy::zaragoza:
            m.latitude = 41.68487;
            m.longitude = -0.880557;
            m.distanceLatitud = 600;
            m.distanceLongitud = 600;
            break;  // no bounds: never ready by itself
        case DondeEstoy::Bilbao:
            m.latitude = 43.259354;
            m.longitude = -2.92342;
            m.latitudeMin = 43.253888;
            m.latitudeMax = 43.265046;
            m.longitudeMin = -2.927585;
            m.longitudeMax = -2.919281;
            m.conLimites = true;
            m.distanceLatitud = 1920;
            m.distanceLongitud = 1080;
            m.mapaCargado = true;
            break;
    }
    return m;
}

// For Bilbao, 0.011158° over 1920 units gives about 5.81e-6, and -0.008304° over 1080 about
// -7.69e-6. A picture without bounds yields zero units, for which `Proyectar` answers (0, 0)
// instead of dividing by zero.
Unidades UnidadesDe(const MapaOld& m) {
    if (m.distanceLatitud == 0 || m.distanceLongitud == 0) return {};
    return {(m.latitudeMax - m.latitudeMin) / m.distanceLatitud,
            (m.longitudeMin - m.longitudeMax) / m.distanceLongitud};
}

PuntoMapa Proyectar(const MapaOld& m, Unidades u, double latitud, double longitud) {
    if (u.lat == 0 || u.lon == 0) return {};
    return {(m.longitude - longitud) / u.lon, (latitud - m.latitude) / u.lat};
}

bool FueraDeLimites(const MapaOld& m, double latitud, double longitud) {
    if (!m.conLimites) return false;
    return latitud > m.latitudeMax || latitud < m.latitudeMin || longitud > m.longitudeMax || longitud < m.longitudeMin;
}

// `fmod` keeps the sign of its input, so -30 comes out as -30 and needs the extra turn to become
// 330.
double Normalizar360(double g) {
    g = std::fmod(g, 360.0);
    return g < 0 ? g + 360.0 : g;
}

// From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
double DiferenciaAngulo(double a, double b) {
    double d = Normalizar360(b - a);
    return d > 180.0 ? d - 360.0 : d;
}

// x goes first into `atan2`, so 0 is north and due east gives 90. Two equal points give 0.
double Rumbo(PuntoMapa desde, PuntoMapa hacia) {
    return Normalizar360(std::atan2(hacia.x - desde.x, hacia.z - desde.z) / kRad);
}

double CameraHandler::Step(const std::vector<Touch>& touches, CamaraPlano& cam, PuntoMapa usuario,
                           double rumboUsuario) {
    if (gestos) {
        // Drag in the camera's own plane: its right and up turned by the heading.
        if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved) {
            const double mx = -touches[0].dx * speed, my = -touches[0].dy * speed;
            const double h = cam.heading * kRad;
            // At heading 90 a sideways drag changes only z and an upright one only x.
            cam.x += mx * std::cos(h) + my * std::sin(h);
            cam.z += -mx * std::sin(h) + my * std::cos(h);
            rotacionACero = false;
        }
        cam.x = std::clamp(cam.x, bounds.xNeg, bounds.xPos);
        cam.z = std::clamp(cam.z, bounds.zNeg, bounds.zPos);
        const auto gesto = detector.Calculate(touches);
        // The map follows the fingers: turning them anticlockwise turns the view clockwise.
        if (gesto.turnAngleDelta != 0) cam.heading = Normalizar360(cam.heading + gesto.turnAngleDelta);
        cam.viewSize = std::clamp(cam.viewSize - gesto.pinchDistanceDelta, maxZoom, minZoom);
    }
    if (rotacionACero) {
        const double tamano = tamanoCentrado > 0 ? tamanoCentrado : minZoom;
        // The target is held to the picture, so a player beyond its edge draws the camera to the
        // edge, not off it.
        const double px = std::clamp(usuario.x, bounds.xNeg, bounds.xPos);
        const double pz = std::clamp(usuario.z, bounds.zNeg, bounds.zPos);
        cam.heading = Normalizar360(cam.heading + DiferenciaAngulo(cam.heading, rumboUsuario) * 0.1);
        cam.x = Hacia(cam.x, px);
        cam.z = Hacia(cam.z, pz + 10);
        cam.viewSize = Hacia(cam.viewSize, tamano);
        const double pasado = cam.z - pz;
        // The flag falls only when heading, position and size are all within 1 of their targets in
        // the same frame; z is measured against its target of `pz + 10`, hence 9 to 11.
        if (std::abs(DiferenciaAngulo(cam.heading, rumboUsuario)) < 1 && std::abs(cam.x - px) < 1 && pasado >= 9 &&
            pasado <= 11 && std::abs(cam.viewSize - tamano) < 1)
            rotacionACero = false;
    }
    return cam.viewSize / 6;
}

CameraHandler CamaraMiniMapa() {
    CameraHandler c;
    c.gestos = false;
    c.rotacionACero = true;
    c.tamanoCentrado = 140;
    return c;
}

double GiroEtiqueta(double rotIni, double headingCamara) {
    // A label starting at 300 stays so at heading 0 (60 away) and becomes 120 at heading 100 (160
    // away). Exactly 90 and 270 count as turned.
    const double lejos = Normalizar360(headingCamara - rotIni);
    if (lejos < 90 || lejos > 270) return rotIni;
    return rotIni <= 180 ? rotIni + 180 : rotIni - 180;
}

void CameraZoom::Step(const std::vector<Touch>& touches, Estado& cam) const {
    if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved) {
        cam.x -= touches[0].dx * speed;
        cam.y -= touches[0].dy * speed;
    }
    cam.x = std::clamp(cam.x, boundsXNeg, boundsXPos);
    cam.y = std::clamp(cam.y, boundsYNeg, boundsYPos);
    cam.viewSize -= detector.Calculate(touches).pinchDistanceDelta;
    if (cam.viewSize < maxZoom) cam.viewSize = maxZoom;
    // Only going past the limit resets the position; a view size of exactly `minZoom` keeps it.
    if (cam.viewSize > minZoom) {
        cam.viewSize = minZoom;
        cam.x = inicialX;
        cam.y = inicialY;
    }
}

// A positive increment enlarges, because a smaller view size means a larger scale. Reaching
// `zoomOutMax` closes the viewer, so a huge negative increment serves as a close command.
void ZoomImage2D::zoom(Estado& cam, double incremento) const {
    cam.viewSize = std::clamp(cam.viewSize - incremento, zoomOutMin, zoomOutMax);
    if (cam.viewSize >= zoomOutMax) {
        cam.x = inicialX;
        cam.y = inicialY;
        cam.abierto = false;
    }
}

void ZoomImage2D::Step(const std::vector<Touch>& touches, Estado& cam) const {
    if (touches.size() == 2) {
        const auto distancia = [&](bool antes) {
            const Touch& a = touches[0];
            const Touch& b = touches[1];
            const double f = antes ? 1.0 : 0.0;
            return std::hypot((a.x - f * a.dx) - (b.x - f * b.dx), (a.y - f * a.dy) - (b.y - f * b.dy));
        };
        // Fingers going from 200 to 300 pixels apart give an increment of 1: view size 7 becomes
        // 6.
        zoom(cam, (distancia(false) - distancia(true)) * 0.01);
        // Dropping the held point makes the finger that stays after a pinch take a new one at the
        // new scale, so the picture doesn't jump.
        cam.pulsado = false;
        return;
    }
    if (touches.size() != 1 || touches[0].phase == TouchPhase::Ended || touches[0].phase == TouchPhase::Canceled) {
        cam.pulsado = false;
        return;
    }
    // The picture's point under the pointer: (pointer − camera offset) ÷ scale.
    const Touch& t = touches[0];
    const double escala = Escala(cam);
    if (!cam.pulsado) {
        // Taken from where the pointer was before this frame's movement, so that movement counts
        // too: at scale 2, a pointer now at 110 after moving 10 holds point 50, and `x` becomes 5,
        // which is 10 pixels.
        cam.touchStartX = (t.x - t.dx) / escala - cam.x;
        cam.touchStartY = (t.y - t.dy) / escala - cam.y;
        cam.pulsado = true;
    }
    cam.x = t.x / escala - cam.touchStartX;
    cam.y = t.y / escala - cam.touchStartY;
}

}  // namespace omb::map
