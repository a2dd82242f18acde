#pragma once
// The letter wheel: a looping vertical list of letters that snaps to whole letters, and the letter
// lock made of a row of them. The scroll maths are `anillos::ScrollCircular`'s; the wheel puts them
// on its letters' layouts every frame and takes the finger from its surface.
//
// Nodes below a wheel's object (made by `CrearCircularScroll`): "Superficie" (the finger surface)
// and "Contenido" (the letters, each "Letra" with a text "Texto", its layout centred on its place
// from the window, y up).

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/puzzles/rings/AnillosMath.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class GameObject;

inline constexpr const char* kEscenaCircularScroll = "JuegoCircularScroll";
inline constexpr double kCircularScrollCargaSegundos = 1.5;

class CircularScroll : public Component {
public:
    // The letter template: makes one letter object under `parent`, with its text child "Texto";
    // the height of its layout is the item height.
    std::function<GameObject&(GameObject& parent)> plantilla;
    GameObject* content = nullptr;
    float spacing = 30;
    std::vector<QString> letters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    float itemHeight = 0;

    ui::TouchSurface* superficie = nullptr;
    double altoVista = 0;  // the view the content scrolls in
    QString letraInicial;  // the letter in the window at start (the first letter when not one of them)

    // Lays the letters out again after a change of the fields (and on start).
    void Reconstruir();
    // The letter in the window; empty before the letters are made.
    QString Letra() const;
    int Indice() const { return scroll_.ItemEnVentana(); }
    // Neither held nor gliding.
    bool Quieta() const { return !scroll_.Arrastrando() && !scroll_.Moviendo(); }
    // Glides the wheel to `letra`; false when it has no such letter.
    bool IrALetra(const QString& letra);
    // A locked wheel ignores the finger.
    void Bloquear(bool bloqueada);
    bool Bloqueada() const { return bloqueada_; }
    const anillos::ScrollCircular& scroll() const { return scroll_; }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    void Colocar();

    anillos::ScrollCircular scroll_;
    std::vector<ui::Text*> textos_;
    bool bloqueada_ = false;
};

// Makes a wheel under `parent` (its object named `nombre`) with its surface and content.
CircularScroll& CrearCircularScroll(GameObject& parent, const std::string& nombre);

// The letter lock: a row of wheels that must read `palabra` in their windows. Once every wheel
// rests on its letter the lock opens and, 1.5 s later, the scene its level names is loaded (or
// back to where the game was opened from).
class CandadoLetras : public Component {
public:
    std::vector<CircularScroll*> ruedas;
    std::vector<QString> palabra;  // one letter per wheel
    std::string escena;
    ui::Text* resuelto = nullptr;
    std::string escenaPropia = kEscenaCircularScroll;

    bool Abierto() const { return abierto_; }
    // Hint: the first wheel not on its letter glides to it.
    void Pista();
    // Solve: every wheel glides to its letter.
    void Resolver();

protected:
    void Update(double dt) override;

private:
    bool Leido() const;

    bool abierto_ = false;
    double carga_ = -1;
};

}  // namespace omb
