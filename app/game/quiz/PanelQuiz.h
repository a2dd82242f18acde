#pragma once
// The bonus quiz's panel on the game screen: the title, the question (plain or with its picture),
// and four answer buttons "A" to "D", each with its text, its picture, the picture's child "Image"
// (coloured green or red when answered) and its animation. `PruebaTextosquiz` gives the four
// answers one font size, the smallest that fits each, before the buttons can be pressed.

#include <QString>
#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

struct NodosJuego;
class controlBaseJuego;

// The largest font size up to `maximo` at which `texto` fits a box `ancho` x `alto` (wrapped by
// words, an average glyph half as wide as it is tall); never below `minimo`.
double TamanoQueCabe(const QString& texto, double ancho, double alto, double maximo, double minimo);

class PruebaTextosquiz : public Component {
public:
    static constexpr double kTamanoInicial = 300;
    static constexpr double kTamanoMaximo = 30;  // the answers' best fit starts from here
    static constexpr double kTamanoMinimo = 12;

    std::array<ui::Text*, 4> textos{};
    std::array<ui::Button*, 4> botones{};
    double anchoCaja = 280, altoCaja = 44;  // an answer's text box
    double sizeTexto = kTamanoInicial;
    bool textoLargo = false;

    // Sizes the four answers alike over two frames, then enables the buttons.
    void Ajustar();

private:
    Task<> AjustarCo();
    int vez_ = 0;
};

// Builds the quiz panel under `parent` into `n` and wires its buttons to `base`.
void ConstruirPanelQuiz(GameObject& parent, NodosJuego& n);
void ConectarPanelQuiz(NodosJuego& n, controlBaseJuego& base);

}  // namespace omb
