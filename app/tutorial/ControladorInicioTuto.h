#pragma once
// `ControladorInicioTuto`: the tutorial's start screen. It sends the player to a meeting point
// shown on the picture map and lets the tutorial start only there (developer mode aside).

#include <QString>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class PlanoImagen;
class Usuario;

inline constexpr const char* kEscenaInicioTutorial = "InicioTutorial";

namespace inicioTuto {
inline constexpr float kRadioEncuentro = 40.0f;  // m around the meeting point
inline constexpr const char* kPrimeraPrueba = "Tutorial 1";

enum class Texto { Titulo, Info, TituloAviso, Aviso, Direccion, Empezar, Continuar, Reiniciar, Volver, FueraDeLimites };
// The screen's own texts, by the device's language (Spanish, Basque, French; any other: English).
QString TextoInicio(Texto texto, std::string_view idioma);
// Metres between two points, one minute of arc being 1852 m, in 32-bit floats.
float Distancia(float lat, float lon, float lat0, float lon0);
}  // namespace inicioTuto

class ControladorInicioTuto : public Component {
public:
    GameObject* panelPrincipal = nullptr;
    ui::Button* botStart = nullptr;
    GameObject* panelAvisoTutoEmpezado = nullptr;
    GameObject* mapa = nullptr;  // the picture map with its camera and canvas
    Ref<Usuario> user;
    Ref<PlanoImagen> camScript;
    GameObject* marcador = nullptr;
    GameObject* puntoUsuario = nullptr;
    GameObject* botCentrar = nullptr;
    double marcadorLat = 43.257332, marcadorLong = -2.924147;  // Plazuela de Santiago
    float posicion[2] = {0, 0};
    float posicionDondeIr[2] = {0, 0};
    float distanciaADestino = 0;
    bool heVibrado = false;
    ui::Text *txtTitulo = nullptr, *txtInfo = nullptr, *txtTituloAviso = nullptr, *txtAviso = nullptr,
             *txtDireccion = nullptr, *txtEmpezar = nullptr, *txtContinuar = nullptr, *txtReiniciar = nullptr,
             *txtVolver = nullptr, *txtFueraDeLimites = nullptr;
    GameObject* panelMapa = nullptr;
    GameObject* canvases = nullptr;

    void PulsaBotEmpezar();
    void PulsaBotReiniciar();
    void PulsaBotContinuar() {}
    void PulsaBotMapa();
    void ShowMapa();
    void HideMapa();
    void PulsaBotCentrar();
    void PulsaBotVolverPrincipalMenu();
    bool MapaVisible() const;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    Task<> CentrarLuego();
    void PonerTextos();
};

// The scene "InicioTutorial".
void ConstruirInicioTutorial(class Scene& scene);

}  // namespace omb
