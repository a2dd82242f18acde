#pragma once
// `BaseDeDatosEquipos`: the team operations of the menu gateway, beside `BaseDeDatosInMenu` on
// "DatabaseMenus". Every operation returns at once and starts one request step; replies go to
// the login screen ("controladorMenuLogin", first lookup form), the main menu (second lookup
// form), or the team screen ("controladorMenuEquipos").

#include <QString>
#include <QStringList>
#include <string>

#include "app/menu/hub/AjustesMenu.h"
#include "app/menu/hub/AreaBaseDeDatos.h"
#include "app/menu/hub/ConexionesMenu.h"

namespace omb {

// Scenes the team screen and operations open (set in the screen design).
struct AjustesEquipos {
    std::string primeraEscena = kPrimeraEscena;  // loaded afresh after a logout
    std::string escenaLogin = "menuLogin";
};

// The login screen's handler of the first lookup form: no team when `nombreTeam` is empty.
class IRespuestaTengoEquipo {
public:
    virtual ~IRespuestaTengoEquipo() = default;
    virtual void RespuestaTengoEquipo(int idTeam, const QString& nombreTeam, const QString& idCapitan) = 0;
};

class BaseDeDatosEquipos : public AreaBaseDeDatos, public IConsultaEquipo {
public:
    static constexpr const char* kPantallaLogin = "controladorMenuLogin";
    static constexpr const char* kPantallaEquipos = "controladorMenuEquipos";
    static constexpr double kLimiteEliminarMiembro = 2.0;

    explicit BaseDeDatosEquipos(AjustesEquipos ajustes = {}) : ajustes_(std::move(ajustes)) {}

    static BaseDeDatosEquipos* De(const App& app) { return AreaBaseDeDatos::De<BaseDeDatosEquipos>(app); }

    // After a sign-in: the first record goes to the login screen's `RespuestaTengoEquipo`.
    void MirarSiTengoEquipo();
    // From the booking flow and the main menu: `ControlMiEquipo`, or the booking's team choice.
    void MirarSiTengoEquipo2() override;
    void MiembrosEquipo();
    void EditarEquipo(const QString& nombreEquipo);
    void EliminarMiembroEquipo(const QString& nombreMiembro);
    // With `ReiniciarJuego` (logout) a "done" signs out and starts the app afresh.
    void SalirDeEquipo(bool ReiniciarJuego);

    // The lookup form (both forms send the same).
    net::Form FormularioTengoEquipo() const;

private:
    Task<> MirarSiTengoEquipoCo(bool segundaForma);
    Task<> MiembrosEquipoCo();
    Task<> EditarEquipoCo(QString nombreEquipo);
    Task<> EliminarMiembroEquipoCo(QString nombreMiembro);
    Task<> SalirDeEquipoCo(bool reiniciar);

    AjustesEquipos ajustes_;
};

}  // namespace omb
