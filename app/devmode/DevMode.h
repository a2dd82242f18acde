#pragma once
// `DevMode`: the main menu's hidden developer panel, for testing on the street. Eight taps on a
// hidden control switch developer mode on or off (stored, so it survives restarts). The panel
// shows the device's location readings, lists the stored preferences, sets an integer one or
// clears them all, opens any registered scene directly, and switches the camera riddles' test
// overlays ("ModoPrueba") and the out-of-area panel ("MostrarFueraLimites").

#include <QString>
#include <cstddef>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class DevMode : public Component {
public:
    static constexpr int kToquesParaCambiar = 8;
    static constexpr int kSegundosActualizarPorDefecto = 7;
    static constexpr int kEsperasLocation = 20;
    // The preference setter's fields: a key name, and a 32-bit integer in decimal with its sign.
    static constexpr std::size_t kBytesClave = 64;
    static constexpr int kCaracteresValor = 11;

    bool NoDesactivar = false;  // kept for the record; nothing uses it
    Ref<ui::Text> mensajeErrorDev;
    Ref<ui::Toggle> CheckGPSActivado;
    Ref<ui::Toggle> CheckAutoRefrescarMensaje;
    Ref<ui::Toggle> CheckFueraLimites;
    Ref<ui::Toggle> CheckModoPrueba;
    GameObject* CanvasMenuPrincipal = nullptr;  // the developer panel
    Ref<ui::InputField> textoClave;             // the preference to set
    Ref<ui::InputField> campoValor;             // its integer value
    int contadorClicks = 0;
    int intentos = 0;
    GameObject* panelListaPrefs = nullptr;
    Ref<ui::Text> textoListaPrefs;
    Ref<ui::InputField> CuantasCheckBBDD;  // kept for the record; nothing uses it
    Ref<ui::Dropdown> dropdownVentanas;

    void ActivarModDev();
    void AbrirVentana();
    void Limpiar();
    void GuardarPreferencia();
    void CambiarMostrarFueraLimites(bool on);
    void CambiarModoPrueba(bool on);
    void ListarPreferencias();
    void GPSPruebasStart();
    void GPSPruebasStop();
    void GPSPruebasVerMensajes();

    // The preference list as the list action shows it.
    QString TextoPreferencias() const;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    Task<> PruebaLocation();
    void Escribir(const QString& texto);
    void Anadir(const QString& texto);
    QString Detalles() const;
};

}  // namespace omb
