#pragma once
// The two popups through which gateways and screens report to the player: `CartelAviso` (title
// and body) and `CartelExplicacion` (title, picture and body). Titles and bodies are text keys,
// looked up in the dictionary. A popup with `espera` > 0 closes itself that many seconds after it
// was last filled and ignores its close button; with `espera` 0 it stays until closed.

#include <QString>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

class CartelAviso : public Component {
public:
    // The title, body and close button are found below the popup object under these names.
    static constexpr const char* kTitulo = "Titulo";
    static constexpr const char* kTexto = "Texto";
    static constexpr const char* kBotonCerrar = "BotonCerrar";

    explicit CartelAviso(double esperaInicial = 0.0) : espera(esperaInicial) {}

    double tiempo = 0.0;  // app time of the last fill
    ui::Text* titulo = nullptr;
    ui::Text* texto = nullptr;
    double espera;

    void LanzarAviso(const QString& tituloAviso, const QString& textoAviso, double segundos);
    void LanzarAviso(const QString& tituloAviso, const QString& textoAviso, const QString& textoAvisoAnadido,
                     double segundos);
    // The close button: only a popup that does not close by itself can be closed.
    void DestruirAviso();
    bool Closed() const { return closed_; }
    // Closes the popup whatever its wait (a successful connectivity probe clears its warning).
    void Cerrar() { Close(); }

protected:
    void Awake() override;
    void Update(double dt) override;

    // Shared by both popups: fills title and body. `lookUp` false shows the texts as given (trimmed).
    void Fill(const QString& title, const QString& body, const QString& appended, double segundos, bool lookUp);
    void Close();

private:
    ui::Button* cerrar_ = nullptr;
    ui::Vec2 titleAnchorMin_, titleAnchorMax_;
    bool closed_ = false;
};

class CartelExplicacion : public CartelAviso {
public:
    static constexpr const char* kImagen = "Imagen";

    explicit CartelExplicacion(double esperaInicial = 0.0) : CartelAviso(esperaInicial) {}

    ui::Image* imagen = nullptr;
    bool messageAccepted = false;

    void LanzarExplicacion(const QString& tituloExplicacion, const QString& textoExplicacion,
                           const ui::Sprite& imagenExplicacion, double segundos);
    void LanzarExplicacion(const QString& tituloExplicacion, const QString& textoExplicacion,
                           const QString& textoExplicacionAnadido, double segundos);
    // Title and text are shown as given (trimmed), not looked up: library texts come ready-made.
    void LanzarExplicacionBiblioteca(const QString& tituloExplicacion, const QString& textoExplicacion,
                                     const ui::Sprite& imagenExplicacion, double segundos);
    void DestruirExplicacion() { DestruirAviso(); }

protected:
    void Awake() override;
};

// The popup templates of the screen design: each builds a popup under `parent` and returns it.
// `espera` is the template's starting wait.
CartelAviso& CrearCartelAviso(GameObject& parent, double espera = 0.0);
CartelExplicacion& CrearCartelExplicacion(GameObject& parent, double espera = 0.0);

}  // namespace omb
