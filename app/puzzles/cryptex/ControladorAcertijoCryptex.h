#pragma once
// `ControladorAcertijoCryptex`: the cryptex riddle of the scene "AcertijoCryptex". A row of letter
// rings (one per letter of the record's `solucionExtra`) fills the cryptex's width; the player
// turns them until the solution reads across the centre band and presses the check button, which
// counts only with the validation gauge full. A ring whose `secuenciaExtra` letter is its solution
// starts solved and locked. The riddle contract (timer, give-up, penalties, report, solution and
// explanation) is `ControlAcertijo`'s.

#include <QColor>
#include <vector>

#include "app/puzzles/common/ControlAcertijo.h"
#include "app/puzzles/common/ControladorAnillo.h"
#include "app/puzzles/common/MedidorValidacion.h"

namespace omb {
class App;
class Scene;
}  // namespace omb

namespace omb::puzzles {

inline constexpr const char* kEscenaCryptex = "AcertijoCryptex";

// The rings of a cryptex `ancho` units wide: each ring's width and its centre, left to right,
// `kSeparacion` units apart, the row centred on 0.
struct DisposicionCryptex {
    static constexpr double kSeparacion = 5;
    double anchoAro = 0;
    std::vector<double> centros;
};
DisposicionCryptex Disponer(int aros, double ancho);

class ControladorAcertijoCryptex final : public ControlAcertijo {
public:
    static constexpr double kCarasVisibles = 5.5;  // a tile is the cryptex's height over this
    static constexpr const char* kSonidoScroll = "cryptexScroll";

    // ---- screen design ----
    GameObject* centerToCompare = nullptr;  // the rings' parent
    double anchoContenido = 300;            // the area the row of rings fills
    double altoContenido = 330;
    QStringList listaLetras;  // the rings' letter groups
    ui::Image* validarSlider = nullptr;
    ui::Button* botonComprobar = nullptr;
    ui::Image* marcoCentral = nullptr;
    QColor colorMarco{0xC9, 0xA2, 0x4B};

    std::vector<ControladorAnillo*> arosCryptex;
    MedidorValidacion medidor;

    // The check button.
    void ComprobarCryptex();
    // The letters on the band, in ring order.
    QString RespuestaActual() const override;

protected:
    std::string_view TipoEstadistica() const override;
    std::string_view TipoCargado() const override;
    void ConstruirAcertijo() override;
    Task<> MostrarSolucion(double intervalo) override;
    void Update(double dt) override;
};

// The scene "AcertijoCryptex": the statement, the cryptex with its band, the check button with
// its gauge and the give-up button; the controller on "ControladorJuego".
void ConstruirEscenaCryptex(Scene& scene);
// Registers "AcertijoCryptex" (headless: no view).
void RegistrarEscenaCryptex(App& app);

}  // namespace omb::puzzles
