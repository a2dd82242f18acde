/*
 * Clears the stored session in two ways: `BorrarSesion` deletes every key in `kClavesSesion`,
 * while `ReseteaSesion` writes zeros and empty strings over a shorter list.
 */
#include "app/backend/SesionGuardada.h"

#include "app/backend/ClavesPrefs.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

void BorrarSesion(Prefs& prefs, CredentialStore& credentials) {
    for (const auto key : kClavesSesion) {
        if (key == kClaveCredencial) credentials.Delete(key);
        prefs.DeleteKey(key);  // a credential an older build kept in the plain store goes too
    }
}

// The booking id, e-mail, game id and tutorial keys are not touched here, though `BorrarSesion`
// deletes them. A new session key has to be considered for both lists.
void ReseteaSesion(Prefs& prefs, CredentialStore& credentials) {
    Guardar(prefs, claves::kLogueado, 0);
    Guardar(prefs, claves::kIdUsuario, "");
    Guardar(prefs, claves::kIdEquipo, 0);
    Guardar(prefs, claves::kUsuario, "");
    credentials.Write(kClaveCredencial, "");
    Guardar(prefs, claves::kNombreEquipo, "");
    Guardar(prefs, claves::kCapitanDelEquipo, 0);
    Guardar(prefs, claves::kIdCapitan, "");
    Guardar(prefs, claves::kPruebaActual, "");
    Guardar(prefs, claves::kHoraInicioPartida, "");
    Guardar(prefs, claves::kTiempoTotalDePartida, 0);
    Guardar(prefs, claves::kCuantosEnPruebaActual, 0);
    Guardar(prefs, claves::kCuantosEnPos, 0);
}

}  // namespace omb
