#pragma once
// `ControladorRanking`: the ranking panel of an adventure card. Each time the panel is shown it
// asks for the teams that played the card's adventure ("ObtenerRanking") and lists them in reply
// order: position, name and time, trophies for positions 1 to 3, every second row darker and the
// player's team highlighted. All position texts share one font size, and all names another: the
// sizes that fit the longest of each. The search field filters the rows already received.
// `DatoRanking` is one row.

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

#include "app/backend/CartelAviso.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class LoadAssetBundle;

// The font size at which `text` fits a box of `ancho` × `alto` pixels on at most `lineas` lines,
// from 1 to 300: the design font's average advance is taken as 0.56 of the size and its line
// height as 1.25 of it (an estimate: the headless app has no font metrics).
double TamanoQueCabe(const QString& text, double ancho, double alto, int lineas);

class DatoRanking : public Component {
public:
    Ref<ui::Text> txtDato;    // the name
    Ref<ui::Text> txtUrl;     // the position
    Ref<ui::Text> txtTexto2;  // the time
    Ref<ui::Image> botMapa;   // the trophy
    GameObject* botURL = nullptr;
    GameObject* Texto2 = nullptr;
    GameObject* fondoAmarillo = nullptr;  // the player's team
    Ref<ui::Panel> fondo;                 // the row's background

    // The general row filler: the text, the trophy shown or not, and either the address button
    // with `url` or the second text.
    void DatoConstructor(const QString& texto, const QString& url, const QString& texto2, bool conMapa, bool conUrl);
};

class ControladorRanking : public Component {
public:
    static constexpr double kSegundosNoInternet = 5.0;
    static constexpr double kEsperaAjuste = 0.01;
    static constexpr int kLineasNombre = 2;  // a long name may take two lines
    static QColor ColorFilaImpar() { return {191, 166, 128}; }

    using PlantillaCartel = std::function<CartelAviso&(GameObject& parent)>;
    using PlantillaFila = std::function<DatoRanking&(GameObject& contenedor)>;

    GameObject* canvasPrincipal = nullptr;
    PlantillaCartel plantillaCartel;
    GameObject* contenedor = nullptr;
    PlantillaFila plantillaFila;
    std::vector<Ref<DatoRanking>> listaDatos;
    GameObject* txtNoHay = nullptr;
    GameObject* spinnerLoading = nullptr;
    GameObject* panelLista = nullptr;
    Ref<LoadAssetBundle> loadAssetBundle;
    Ref<ui::InputField> filtroNombreEquipo;
    Ref<ui::Text> textoLargo;
    Ref<ui::Text> textoLargo2;
    int actualSize = 0;
    int longitudTexto = 0;
    int queTexto = 0;                            // kept for the record; nothing uses it
    std::vector<Ref<ui::Text>> textosACambiar;   // the position texts
    std::vector<Ref<ui::Text>> textosACambiar2;  // the name texts
    QString copaOro, copaPlata, copaBronce;      // the trophy pictures
    // The boxes of a row's position and name texts in the design, in pixels.
    ui::Vec2 cajaPosicion{40, 36};
    ui::Vec2 cajaNombre{170, 44};

    void ObtenerRanking();
    void RecibeRanking(const std::vector<protocol::DatosRanking>& datos);
    void BuscaEquipo(const QString& nombre);

protected:
    void OnEnable() override;

private:
    Task<> ObtenerRankingCo();
    Task<> IgualarTamanos();
    void CrearFila(const protocol::DatosRanking& dato, int indice);
    int Aventura() const;
};

}  // namespace omb
