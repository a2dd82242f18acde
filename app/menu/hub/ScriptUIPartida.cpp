/*
 * Lends the carousel panel to a screen: showing the screen copies the placeholder's anchors and
 * offsets onto the carousel, and hiding it puts the remembered ones back. It also closes the error
 * panel and opens a map at the stored coordinates.
 */
#include "app/menu/hub/ScriptUIPartida.h"

#include <QUrl>

#include "engine/device/UrlOpener.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

ScriptUIPartida::Lugar ScriptUIPartida::De(const ui::Layout& layout) {
    return {layout.anchorMin(), layout.anchorMax(), layout.offsetMin(), layout.offsetMax()};
}

void ScriptUIPartida::Poner(ui::Layout& layout, const Lugar& lugar) {
    layout.SetAnchors(lugar.anchorMin, lugar.anchorMax);
    layout.SetOffsetMin(lugar.offsetMin);
    layout.SetOffsetMax(lugar.offsetMax);
}

ui::Layout* ScriptUIPartida::Carrusel() const {
    return panelSelectorNivel ? panelSelectorNivel->GetComponent<ui::Layout>() : nullptr;
}

void ScriptUIPartida::Recordar() {
    // Remembers once only: reading again while the carousel is moved would take the borrowed place
    // for the original.
    if (recordado_) return;
    if (auto* layout = Carrusel()) {
        inicial_ = De(*layout);
        recordado_ = true;
    }
}

// The builder wires the fields after adding the component, so the first showing happens here.
void ScriptUIPartida::Start() {
    Recordar();
    if (!movido_) OnEnable();
}

void ScriptUIPartida::OnEnable() {
    Recordar();
    auto* carousel = Carrusel();
    auto* place = posicionSelectorNivel ? posicionSelectorNivel->GetComponent<ui::Layout>() : nullptr;
    if (!carousel || !place) return;
    Poner(*carousel, De(*place));
    movido_ = true;
}

void ScriptUIPartida::OnDisable() {
    auto* carousel = Carrusel();
    // Without a move there is nothing to undo, and `inicial_` may not have been filled yet.
    if (!carousel || !movido_) return;
    Poner(*carousel, inicial_);
    movido_ = false;
}

void ScriptUIPartida::DesactivarPanelError() {
    if (panelError) panelError->SetActive(false);
}

// Latitude "40.5" and longitude "-3.7" give the map host followed by "/maps?q=40.5,-3.7"; the
// comma between them is added unescaped.
QString ScriptUIPartida::DireccionMapa() const {
    return ajustes_.hostMapas + "/maps?q=" + QString::fromLatin1(QUrl::toPercentEncoding(Latitud, ".-")) + "," +
           QString::fromLatin1(QUrl::toPercentEncoding(Longitud, ".-"));
}

void ScriptUIPartida::abrirMapa() {
    const QString url = DireccionMapa();
    app().log().Info("abrir mapa: " + url.toStdString());
    if (auto* opener = app().TryGet<device::UrlOpener>()) opener->Open(url.toStdString());
}

}  // namespace omb
