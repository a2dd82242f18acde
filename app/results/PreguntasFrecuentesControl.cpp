/*
 * Builds a question-and-answer list and runs its fetch, fill and clear cycle.
 * BuildPreguntasFrecuentes wires the widgets and the entry factory while the screen is hidden, so
 * OnEnable finds them set once the screen is shown. From there Pedir awaits the data, and
 * RecibePreguntasFrecuentes makes one entry per record through plantillaPregunta and Rellenar.
 * listaPreguntas records what was made so that Quitar can destroy it before a refill or on
 * closing.
 */
#include "app/results/PreguntasFrecuentesControl.h"

#include "app/menu/common/Construir.h"
#include "app/results/BaseDeDatosResultados.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

using namespace menu;  // NOLINT(google-build-using-namespace)

// Both headers carry their own "Pregunta" label, and only one header is visible at a time, so the
// text goes into both. A missing header or label is skipped.
void PreguntaFrecuente::Rellenar(const protocol::DatoPreguntasFrecuentes& dato) {
    const QString pregunta = QString::fromStdString(dato.Pregunta);
    for (GameObject* header : {HeaderExpandir, HeaderEncoger})
        if (auto* texto = header ? header->Find("Pregunta") : nullptr)
            if (auto* t = texto->GetComponent<ui::Text>()) t->SetText(pregunta);
    if (auto* t = Respuesta.get()) t->SetText(QString::fromStdString(dato.Respuesta));
    // The answer label is built active, so this call is what makes a new entry start collapsed.
    Expandir(false);
}

// Swaps the two headers and shows the answer only when open. abierta() reads the state back from
// HeaderEncoger, so the headers and the answer have to change together here.
void PreguntaFrecuente::Expandir(bool abrir) {
    Mostrar(HeaderExpandir, !abrir);
    Mostrar(HeaderEncoger, abrir);
    if (auto* t = Respuesta.get()) t->gameObject().SetActive(abrir);
}

PreguntasFrecuentesControl* PreguntasFrecuentesControl::De(App& app) {
    return app.scenes().Find<PreguntasFrecuentesControl>(kObjeto);
}

void PreguntasFrecuentesControl::OnEnable() {
    // Drops a request left from an earlier showing, so that two replies cannot both fill the list.
    StopAllTasks();
    StartTask(Pedir());
}

Task<> PreguntasFrecuentesControl::Pedir() {
    Mostrar(spinnerLoading, true);
    auto* area = BaseDeDatosResultados::De(app());
    if (!area) co_return;
    // The coroutine is suspended here until the reply comes. StopAllTasks can end it at this
    // point, and then nothing below runs.
    const auto datos = co_await area->ObtenerPreguntasFrecuentes();
    Mostrar(spinnerLoading, false);
    // An empty result leaves the list as it was; only a reply with data replaces the entries.
    if (datos) RecibePreguntasFrecuentes(*datos);
}

// The list holds references rather than owning the entries, so one that is already gone reads as
// null and is skipped. Destroying comes before clear(), which would lose the way to reach them.
void PreguntasFrecuentesControl::Quitar() {
    for (const auto& ref : listaPreguntas)
        if (auto* p = ref.get()) p->gameObject().Destroy();
    listaPreguntas.clear();
}

void PreguntasFrecuentesControl::RecibePreguntasFrecuentes(
    const std::vector<protocol::DatoPreguntasFrecuentes>& datos) {
    // Clearing first makes a second call replace the list instead of appending to it: three
    // entries followed by a reply of two leaves two. An empty reply leaves none.
    Quitar();
    if (!contenedor || !plantillaPregunta) return;
    for (const auto& dato : datos) {
        auto& pregunta = plantillaPregunta(*contenedor);
        pregunta.Rellenar(dato);
        listaPreguntas.push_back(RefTo(pregunta));
    }
}

