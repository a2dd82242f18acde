#pragma once
// Base of the menu gateway's area components (account, teams, booking). Each sits beside
// `BaseDeDatosInMenu` on the gateway object "DatabaseMenus", sends through its request step and
// lives exactly as long as it: when the shared core leaves (another scene opened beside the
// menu), the areas leave too, so no step of theirs outlives the core it uses.

#include <QString>
#include <string>

#include "app/backend/BaseDeDatosInMenu.h"
#include "engine/scene/App.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Observers.h"

namespace omb {

class AreaBaseDeDatos : public Component {
public:
    // The shared core beside this area, or nullptr once it has gone.
    BaseDeDatosInMenu* core() const;

    // The area component of type T beside the current gateway of the app, or nullptr.
    template <class T>
    static T* De(const App& app) {
        auto* gateway = BaseDeDatosInMenu::Instance(app);
        return gateway ? gateway->gameObject().GetComponent<T>() : nullptr;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

    // One exchange through the core's request step; without a core it fails as a connection error.
    Task<net::Reply> Enviar(net::Form form, backend::PostOptions options = {});
    // "Resend at once": the same form again (with its frame wait) until an exchange succeeds or
    // the service refuses the form (4xx, handed back for the screen's failure).
    Task<net::Reply> EnviarReenviando(net::Form form);
    // The connectivity probe; without a core, no connection.
    Task<bool> ProbarInternet(bool mostrarMensaje);

    Prefs& prefs() const;
    CredentialStore& credentials() const;
    Log& log() const;
    // The component T on the object of that name in any open scene, or nullptr.
    template <class T>
    T* Pantalla(const char* objectName) const {
        auto* object = app().scenes().Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    Ref<BaseDeDatosInMenu> core_;
    Observers::Token sceneLoaded_;
};

}  // namespace omb
