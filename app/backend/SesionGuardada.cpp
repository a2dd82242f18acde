#include "app/backend/SesionGuardada.h"

#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

void BorrarSesion(Prefs& prefs, CredentialStore& credentials) {
    for (const auto key : kClavesSesion) {
        if (key == kClaveCredencial) credentials.Delete(key);
        prefs.DeleteKey(key);  // a credential an older build kept in the plain store goes too
    }
}

void ReseteaSesion(Prefs& prefs, CredentialStore& credentials) {
    prefs.SetInt("Logueado", 0);
    prefs.SetString("idUsuario", "");
    prefs.SetInt("idEquipo", 0);
    prefs.SetString("usuario", "");
    credentials.Write(kClaveCredencial, "");
    prefs.SetString("nombreEquipo", "");
    prefs.SetInt("CapitanDelEquipo", 0);
    prefs.SetString("id_Capitan", "");
    prefs.SetString("pruebaActual", "");
    prefs.SetString("horaInicioPartida", "");
    prefs.SetInt("TiempoTotalDePartida", 0);
    prefs.SetInt("cuantosEnPruebaActual", 0);
    prefs.SetInt("cuantosEnPos", 0);
}

}  // namespace omb
