#pragma once
// `ControladorTutorial2`: the guided help's speech bubble. Game moments announce steps; a step
// opens the bubble by itself or only lights the help button's alert, and once seen it is not
// announced again that day (stored steps remember it across the day's games).

#include <QString>
#include <array>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

enum class ePasosTutorial {
    Hola = 0,
    DondeIr = 1,
    OrdenaLetras = 2,
    NoSeleccionarDestino = 3,
    ApareceranPistas = 4,
    TerceraPista = 5,
    BuscaEntorno = 6,
    Mapa = 7,
    Equipos = 8,
    DosUltimasIguales = 9,
    Bonus = 10,
};
std::string_view NombrePaso(ePasosTutorial paso);

struct PasoTutorial {
    ePasosTutorial Paso = ePasosTutorial::Hola;
    bool MostrarAuto = true;            // opens the bubble by itself; otherwise only announced
    bool UnaVez = false;                // never the step the help button recalls
    bool GuardarEnPreferencias = true;  // its seen-flag is stored
    int Visto = 0;
};

// The design's step list.
std::vector<PasoTutorial> PasosDelJuego();

namespace tutorial {
inline constexpr const char* kClipMostrado = "MensajeMostrado";
inline constexpr const char* kClipOcultado = "MensajeOcultado";
inline constexpr const char* kSonidoAlerta = "alertaAyuda";
inline constexpr double kSegundosBotonAyuda = 10.0;
// "dd-MM-yyyy" of a wall-clock instant in local time.
QString Fecha(std::int64_t wallMillis);
}  // namespace tutorial

class ControladorTutorial2 : public Component {
public:
    GameObject* ayuda = nullptr;  // the bubble
    ui::Text* textoAyuda = nullptr;
    GameObject* AlertaAyuda = nullptr;
    std::function<void(const char*)> audioSourceAyuda;  // plays the alert
    std::vector<PasoTutorial> pasosTutorial;
    const PasoTutorial* pasoFijado = nullptr;

    void TutorialPaso(ePasosTutorial paso, int tiempoLanzar, int tiempoQuitar);
    void MostrarTutorial();
    void OcultarTutorial();
    void MarcarPasoVisto(ePasosTutorial paso);
    // The animator's state: "Mostrar" and the clip it ends in.
    bool Mostrar() const { return mostrar_; }
    const char* ClipActual() const { return mostrar_ ? tutorial::kClipMostrado : tutorial::kClipOcultado; }

protected:
    void Start() override;  // the daily reset, once the design has set the steps

private:
    void SetMostrar(bool on);
    void ReinicioDiario();
    Task<> MostrarPaso(std::size_t indice, int tiempoLanzar, int tiempoQuitar);
    Task<> OcultarLuego(int vez, double segundos);
    void OcultarTrasSegundos(double segundos);
    bool mostrar_ = false;
    int ocultaciones_ = 0;
};

// The bubble under `parent` on "AyudaTutorial": "Globo" with "Texto", and the help button
// "BotonAyuda" with its alert "Alerta".
ControladorTutorial2& ConstruirAyudaTutorial(GameObject& parent, std::function<void(const char*)> sonido);

}  // namespace omb
