#pragma once
// The picture map on screen: `Usuario` puts the player on the picture from the location service
// and decides the out-of-area panel, `CameraHandler` and the mini-map's camera move over it, the
// labels (`girarTextosMapa`) never turn upside down, `ZoomImage2D` enlarges a picture, and
// `VeAGoogleMaps` opens a named place in the external map service.

#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/map/imagen/MapaImagen.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

namespace plano {
inline constexpr const char* kFueraLimitesMapa = "FueraLimitesMapa";
inline constexpr const char* kErrorGPS = "ErrorGPS";
// The map picture's pixels per map unit (the picture is painted at half its extent).
inline constexpr double kPixelesPorUnidad = 0.5;
}  // namespace plano

// A text label on the picture map.
class girarTextosMapa : public Component {
public:
    QString texto;
    map::PuntoMapa donde;
    double rotIni = 0;    // its starting turn about the view axis
    double rotacion = 0;  // what is drawn now
    double rotInvert() const { return rotIni <= 180 ? rotIni + 180 : rotIni - 180; }
    void Seguir(double headingCamara) { rotacion = map::GiroEtiqueta(rotIni, headingCamara); }
};

class Usuario : public Component {
public:
    map::MapaOld mapa;
    map::Unidades unidades;  // unidadLat, unidadLong
    double posLat = 0, posLong = 0;
    map::PuntoMapa posicion;     // the player's picture (posX, posZ)
    map::PuntoMapa dondeMira;    // the point the player looks towards
    double rotacionCamaraY = 0;  // heading from the player to `dondeMira`
    double giroJugador = 0;      // the player's picture turns with the camera
    bool dentroDeLimites = true;
    GameObject* panelOutOfLimits = nullptr;
    ui::Text* textoFueraLimites = nullptr;  // the panel's first text
    bool editor = false;                    // the desktop editor: always inside

    void Configurar(map::MapaOld m);
    void OutOfLimits();
    void InsideOfLimits();
    void AdondeMirar(double latitud, double longitud);
    // The projection, exposed to the other markers.
    map::PuntoMapa Proyectar(double latitud, double longitud) const;

    // The camera's heading, given by the map camera every frame.
    double headingCamara = 0;

protected:
    void Update(double dt) override;
};

// The picture map with its cameras, painted into one picture per change.
class PlanoImagen : public Component {
public:
    Ref<Usuario> user;
    map::CameraHandler camScript;
    map::CameraHandler camMiniMapa = map::CamaraMiniMapa();
    map::CamaraPlano camara;
    map::CamaraPlano camaraMiniMapa;
    Ref<ui::TouchSurface> superficie;
    Ref<ui::Image> vista;     // the painted view
    Ref<ui::Image> miniMapa;  // the painted mini-map
    std::vector<girarTextosMapa*> etiquetas;
    std::optional<map::PuntoMapa> marcador;  // a meeting point, drawn as a flag
    double escalaMarcador = 1;
    QSize tamanoVista{720, 1280};

    void Centra() { camScript.Centra(); }
    // One frame later, once the view is laid out.
    void CentraInicio() { centrarLuego_ = true; }
    const QImage& Dibujo() const { return dibujo_; }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Pintar();
    QImage dibujo_;  // the picture of the whole area
    bool centrarLuego_ = false;
    std::string ultimo_;
};

// The zoom viewer of one picture: pinch or wheel to enlarge, drag to move, fully zoomed out it
// closes (its object is hidden).
class ControlZoomImagen : public Component {
public:
    map::ZoomImage2D zoom2D;
    map::ZoomImage2D::Estado camera;
    Ref<ui::TouchSurface> superficie;
    Ref<ui::Layout> imagen;  // the picture, placed and scaled by the camera

    void zoom(double incremento);
    void Rueda(double delta) { zoom(delta); }
    void Abrir();

protected:
    void Update(double dt) override;

private:
    void Colocar();
};

// Opens a named place ("arriaga", "santiago") in the external map service.
class VeAGoogleMaps : public Component {
public:
    std::string url = "https://www.google.com/maps/search/?api=1&query={lat},{lon}";
    // The address for `lugar`, or empty for an unknown place.
    std::string Direccion(std::string_view lugar) const;
    bool Abrir(std::string_view lugar);
};

// Builds the picture map under `parent` on "PlanoImagen": "Vista" (the painted view, touched),
// "MiniMapa", "PanelFueraLimites" with its "Texto", "BotonCentrar", and the player's "Usuario".
PlanoImagen& ConstruirPlanoImagen(GameObject& parent, map::DondeEstoy lugar = map::DondeEstoy::Bilbao);
// Builds a zoom viewer of `picture` under `parent` on "ZoomImagen" (hidden until opened).
ControlZoomImagen& ConstruirZoomImagen(GameObject& parent, ui::Sprite picture);

}  // namespace omb
