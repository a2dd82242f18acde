#pragma once
// The word arrangement on the trial screen: rows of letter tiles, one row per word of the street's
// name, scrambled. The player drags a tile onto another to swap them until every row reads its
// word; the board then tells the trial screen, which validates the street.
//
// `ControladorJuegoPalabras` builds and checks the board, plays the demonstration, solves it when
// asked and fits the font; each slot is a `ComprobarCasillas` holding one `Casilla` tile. Board
// positions are world units (y upwards) around the board's centre; the nodes show them in design
// pixels, `kPixelesPorUnidad` to the unit.

#include <QString>
#include <functional>
#include <vector>

#include "app/content/model/ContentRecords.h"
#include "app/puzzles/palabras/ReglasPalabras.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb::palabras {

inline constexpr double kPixelesPorUnidad = 100;

class Casilla;
class ControladorJuegoPalabras;

// What the board needs of the trial screen it sits on.
class PantallaPalabras {
public:
    virtual ~PantallaPalabras() = default;
    virtual const PruebaSO* PruebaPalabras() const = 0;
    // The board reads its solution: `respuesta` is every slot's letter in slot order.
    virtual void Superar(const QString& respuesta, bool superadaPorTiempo) = 0;
    // The scroll sound, played only when the screen is silent.
    virtual void audioScrollCryptex() = 0;
};

// One slot: where a tile belongs and the letter it expects.
class ComprobarCasillas : public Component {
public:
    bool esPosicion = true;  // false: the slot also shows its expected letter
    ui::Text* TextoCasilla = nullptr;
    QString ValorCasilla;
    ui::Layout* layout = nullptr;

    void CargarValor(const QString& letra);
    Punto posicion() const { return posicion_; }
    void Colocar(Punto p, double w, double h);
    // The tile it holds now (none while a swap is half done).
    Casilla* casilla() const;

private:
    Punto posicion_;
};

// One draggable tile, a child of its slot.
class Casilla : public Component {
public:
    bool cogerCasilla = false;
    Punto posicionAnterior;  // where it returns inside its slot after a drop on nothing
    ControladorJuegoPalabras* controladorJuegoPalabras = nullptr;
    bool bloqueada = false;
    bool colisionador = true;  // takes part in drop tests
    PantallaPalabras* controlPrueba = nullptr;
    bool mostrarComoFunciona = false;
    bool AutoResolver = false;
    int PasoResolver = 0;
    double speed = 2;
    ComprobarCasillas* huecoDestino = nullptr;
    double moverY = 1;
    ui::Text* texto = nullptr;
    ui::Layout* layout = nullptr;

    ComprobarCasillas* hueco() const;
    // Its place inside its slot, and on the board.
    Punto posicion() const { return posicion_; }
    Punto PosicionMundo() const;
    void ColocarLocal(Punto p);
    bool Contiene(Punto mundo) const;

    // The player's drag: the tile follows the pointer (a board point) until dropped.
    void OnDrag(Punto puntero);
    void OnEndDrag();

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void SiguienteTramo(double dt);
    Punto posicion_;
    bool agarrada_ = false;
};

class ControladorJuegoPalabras : public Component {
public:
    // A slot copied under the board, with its tile; the screen design makes it.
    using PlantillaHueco = std::function<ComprobarCasillas&(GameObject& tablero)>;
    struct Centro {
        Punto centro;
        double ancho = 1, alto = 1.2;  // one slot
    };

    bool mostrarComoFunciona = false;
    bool AutoResolver = false;
    PantallaPalabras* controlPrueba = nullptr;
    PlantillaHueco huecoCasilla;
    std::vector<ComprobarCasillas*> huecosCasillas;
    Centro centerToCompare;
    bool BloquearEspacios = true;
    GameObject* baseJuego = nullptr;
    bool superado = false;
    int actualSize = 0;
    int sizeTexto = 300;
    std::vector<ui::Text*> textosACambiar;
    // The player's fingers on the board (design pixels from the bottom-left of the board area
    // `areaPixeles`), routed to the tile under them.
    ui::TouchSurface* superficie = nullptr;
    ui::Vec2 areaPixeles{1000, 600};
    // A board point and where a finger on it touches the surface, both ways.
    Punto MundoDe(ui::Vec2 pixeles) const;
    ui::Vec2 PixelesDe(Punto mundo) const;

    void Inicializar();
    // Checks the board; when every slot holds its letter, tells the trial screen.
    void ComprobarJuego(bool superadaPorTiempo);
    // Fits the font again (after the texts or the board size changed).
    void Change();
    // The first tile whose collider holds the point, other than `excepto`.
    Casilla* CasillaEn(Punto mundo, const Casilla* excepto = nullptr) const;
    void SonidoScroll();
    // A player's drag of the tile in slot `de` onto the tile in slot `a` (what the finger does);
    // false when there is no such slot.
    bool ArrastrarSobre(std::size_t de, std::size_t a);
    // The board read row by row as it stands.
    QString Lectura() const;

protected:
    void OnEnable() override;
    void Update(double dt) override;

private:
    Task<> AjustarFuente();
    Task<> EjemploTrasEspera();
    Task<> ResolverPorTiempo();
    void Demostracion();
    void Resolver();
    void Toques();

    std::vector<bool> mejorAjuste_;  // per letter text: best fit still on
    int ajustes_ = 0;
    Casilla* arrastrada_ = nullptr;
    int dedo_ = -1;
};

// The game's own slot: a sunken well with the expected letter, and a tile on it.
ComprobarCasillas& CrearHuecoCasilla(GameObject& tablero);

}  // namespace omb::palabras
