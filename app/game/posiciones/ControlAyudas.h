#pragma once
// `ControlAyudas`: the game scene's help overlays. Each overlay is a short bubble around one text
// (the overlay is the text's parent) shown for a few seconds; outside the tutorial each one is
// offered at most twice per device, counted in the stored preferences.

#include <QString>
#include <array>
#include <string>

#include "app/backend/ClavesPrefs.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

namespace ayudas {

// The overlays with a text of their own, in the order of their fields.
enum class Ayuda {
    BotonCentrar,
    Bola8,
    VisualizarMapa,
    Reloj,
    ValidarDireccion,
    Pistas,
    PistaPrincipal,
    Acertijos,
    Vuforia,
};
inline constexpr int kNumAyudas = 9;

// The overlay's text in the device's language (an English language name): Spanish, Basque and
// French have their own, every other language gets English.
QString TextoAyuda(Ayuda ayuda, std::string_view idioma);

inline constexpr double kSegundosVisible = 6.0;
inline constexpr const char* kObjetoValidar = "Validar";
inline constexpr double kSegundosAyudaAcertijo = 3.0;  // after the riddle opens

}  // namespace ayudas

class controlBaseJuego;

class ControlAyudas : public Component {
public:
    // The session whose moments offer the overlays (the game's start, the map, the trial screen,
    // a riddle opening); none: only the calls below show them.
    Ref<controlBaseJuego> baseJuego;
    ui::Text* ayuda = nullptr;  // the general bubble
    ui::Text* ayudaBola8 = nullptr;
    ui::Text* ayudaVisualizarMapa = nullptr;
    ui::Text* ayudaReloj = nullptr;
    ui::Text* ayudaValidarDireccion = nullptr;
    ui::Text* ayudaPistas = nullptr;
    ui::Text* ayudaPistaPrincipal = nullptr;
    ui::Text* ayudaAcertijos = nullptr;
    ui::Text* ayudaVuforia = nullptr;
    ui::Text* ayudaBotonCentrar = nullptr;
    bool tutoActivado = false;

    void ShowAyuda(const QString& key);
    void OcultarAyuda();
    void ShowAyudaCentrarMapa();
    void ShowAyudaReloj();
    void ShowAyudaValidarDireccion();
    void ShowAyudaPistas();
    void ShowAyudaPistaPrincipal();
    void ShowAyudaAcertijo(double tiempo);
    void ShowAyudaVuforia(double tiempo);
    void HideAyudaVisualizarMapa();
    void ConfiguraTextos();

    ui::Text* Texto(ayudas::Ayuda a) const;
    // The overlay around a text (its parent), shown or not.
    static bool Visible(const ui::Text* texto);

protected:
    void Start() override;
    void Update(double dt) override;

private:
    // Counts an offer and says whether the overlay may show.
    bool Ofrecer(const claves::ClaveEntero& contador, bool ignoraTutorial = false);
    void Mostrar(ui::Text* texto);
    Task<> MostrarLuego(ui::Text* texto, double segundos, const claves::ClaveEntero* contador, bool requiereValidar);
    Task<> OcultarLuego(ui::Text* texto, int vez, double segundos);
    void Ocultar(ui::Text* texto);
    std::size_t Indice(const ui::Text* texto) const;

    std::array<int, ayudas::kNumAyudas + 1> veces_{};
    bool juegoVisto_ = false, mapaVisto_ = false, pruebaVista_ = false, pistaVista_ = false,
         acertijoVisto_ = false;  // shows per overlay, so an old hide spares a new show
};

// The overlays under `parent` on an object "Ayudas": the bubbles "Ayuda", "AyudaBola8",
// "AyudaVisualizarMapa", "AyudaReloj", "AyudaValidarDireccion", "AyudaPistas",
// "AyudaPistaPrincipal", "AyudaAcertijos", "AyudaVuforia", "AyudaBotonCentrar", each with its "Texto".
ControlAyudas& ConstruirAyudas(GameObject& parent, Ref<controlBaseJuego> baseJuego);

}  // namespace omb
