#pragma once
// `SeleccionarEquipo`: one team button of the booking's team choice ("Equipo1", "Equipo2" ...
// inside `panelEquipos`), painted in the team's colour. Pressing a selectable one joins the team.

#include <QColor>
#include <QString>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class ControladorCodigoReserva;

// The colours a button is drawn with in each of its states.
class ColoresBoton : public ui::Node {
    OMB_NODE_PROP(QColor, normalColor, SetNormalColor, QColor(Qt::white))
    OMB_NODE_PROP(QColor, highlightedColor, SetHighlightedColor, QColor(245, 245, 245))
    OMB_NODE_PROP(QColor, pressedColor, SetPressedColor, QColor(200, 200, 200))
    OMB_NODE_PROP(QColor, selectedColor, SetSelectedColor, QColor(245, 245, 245))
    OMB_NODE_PROP(QColor, disabledColor, SetDisabledColor, QColor(200, 200, 200, 128))
    OMB_NODE_PROP(double, colorMultiplier, SetColorMultiplier, 1.0)
    OMB_NODE_PROP(double, fadeDuration, SetFadeDuration, 0.1)
};

class SeleccionarEquipo : public Component {
public:
    int IdPartida = 0;
    QString IdReserva;
    ui::Text* NombreEquipo = nullptr;
    ui::Text* cuantos = nullptr;
    ui::Text* cuantosTotal = nullptr;
    GameObject* panelCodigoPartida = nullptr;  // kept for the record; nothing uses them
    GameObject* panelSelectorEquipo = nullptr;
    GameObject* panelMeterseEquipoLleno = nullptr;
    // The booking controller the button belongs to (found above the button when not set).
    Ref<ControladorCodigoReserva> controlador;

    void UnirseEquipoPartida();
};

}  // namespace omb
