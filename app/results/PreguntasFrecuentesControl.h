#pragma once
// `PreguntasFrecuentesControl`: the frequently asked questions screen. Each time it is shown it
// asks for the questions in the player's language ("ObtenerPreguntasFrecuentes") and lists them,
// each collapsed to its question and opened to show its answer. Closing removes the entries, so
// the next showing lists a fresh reply. `PreguntaFrecuente` is one entry.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"
#include "protocol/Records.h"

namespace omb {

class PreguntaFrecuente : public Component {
public:
    GameObject* HeaderExpandir = nullptr;  // collapsed: the question and an open mark
    GameObject* HeaderEncoger = nullptr;   // expanded: the question and a close mark
    Ref<ui::Text> Respuesta;

    void Rellenar(const protocol::DatoPreguntasFrecuentes& dato);
    void Expandir(bool abierta);
    bool abierta() const { return HeaderEncoger && HeaderEncoger->activeSelf(); }
};

class PreguntasFrecuentesControl : public Component {
public:
    static constexpr const char* kObjeto = "PreguntasFrecuentes";
    using PlantillaPregunta = std::function<PreguntaFrecuente&(GameObject& contenedor)>;

    PlantillaPregunta plantillaPregunta;
    GameObject* contenedor = nullptr;
    std::vector<Ref<PreguntaFrecuente>> listaPreguntas;
    GameObject* spinnerLoading = nullptr;

    static PreguntasFrecuentesControl* De(App& app);

    void Abrir() { gameObject().SetActive(true); }
    void RecibePreguntasFrecuentes(const std::vector<protocol::DatoPreguntasFrecuentes>& datos);
    void CerrarPreguntasFrecuentes();

protected:
    void OnEnable() override;

private:
    Task<> Pedir();
    void Quitar();
};

// The questions screen "PreguntasFrecuentes", hidden, over `canvas`, and the support sheet's
// button "BotonPreguntasFrecuentes" that opens it (when the sheet is there).
PreguntasFrecuentesControl& BuildPreguntasFrecuentes(GameObject& canvas);

}  // namespace omb
