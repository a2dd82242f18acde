#pragma once
// The panels that ask for the location and camera permissions. The location panel also waits
// until the location service runs, telling the player what it is waiting for; both stay on
// screen with an explanation after a refusal, so the player can ask again with their button.
// Also the transient text (`PasadoPorCompis`). (The information tooltip is the menu's, on the
// adventure cards' feature icons.)

#include <QString>
#include <memory>

#include "engine/device/Permissions.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

namespace avisos {
inline constexpr double kPausaGPSDesactivado = 1.0;  // s between looks at the location switch
inline constexpr double kPausaPuntos = 0.2;          // s per frame of the waiting dots
inline constexpr const char* kTextoGPSListo = "GPS OKEY";
// The waiting text's dots: one, two, three, then one again.
QString Puntos(int i);
}  // namespace avisos

// What both panels share: the notice, the explanation panel with its text, and the answer of
// the system's permission dialog.
class AvisoPermiso : public Component {
public:
    GameObject* panelAviso = nullptr;  // the notice (the panel itself unless the design says)
    GameObject* panelMensajeExplicacion = nullptr;
    ui::Text* textoMensaje = nullptr;
    int i = 0;

    // Shows the explanation panel with the text of `mensaje`.
    void MostrarAviso(const QString& mensaje);
    void AceptarMensajeExplicacion() { Solicitar(); }

protected:
    virtual void Solicitar() = 0;
    void Ocultar();
    // Asks the system; `concedido` or the explanation of a refusal follow when it answers.
    void Pedir(device::Permission permiso, QString sinPermiso, QString denegado, std::function<void()> concedido);
    device::Permissions* permisos() const;

private:
    std::unique_ptr<device::PermissionRequest> pendiente_;
};

class ControladorAvisoGPS : public AvisoPermiso {
public:
    void AceptarAvisoGPSInicio() { SolicitarPermisoGPS(); }
    void SolicitarPermisoGPS();

protected:
    void OnEnable() override;
    void Solicitar() override { SolicitarPermisoGPS(); }

private:
    void ArrancarUbicacion();
    Task<> InicioUbicacion();
    bool arrancando_ = false;
};

class ControladorAvisoCamara : public AvisoPermiso {
public:
    void AceptarAvisoCamaraInicio() { SolicitarPermisoCamara(); }
    void SolicitarPermisoCamara();

protected:
    void OnEnable() override;
    void Solicitar() override { SolicitarPermisoCamara(); }
};

// A text shown for `espera` seconds; its object goes when the time is up.
class PasadoPorCompis : public Component {
public:
    double tiempo = 0;
    ui::Text* texto = nullptr;
    QString strTexto;
    double espera = 3;

protected:
    void Start() override;
    void Update(double dt) override;
};

// The location panel under `parent` on an object "AvisoGPS": the notice "Aviso" with its button
// "BotonAceptar", and the explanation "Explicacion" with "Texto" and "BotonAceptar".
ControladorAvisoGPS& ConstruirAvisoGPS(GameObject& parent, bool activo = true);
// The camera panel, the same way, on "AvisoCamara".
ControladorAvisoCamara& ConstruirAvisoCamara(GameObject& parent, bool activo = true);
// A transient text of key `clave` under `parent`, gone after `espera` seconds.
PasadoPorCompis& CrearPasadoPorCompis(GameObject& parent, const QString& clave, double espera);

}  // namespace omb
