#pragma once
// `GameTwoBlanks`: the two-blanks riddle of the scene "juegoDosHuecos", the cryptex's twin on the
// same ring component and gauge. A word as a row of letter rings: the fixed rings show their
// letter, grey and locked; the blanks ("*" in `secuencia`) turn until the word reads right, then
// the check. A wrong check turns every ring's centre red, a right one green. The contract (timer,
// give-up, penalty, report, solution, explanation) is `ControlAcertijo`'s.

#include <QColor>
#include <vector>

#include "app/puzzles/common/ControlAcertijo.h"
#include "app/puzzles/common/ControladorAnillo.h"
#include "app/puzzles/common/MedidorValidacion.h"
#include "app/puzzles/twoblanks/DosHuecosMath.h"

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::puzzles {

class GameTwoBlanks final : public ControlAcertijo {
public:
    static constexpr int kBloques = 27;      // blocks on a ring: enough for every letter
    static constexpr double kUnidadPx = 7;   // design pixels per world unit of the row

    // ---- screen design ----
    GameObject* tapaIzqCryptex = nullptr;
    GameObject* tapaDerCryptex = nullptr;
    GameObject* centerToCompare = nullptr;
    QStringList letras;
    QStringList numeros;
    ui::Image* validarSlider = nullptr;
    ui::Button* botonComprobar = nullptr;

    std::vector<ControladorAnillo*> arosCryptex;
    MedidorValidacion medidor;
    FilaDosHuecos fila;

    void ComprobarCryptex();
    // Shows the first ring not yet right on its solution (greyed; it can still be turned).
    void ResolverSiguienteAnillo();
    bool AroCorrecto(std::size_t i) const;
    QString RespuestaActual() const override;

protected:
    std::string_view TipoEstadistica() const override;
    std::string_view TipoCargado() const override;
    void ConstruirAcertijo() override;
    Task<> MostrarSolucion(double intervalo) override;
    void Update(double dt) override;

private:
    void Marcar(const QColor& color);
};

void ConstruirEscenaDosHuecos(Scene& scene);
void RegistrarEscenaDosHuecos(App& app);
void RegistrarVistasDosHuecos(App& app, QmlBridge& bridge);

}  // namespace omb::puzzles
