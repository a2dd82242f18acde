#pragma once
// `GameTwoBlanks`: the two-blanks riddle of the scene "juegoDosHuecos", the cryptex's twin on the
// same ring component and gauge. A word as a row of letter rings: the fixed rings show their
// letter, grey and locked; the blanks ("*" in `secuencia`) turn until the word reads right, then
// the check. A wrong check turns every ring's centre red, a right one green. The check, the gauge
// and the solution are `AcertijoAnillos`'s; the contract (timer, give-up, penalty, report,
// explanation) is `ControlAcertijo`'s.

#include <QColor>
#include <vector>

#include "app/puzzles/common/AcertijoAnillos.h"
#include "app/puzzles/twoblanks/DosHuecosMath.h"

namespace omb {
class App;
class QmlBridge;
class Scene;
}  // namespace omb

namespace omb::puzzles {

class GameTwoBlanks final : public AcertijoAnillos {
public:
    static constexpr int kBloques = 27;     // blocks on a ring: enough for every letter
    static constexpr double kUnidadPx = 7;  // design pixels per world unit of the row

    // ---- screen design ----
    GameObject* tapaIzqCryptex = nullptr;
    GameObject* tapaDerCryptex = nullptr;
    QStringList letras;
    QStringList numeros;

    FilaDosHuecos fila;

    // Shows the first ring not yet right on its solution (greyed; it can still be turned).
    void ResolverSiguienteAnillo();

protected:
    void ConstruirAcertijo() override;
    // Each step resolves the next ring not yet right.
    void MostrarAro(std::size_t i) override;
    // Every ring's centre takes the verdict's colour.
    void Marcar(const QColor& color) override;
};

void ConstruirEscenaDosHuecos(Scene& scene);
void RegistrarEscenaDosHuecos(App& app);
void RegistrarVistasDosHuecos(App& app, QmlBridge& bridge);

}  // namespace omb::puzzles