void PreguntasFrecuentesControl::CerrarPreguntasFrecuentes() {
    // The pending request is stopped before the entries go, otherwise a late reply could fill the
    // list again behind the closed screen.
    StopAllTasks();
    Quitar();
    gameObject().SetActive(false);
}

namespace {

PreguntaFrecuente& ConstruirPregunta(GameObject& contenedor) {
    auto& object = contenedor.AddChild("PreguntaFrecuente");
    object.AddComponent<ui::Layout>();
    object.AddComponent<ui::Panel>().SetStyle("faqEntry");
    auto& pregunta = object.AddComponent<PreguntaFrecuente>();
    // The button handlers capture this reference instead of a raw pointer, so a press after the
    // entry is gone does nothing.
    const auto self = RefTo(pregunta);
    auto& expandir = Boton(object, "HeaderExpandir", "", "faqHeader", Caja{{0, 0}, {1, 1}}, [self] {
        if (auto* p = self.get()) p->Expandir(true);
    });
    Texto(expandir.gameObject(), "Pregunta", "", "faqQuestion", Caja{{0.04, 0}, {0.86, 1}}, 17);
    // Covers the same area as the other header and starts inactive, which matches the collapsed
    // state.
    auto& encoger = Boton(
        object, "HeaderEncoger", "", "faqHeaderOpen", Caja{{0, 0}, {1, 1}},
        [self] {
            if (auto* p = self.get()) p->Expandir(false);
        },
        false);
    Texto(encoger.gameObject(), "Pregunta", "", "faqQuestion", Caja{{0.04, 0}, {0.86, 1}}, 17);
    pregunta.HeaderExpandir = &expandir.gameObject();
    pregunta.HeaderEncoger = &encoger.gameObject();
    pregunta.Respuesta = RefTo(Texto(object, "Respuesta", "", "faqAnswer", Caja{{0.04, 0}, {0.96, 1}}, 15));
    return pregunta;
}

}  // namespace

PreguntasFrecuentesControl& BuildPreguntasFrecuentes(GameObject& canvas) {
    auto& screen =
        Panel(canvas, PreguntasFrecuentesControl::kObjeto, "screen", Caja{{0, 0}, {1, 1}}, false).gameObject();
    auto& control = screen.AddComponent<PreguntasFrecuentesControl>();
    Texto(screen, "Titulo", "PreguntasFrecuentesTitulo", "title", Caja{{0.06, 0.88}, {0.94, 0.96}}, 24);
    auto& scroll = Objeto(screen, "scrollRect", Caja{{0.04, 0.14}, {0.96, 0.86}});
    scroll.AddComponent<ui::ScrollView>().SetStyle("list");
    control.contenedor = &Objeto(scroll, "contenedor", Caja{{0, 0}, {1, 1}});
    control.spinnerLoading =
        &Imagen(screen, "spinnerLoading", "", "spinner", Caja{{0.4, 0.46}, {0.6, 0.54}}).gameObject();
    control.spinnerLoading->SetActive(false);
    Boton(screen, "botonCerrar", "Cerrar", "primary", Caja{{0.2, 0.03}, {0.8, 0.11}},
          Accion(RefTo(control), &PreguntasFrecuentesControl::CerrarPreguntasFrecuentes));
    // Entries are made through this function object, so another entry design can be set without
    // touching RecibePreguntasFrecuentes.
    control.plantillaPregunta = ConstruirPregunta;
    if (auto* sheet = canvas.Find("panelSoporte")) {
        auto& abrir = Boton(*sheet, "BotonPreguntasFrecuentes", "PreguntasFrecuentes", "secondary",
                            Caja{{0.08, 0.13}, {0.92, 0.2}});
        // The support sheet is hidden before the questions open. Abrir only activates the screen;
        // the request follows from OnEnable.
        abrir.onClick.AddListener([sheet, self = RefTo(control)] {
            sheet->SetActive(false);
            if (auto* c = self.get()) c->Abrir();
        });
    }
    return control;
}

}  // namespace omb
