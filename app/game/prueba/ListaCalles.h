#pragma once
// The trial screen's street selector: the street list from the backend (`ListaCalles`), the
// snapping list it scrolls in (`ScrollSnapRectNEW`, one row per page), the row highlighter
// (`ButtonTextColorChange`) that makes the row in the centre band the chosen street, and the
// multi-line main clue (`ListaPistas`). Texts of a list are sized alike: the longest one is fitted
// to its box and every other one takes its size.

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

#include "app/game/prueba/ReglasSelector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb {

class ControlPrueba;

// Fits the longest of `textos` (the first of equal ones) to an `ancho` × `alto` pixel box, then
// gives them all its size; waits 0.01 s before each of the two steps, as the texts settle.
Task<int> IgualarTextos(std::vector<Ref<ui::Text>> textos, double ancho, double alto);

class ScrollSnapRectNEW : public Component {
public:
    selector::Ajustes ajustes;
    bool areaHorizontal = false, areaVertical = true;  // the scroll area's own settings
    ui::Button* botonAnterior = nullptr;
    ui::Button* botonSiguiente = nullptr;
    GameObject* contenedorMarcadores = nullptr;
    std::vector<GameObject*> marcadores;  // page marker pictures
    ui::Layout* contenido = nullptr;      // moved by the list's position
    ui::TouchSurface* superficie = nullptr;
    double tamanoPagina = 150;  // design pixels per row
    double altoBanda = 120;     // the centre band (`CentroRemarcar`)

    // One page per row: starts on `startingPage` and eases there no more.
    void Configurar(int paginas);
    void IrAPagina(int pagina);
    void Siguiente() { IrAPagina(paginaActual_ + 1); }
    void Anterior() { IrAPagina(paginaActual_ - 1); }

    // The player's drag along the list's axis, in design pixels (y upwards).
    void ComenzarArrastre(double puntero);
    void Arrastrar(double puntero);
    void TerminarArrastre(double puntero);

    bool horizontal() const { return horizontal_; }
    int paginas() const { return paginas_; }
    int paginaActual() const { return paginaActual_; }
    double posicion() const { return posicion_; }
    bool moviendo() const { return moviendo_; }
    bool marcadoresVisibles() const { return marcadoresVisibles_; }
    const std::vector<double>& posicionesPaginas() const { return posicionesPaginas_; }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Colocar(double posicion);
    void Marcar();
    void Toques();
    double Eje(const ui::TouchSurface::Finger& dedo) const { return horizontal_ ? -dedo.x : dedo.y; }

    bool horizontal_ = false;
    int paginas_ = 0;
    int paginaActual_ = 0;
    std::vector<double> posicionesPaginas_;
    double posicion_ = 0;
    double objetivo_ = 0;
    bool moviendo_ = false;
    bool arrastrando_ = false;
    bool marcadoresVisibles_ = false;
    double inicioArrastre_ = 0;  // list position when the drag began
    double punteroInicio_ = 0;
    double tiempoInicio_ = 0;
    int dedo_ = -1;
};

// On each street row: bold and black while in the centre band, where it is the chosen street.
class ButtonTextColorChange : public Component {
public:
    ui::Text* texto = nullptr;
    QColor colorOriginal;
    ScrollSnapRectNEW* selector = nullptr;  // its `CentroRemarcar`
    ControlPrueba* controlPrueba = nullptr;
    int fila = 0;
    bool negrita = false;

protected:
    void Start() override;
    void Update(double dt) override;
};

class ListaCalles : public Component {
public:
    using PlantillaFila = std::function<GameObject&(GameObject& contenedor, int fila)>;

    PlantillaFila plantillaFila;
    ScrollSnapRectNEW* selector = nullptr;
    ControlPrueba* controlPrueba = nullptr;
    std::vector<GameObject*> filas;
    std::vector<Ref<ui::Text>> textosIgualar;
    QString textoMasLargo;
    int largo = 0;
    int tamanoComun = 0;
    double anchoFila = 860, altoFila = 110;  // the row text's box, design pixels
    double pausaReintento = 1;               // s between tries while no list comes

    // Reads one "ObtenerCalles" reply; false when it is to be asked again.
    bool Recibir(const QString& respuesta);
    QStringList Calles() const;

protected:
    void Start() override;

private:
    Task<> Pedir();
    void Fila(const QString& nombre);
    int intentos_ = 0;
};

// The multi-line main clue: one line per "&"-separated part, sized alike.
class ListaPistas : public Component {
public:
    using PlantillaLinea = std::function<ui::Text&(GameObject& contenedor, int linea)>;
    PlantillaLinea plantillaLinea;
    std::vector<ui::Text*> lineas;
    ui::ScrollView* scroll = nullptr;
    double anchoLinea = 860, altoLinea = 90;
    int tamanoComun = 0;
    bool listo = false;

    void Mostrar(const QString& pista);

private:
    Task<> Igualar();
};

}  // namespace omb
