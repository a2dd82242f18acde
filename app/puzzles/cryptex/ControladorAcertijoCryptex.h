#pragma once
// `ControladorAcertijoCryptex`: the cryptex riddle of the scene "AcertijoCryptex". A row of letter
// rings (one per letter of the record's `solucionExtra`) fills the cryptex's width; the player
// turns them until the solution reads across the centre band and presses the check button, which
// counts only with the validation gauge full. A ring whose `secuenciaExtra` letter is its solution
// starts solved and locked. The check, the gauge and the solution are `AcertijoAnillos`'s; the
// riddle contract (timer, give-up, penalties, report, explanation) is `ControlAcertijo`'s.

#include <QColor>
#include <vector>

#include "app/puzzles/common/AcertijoAnillos.h"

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

class ControladorAcertijoCryptex final : public AcertijoAnillos {
public:
    static constexpr double kCarasVisibles = 5.5;  // a tile is the cryptex's height over this
    static constexpr const char* kSonidoScroll = "cryptexScroll";

    // ---- screen design ----
    double anchoContenido = 300;  // the area the row of rings fills
    double altoContenido = 330;
    QStringList listaLetras;  // the rings' letter groups
    ui::Image* marcoCentral = nullptr;
    QColor colorMarco{0xC9, 0xA2, 0x4B};

protected:
    void ConstruirAcertijo() override;
    // Ring `i` turns to its letter.
    void MostrarAro(std::size_t i) override;
    // The centre band takes the verdict's colour.
    void Marcar(const QColor& color) override;
};

// The scene "AcertijoCryptex": the statement, the cryptex with its band, the check button with
// its gauge and the give-up button; the controller on "ControladorJuego".
void ConstruirEscenaCryptex(Scene& scene);
// Registers "AcertijoCryptex" (headless: no view).
void RegistrarEscenaCryptex(App& app);

}  // namespace omb::puzzles
