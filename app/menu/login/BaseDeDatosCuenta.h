#pragma once
// `BaseDeDatosCuenta`: the account operations of the menu gateway, beside `BaseDeDatosInMenu` on
// "DatabaseMenus": sign-in, the silent re-login, the profile change and the account deletion.
// Replies go to the login screen ("controladorMenuLogin"); the silent re-login's reply goes to
// the booking flow, which decides what follows.

#include <QString>
#include <optional>
#include <vector>

#include "app/menu/hub/AreaBaseDeDatos.h"
#include "protocol/Records.h"

namespace omb {

// The booking controller's handler of the silent re-login: no record when it was refused.
class IRespuestaLoginAuto {
public:
    virtual ~IRespuestaLoginAuto() = default;
    virtual void RespuestaLoginAuto(std::optional<protocol::DatoUsuario> dato, bool soloLogin) = 0;
};

// What a profile change came back with.
struct RespuestaModificarUsuario {
    enum class Resultado { Fallo, UsuarioYaExiste, Modificado };
    Resultado resultado = Resultado::Fallo;
    protocol::DataUpdateUser dato;  // the first record when Modificado
};

class BaseDeDatosCuenta : public AreaBaseDeDatos {
public:
    static constexpr const char* kPantallaLogin = "controladorMenuLogin";

    static BaseDeDatosCuenta* De(const App& app) { return AreaBaseDeDatos::De<BaseDeDatosCuenta>(app); }

    void Login(const QString& usuario, const QString& password);
    void LoginAuto(bool soloLogin);
    void UpdateUser(const QString& idUsuario, const QString& usuario, const QString& email, const QString& telefono,
                    const QString& password);
    void DeleteUser();

private:
    Task<> LoginCo(QString usuario, QString password);
    Task<> LoginAutoCo(bool soloLogin);
    Task<> UpdateUserCo(net::Form form);
    Task<> DeleteUserCo();
};

}  // namespace omb
