#pragma once
// The stand-alone jigsaw ("JuegoPuzzle"): the level's picture in pieces; the start pieces, the
// hint and the solve come from `Pista`. When every piece is home the pieces whiten and the scene
// its level names is loaded (or back). It does not talk to the game scene.

#include <string>
#include <vector>

#include "app/puzzles/jigsaw/Piezas.h"
#include "engine/scene/Component.h"

namespace omb {

inline constexpr const char* kEscenaPuzzleLibre = "JuegoPuzzle";

class Pista;

class JonDragAndDrop : public Component {
public:
    ui::Sprite imagenPuzzle;
    jigsaw::Camara camera = kCamaraPuzzle;
    ArrastrePiezas arrastre;
    // The pick sound plays on the first source, the drop sound on the second.
    FuenteSonido audioSource, audioSource2;
    std::string audioClip = kSonidoCoger;
    std::string audioClip2 = kSonidoSoltar;
    bool puzzleCompletado = false;
    std::string escena;
    std::string escenaPropia = kEscenaPuzzleLibre;
    ui::TouchSurface* tablero = nullptr;
    ui::Text* resuelto = nullptr;

    std::vector<Piezas*> Piezas_() const;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    Task<> Completar();
    std::vector<Piezas*> piezas_;
};

// Start pieces, hint and solve of the stand-alone jigsaw.
class Pista : public Component {
public:
    std::vector<Piezas*> piezas;
    float PistaDuracion = 1;
    float ResolverDuracion = 0.5f;
    bool moviendoPieza = false;
    bool resolviendoPuzzle = false;
    int cantidadPiezasCorrectasAlInicio = 1;

    void ColocarPista();
    void ResolverPuzzle();

protected:
    void Start() override;

private:
    Task<> Glide(Piezas* pieza, float duracion, bool bloquear);
    Task<> Resolver();
};

}  // namespace omb
