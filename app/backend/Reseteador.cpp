/*
 * Hands the app's two stores to `ReseteaSesion`, which does the actual reset.
 */
#include "app/backend/Reseteador.h"

#include "app/backend/SesionGuardada.h"
#include "engine/scene/App.h"
#include "engine/store/CredentialStore.h"
#include "engine/store/Prefs.h"

namespace omb {

void Reseteador::Resetea() { ReseteaSesion(app().Get<Prefs>(), app().Get<CredentialStore>()); }

}  // namespace omb
