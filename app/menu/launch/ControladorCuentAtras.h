#pragma once
// The countdown to the booked start, kept to the backend's clock: the time left comes from the
// backend's own "now" at every synchronisation, and only the seconds since then from this device.
// It rotates tips while it runs and, at zero, marks the game active and opens the game scene.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/loop/UtilTimer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class InicioAventura;

// A tip card: text, optional picture, background colour.
class Consejo : public Component {
public:
    ui::Panel* fondo = nullptr;
    ui::Text* consejoTexto = nullptr;
    ui::Image* consejoImagen = nullptr;

    void CargarConsejo(const protocol::DatoConsejo& dato);
};

class ControladorCuentAtras : public Component {
public:
    static constexpr const char* kObjeto = "panelCuentaAtras";

    ui::Text* txtCuentaAtras = nullptr;
    std::int32_t secondsCuentaAtras = 0;  // seconds left at the last synchronisation
    std::optional<UtilTimer> temporizadorCuentaAtras;
    Ref<InicioAventura> loadAssetBundle;
    bool bAvisoCambiado = false;
    bool bObtenerCuentaAtras = false;
    bool bCuentaAtrasActiva = false;
    Ref<Consejo> consejo;
    std::vector<protocol::DatoConsejo> datosConsejos;

    void AbrirCuentaAtras(Ref<InicioAventura> load);
    void ObtenerConsejos();
    void ObtenerCuentaAtras();
    void CerrarVentanaPantallaBloqueada();

    void ResObtenerConsejos(std::optional<std::vector<protocol::DatoConsejo>> dato);
    void ResObtenerCuentaAtras(std::optional<std::vector<protocol::DataCuentaAtras>> dato);

    // m:ss, minutes unpadded (9:05, 0:59).
    static QString Formato(std::int64_t segundos);

protected:
    void OnEnable() override;
    void Update(double dt) override;

private:
    void SiguienteConsejo();
    void ErrorConexion();
};

}  // namespace omb
