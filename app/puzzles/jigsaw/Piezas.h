#pragma once
// The jigsaw's pieces and what both jigsaws share: a piece is a cell of the picture cut by its
// own jigsaw outline (its polygon collider), drawn with a sorting order; the board lays the pieces
// out in world units (PuzzleMath) and cuts their pictures.

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "app/game/ServiciosJuego.h"
#include "app/puzzles/jigsaw/PuzzleMath.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

inline constexpr const char* kEtiquetaPiezaPuzzle = "Pieza_Puzzle";
inline constexpr const QRgb kTinteBloqueada = 0xFF808080;

class Piezas : public Component {
public:
    jigsaw::Vec3 RightPosition;
    bool InRightPosition = false;
    bool selected = false;

    std::vector<jigsaw::Punto> contorno;  // the collider, in world units around the piece's position
    double escala[2] = {1, 1};            // local scale: the cell's size in world units
    bool colisionador = true;

    const jigsaw::Vec3& posicion() const { return posicion_; }
    void SetPosicion(const jigsaw::Vec3& p);
    int orden() const { return orden_; }
    void SetOrden(int orden);
    // The picture child's tint.
    void Tenir(QColor color);
    bool Contiene(double x, double y) const;

    // Locks when near home (not held, not already locked): exactly home, locked.
    void ComprobarposicionPiezaCorrecta();
    void PiezaEnPosicionCorrecta();

private:
    jigsaw::Vec3 posicion_;
    int orden_ = 0;
};

// The boards' camera: 100 units high, 80 wide (the views draw the board at that shape).
inline constexpr jigsaw::Camara kCamaraPuzzle{50, 0.8};

// The board of a jigsaw: the camera's area, and the grid the picture is cut into.
struct TableroPuzzle {
    jigsaw::Camara camara = kCamaraPuzzle;
    int columnas = 4, filas = 3;
    double aspectoImagen = 1.5;  // width / height of the picture
    std::uint32_t semilla = 7;

    jigsaw::Punto Celda() const;  // a cell's width and height in world units
    // Home of the piece in cell (c, r): the picture centred on the board, row 0 on top.
    jigsaw::Vec3 Casa(int c, int r) const;
};

// Makes the pieces under `parent` ("Pieza0" …, each with a picture child "Imagen" cut from
// `imagen` by its outline; none when the picture is null), at home, not yet scattered.
std::vector<Piezas*> CrearPiezas(GameObject& parent, const TableroPuzzle& tablero, const QImage& imagen);
// The cell of a picture cut by the outline, with room for its tabs (1.6 cells each way).
QImage CortarPieza(const QImage& imagen, const TableroPuzzle& tablero, int c, int r);
inline constexpr double kMarcoPieza = 1.6;  // a piece picture's side in cells

// Picking and dragging, as both jigsaws do it: a press picks the piece drawn on top under the
// finger (never a locked one) and draws it above every other; while held it sits at the finger;
// the release lets it go and, when `probarCasa`, tests it for locking.
struct ArrastrePiezas {
    Piezas* selectedPieza = nullptr;
    int OrderInGroup = 1;
    bool pulsado = false;
    // Returns the piece released this frame, if any; `alCoger` hears every pick.
    Piezas* Procesar(ui::TouchSurface& tablero, const jigsaw::Camara& camara, const std::vector<Piezas*>& piezas,
                     bool probarCasa, const std::function<void()>& alCoger = {});
    void Soltar();
};

// A sound source of a jigsaw: the device's sound player (none in a headless run, which plays
// nothing) and the pitch of the clip it plays.
struct FuenteSonido {
    juego::Sonidos* salida = nullptr;
    float pitch = 1;
    // Plays `clip` at a pitch drawn anew from `rng` (the pick and drop sounds' rule).
    void PlayOneShot(const std::string& clip, std::mt19937& rng);
};
inline constexpr const char* kSonidoCoger = "puzzlePick";
inline constexpr const char* kSonidoSoltar = "puzzleDrop";

// Glides a piece from where it is to `hasta` over `duracion` (app time), linearly.
Task<> Deslizar(Component& owner, Piezas* pieza, jigsaw::Vec3 hasta, double duracion);

}  // namespace omb
