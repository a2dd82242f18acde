#pragma once
// `AcertijoAnillos`: a riddle answered on a row of letter rings with a check button behind the
// validation gauge (the cryptex and the two blanks). It holds the rings and the gauge, refills the
// gauge every frame (the button takes a press only when full), checks every ring against its
// letter, and shows the solution ring by ring. A kind builds its rings in `ConstruirAcertijo` and
// shows the verdict of a check in `Marcar`; the rest of the contract is `ControlAcertijo`'s.

#include <QColor>
#include <vector>

#include "app/menu/common/Construir.h"
#include "app/puzzles/common/ControlAcertijo.h"
#include "app/puzzles/common/ControladorAnillo.h"
#include "app/puzzles/common/MedidorValidacion.h"

namespace omb {
class Scene;
}

namespace omb::puzzles {

class AcertijoAnillos : public ControlAcertijo {
public:
    static inline const QColor kColorFallo{255, 0, 0, 255};
    static inline const QColor kColorAcierto{0, 255, 0, 255};

    // ---- screen design ----
    GameObject* centerToCompare = nullptr;  // the rings' parent
    ui::Image* validarSlider = nullptr;
    ui::Button* botonComprobar = nullptr;

    std::vector<ControladorAnillo*> arosCryptex;
    MedidorValidacion medidor;

    // The check button: taken only with the gauge full; every ring must show its letter.
    void ComprobarCryptex();
    // Ring `i` shows its letter on the band.
    bool AroCorrecto(std::size_t i) const;
    // The letters on the band, in ring order.
    QString RespuestaActual() const override;

protected:
    std::string_view TipoEstadistica() const override;
    std::string_view TipoCargado() const override;
    // Shows the solution one ring per step through `MostrarAro`.
    Task<> MostrarSolucion(double intervalo) override;
    void Update(double dt) override;

    // Step `i` of showing the solution.
    virtual void MostrarAro(std::size_t i) = 0;
    // The verdict of a check on screen: `kColorFallo` or `kColorAcierto` (the first solve only).
    virtual void Marcar(const QColor& color) = 0;
};

// Places `objeto` in the row of rings: `ancho` wide, centred `x` right of the row's centre, the
// row's full height.
void ColocarEnFila(GameObject& objeto, double x, double ancho);

// What the ring riddles' scenes have alike: the statement card, the body (at `cuerpo`) with the
// rings' parent "CenterToCompare" at its centre, the check button with its gauge, the give-up
// button with its fill and the enlarged picture.
struct EscenaAnillos {
    GameObject* canvas = nullptr;
    GameObject* camara = nullptr;
    ui::Text* texto = nullptr;
    ui::Image* imagen = nullptr;
    GameObject* cuerpo = nullptr;
    GameObject* centro = nullptr;
    ui::Button* comprobar = nullptr;
    ui::Image* medidor = nullptr;
    ui::Button* resolver = nullptr;
    ui::Image* relleno = nullptr;
    ui::Image* ampliada = nullptr;
};
EscenaAnillos ConstruirEscenaAnillos(Scene& scene, menu::Caja cuerpo);
// Puts the scene's parts on the riddle `c` and wires its two buttons.
void EnlazarEscenaAnillos(AcertijoAnillos& c, const EscenaAnillos& e);

}  // namespace omb::puzzles
