#pragma once
// `ListaIdiomas`: the language choice of the loading window. Each time its dropdown is shown it
// offers the languages the backend lists ("ObtenerIdiomas"), with their flags, and preselects the
// player's language; a confirmed choice ("IdiomaSeleccionado") skips it on later starts.

#include <QString>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class ControladorCargarJuego;

class ListaIdiomas : public Component {
public:
    // The option preselected when the player's language is not in the list.
    static constexpr const char* kIdiomaPorDefecto = "English";

    // Each language record with the option made for it, in reply order.
    std::vector<std::pair<protocol::Idioma, ui::Dropdown::Option>> opciones;
    Ref<ui::Dropdown> dListaIdiomas;
    std::vector<protocol::Idioma> idiomas;
    Ref<ui::Button> botonAceptarIdioma;
    Ref<ui::Button> botonCargando;
    Ref<ControladorCargarJuego> controladorCargarJuego;

    // The player picked an option: its language is stored and every text is shown in it at once.
    void SetIdioma();
    // A flag sent as Base64 text; nothing when it is not a picture.
    static ui::Sprite CargarImagenArray(std::string_view image);

protected:
    void OnEnable() override;

private:
    Task<> EleccionIdioma();
};

// Puts the language list on the loading window's dropdown and wires the dropdown and the accept
// button. Expects the nodes BuildVentanaCarga makes (it looks up "botonCargando" by name).
ListaIdiomas& BuildListaIdiomas(ControladorCargarJuego& ventana);

}  // namespace omb
