#pragma once
// `ControladorBiblioteca`: the library panel of an adventure card. Each time the panel is shown it
// asks for the adventure's library in the player's language ("ObtenerBiblioteca") and lists the
// entries in reply order, every second one darker. An entry shows its title and either "see more"
// (it has a link) or its text cut to 60 characters; the map button when it has a place, its
// picture otherwise. Tapping an entry shows its whole text in the explanation popup (the text wins
// over the link) or opens its link. `DatoBiblioteca` is one entry.

#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/backend/CartelAviso.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class LoadAssetBundle;
class ControladorBiblioteca;

class DatoBiblioteca : public Component {
public:
    static constexpr int kCorte = 60;  // characters of a text listed whole

    Ref<ui::Text> txtTitulo;
    Ref<ui::Text> txtDato;
    GameObject* botMapa = nullptr;
    Ref<ui::Image> objImagen;
    Ref<ControladorBiblioteca> controladorBiblioteca;
    protocol::DatoBiblio datoBiblio;
    ui::Sprite ImagenSprite;  // the picture the explanation shows
    Ref<ui::Panel> fondo;

    // The text listed for a record: "see more" with a link, else the text, cut after 60 characters.
    static QString TextoListado(const protocol::DatoBiblio& dato, const QString& verMas);

    void DatoConstructor(const protocol::DatoBiblio& dato);
    void abrirExplicacionGrande();
    void abrirMapa();
};

class ControladorBiblioteca : public Component {
public:
    static constexpr double kSegundosNoInternet = 5.0;
    static constexpr int kTextoCorto = 100;  // shorter texts join the size bookkeeping
    static QColor ColorEntradaImpar() { return {96, 96, 96, 150}; }

    using PlantillaCartel = std::function<CartelAviso&(GameObject& parent)>;
    using PlantillaExplicacion = std::function<CartelExplicacion&(GameObject& parent)>;
    using PlantillaEntrada = std::function<DatoBiblioteca&(GameObject& contenedor)>;

    GameObject* canvasPrincipal = nullptr;
    PlantillaCartel plantillaCartel;
    GameObject* contenedor = nullptr;
    PlantillaEntrada plantillaEntrada;
    PlantillaExplicacion cartelExplicacion;
    std::vector<Ref<DatoBiblioteca>> listaDatos;
    GameObject* txtBibliotecaVacia = nullptr;
    GameObject* spinnerLoading = nullptr;
    GameObject* panelLista = nullptr;
    Ref<LoadAssetBundle> loadAssetBundle;
    // Bookkeeping of a size equalisation the library does not run; only the lists are filled.
    std::vector<Ref<ui::Text>> textosACambiar, textosAComparar, textosACambiar2;
    int cuantosDatos = -1;
    // The web maps address the map buttons open: <urlMapas>/maps?q=<Latitud>,<Longitud>.
    std::string urlMapas = "https://www.google.com";

    void ObtenerBiblioteca();
    void RecibeBiblioteca(const std::vector<protocol::DatoBiblio>& datos);
    void abrirExplicacionBiblioteca(const protocol::DatoBiblio& dato, const ui::Sprite& imagen);

protected:
    void OnEnable() override;

private:
    Task<> ObtenerBibliotecaCo();
    void CrearEntrada(const protocol::DatoBiblio& dato, int indice);
};

}  // namespace omb
