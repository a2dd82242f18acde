#pragma once
// `BaseDeDatosAventuras`: the adventure area of the menu gateway, a component beside
// `BaseDeDatosInMenu` on "DatabaseMenus": the tutorial game requested by e-mail.

#include <QString>
#include <optional>

#include "engine/scene/Component.h"

namespace omb {

class VentanaTutorial;

// "CrearPartidaTutorial" without an address (the senders that get the booking code back): the
// reply's text, whose trimmed form is stored as "IdReserva"; nothing when it failed (logged).
Task<std::optional<QString>> PedirPartidaTutorial(App& app, int idAventura);

class BaseDeDatosAventuras : public Component {
public:
    static constexpr int kSegundosError = 3;

    // The adventure area of the app's current menu gateway, or nullptr.
    static BaseDeDatosAventuras* De(const App& app);

    // "CrearPartidaTutorial" with the address; the backend mails the booking code. The window
    // hears of success; a failure shows "ErrorInesperado".
    void CrearPartidaTutorial(VentanaTutorial& ventana, int idAventura, const QString& email);

private:
    Task<> CrearPartidaTutorialCo(Ref<VentanaTutorial> ventana, int idAventura, std::string email);
};

}  // namespace omb
