#pragma once
// Where the menu's screens hand over to each other. Each point is a narrow interface implemented
// by the component that owns the behaviour (the loading window, the adventure cards and carousel,
// the booking flow, the team lookup). Callers look the point up when they need it and skip a
// screen that is not open, so every screen builds, runs and is tested on its own.

#include <QString>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

// The loading window; its component sits on the main menu's `panelCargarAventuras`.
class IVentanaCarga {
public:
    virtual ~IVentanaCarga() = default;
    // Shows the notices and closes the window (`vaciar` has no effect).
    virtual void CerrarVentanaCarga(bool vaciar) = 0;
};

// An adventure card's game controls, on every object tagged kTagFichaAventura.
inline constexpr const char* kTagFichaAventura = "FichaAventura";
class IFichaAventura {
public:
    virtual ~IFichaAventura() = default;
    // Asks the backend for the player's status of the card's adventure.
    virtual void ComprobarAventuraUsuario() = 0;
};

// The adventure carousel controller, below the main menu's `panelSelectorNivel`.
class ISelectorNivel {
public:
    virtual ~ISelectorNivel() = default;
    // Shows or hides every card's data panel; with `estado` true the cards refresh their status.
    virtual void MostrarPanelesCompletos(bool estado) = 0;
};

// The booking flow (the booking controller).
class IFlujoReserva {
public:
    virtual ~IFlujoReserva() = default;
    virtual void PintarSeleccionEquipo() = 0;
    virtual void ObtenerAventuras() = 0;
    // Opens the booking screen at its code panel, from wherever the player asks for it.
    virtual void AbrirCodigoReserva() = 0;
};

// The team lookup of the booking flow and the main menu (on the gateway object "DatabaseMenus").
class IConsultaEquipo {
public:
    virtual ~IConsultaEquipo() = default;
    virtual void MirarSiTengoEquipo2() = 0;
};

// The first component implementing I across the open scenes (the app-lifetime area first), or nullptr.
template <class I>
I* BuscarEnEscenas(App& app) {
    const auto all = app.scenes().FindAll<I>();
    return all.empty() ? nullptr : all.front();
}

// The first component implementing I on `object` or below it, or nullptr.
template <class I>
I* BuscarBajo(GameObject* object) {
    return object ? object->GetComponentInChildren<I>() : nullptr;
}

// Runs the gateway's connectivity probe (its popup on failure) and calls `conectado` on the
// screen when connected. The probe belongs to the gateway, so a screen gone meanwhile is skipped.
template <class C>
void ProbarConexion(C& screen, std::function<void(C&)> conectado) {
    auto* gateway = BaseDeDatosInMenu::Instance(screen.app());
    if (!gateway) return;
    gateway->CheckInternetConnection(true, [self = RefTo(screen), conectado = std::move(conectado)](bool ok) {
        if (auto* live = self.get(); live && ok) conectado(*live);
    });
}

// Every adventure card of the open scenes asks for its status again.
inline void ComprobarTodasLasFichas(App& app) {
    for (GameObject* card : app.scenes().FindWithTag(kTagFichaAventura))
        if (auto* controls = card->GetComponentInChildren<IFichaAventura>()) controls->ComprobarAventuraUsuario();
}

// Opens the booking screen of the open scenes; false when there is none.
inline bool AbrirCodigoReserva(App& app) {
    auto* booking = BuscarEnEscenas<IFlujoReserva>(app);
    if (booking) booking->AbrirCodigoReserva();
    return booking != nullptr;
}

}  // namespace omb
