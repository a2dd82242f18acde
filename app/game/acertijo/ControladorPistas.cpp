/*
 * Carries a riddle's text clue from a countdown to a panel the team can open. `InicializarPistas`
 * takes the trial from `baseJuego` and arms the timer, `Update` turns the timer into the button's
 * fill and announces the clue once, and the button's click goes to `MostrarPistaActual`.
 * `pruebaInicializada` gates `Update`, so nothing runs before a successful `InicializarPistas` or
 * after `BorrarPistas`. `ConstruirPistas` sets `baseJuego`, without which no trial is found.
 */
#include "app/game/acertijo/ControladorPistas.h"

#include <algorithm>

#include "app/content/dictionary/TextManager.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "protocol/Replies.h"

namespace omb {

// `BorrarPistas` has to run between two riddles: the early returns here leave the button and
// `pruebaInicializada` as they were, and count on both being off.
void ControladorPistas::InicializarPistas() {
    pistaLanzada = false;
    prueba = baseJuego ? baseJuego->pruebaEscritableActual : nullptr;
    if (!prueba) return;
    const QString texto =
        TextManager::SetText(app(), QStringLiteral("PistaAcertijo_") + QString::number(prueba->IdPrueba));
    // The two strings mark a text that was not found; without this test they would be shown to the
    // players as the clue.
    if (prueba->tiempoPistaAcertijo == 0 || texto == QLatin1String("WRONG KEY") ||
        texto == QLatin1String("WRONG PLACE"))
        return;
    if (textoPista1) textoPista1->SetText(texto);
    maxTime = prueba->tiempoPistaAcertijo;
    timerPista.emplace(app().clock(), static_cast<std::int32_t>(prueba->tiempoPistaAcertijo));
    if (botonPistas) {
        botonPistas->gameObject().SetActive(true);
        // Visible but locked until `Update` sees the timer end.
        botonPistas->SetInteractable(false);
    }
    if (marcoAviso) marcoAviso->SetActive(false);
    pruebaInicializada = true;
}

void ControladorPistas::Update(double) {
    if (!pruebaInicializada) return;
    // `maxTime > 0` guards the division below.
    const bool legible = timerPista.has_value() && maxTime > 0;
    tiempo = legible ? static_cast<double>(timerPista->GetTime()) : maxTime;
    // With `maxTime` 20 and a timer reading of 5 the fill is 0.25.
    const double relleno = legible ? std::clamp(tiempo / maxTime, 0.0, 1.0) : 1.0;
    if (botonPistasFill) botonPistasFill->SetFillAmount(relleno);
    // `pistaLanzada` makes this run once per riddle; otherwise the bell and the statistic would
    // repeat each frame.
    if ((!timerPista || timerPista->TemporizadorACero()) && !pistaLanzada) {
        pistaLanzada = true;
        if (marcoAviso) marcoAviso->SetActive(true);
        if (botonPistas) botonPistas->SetInteractable(true);
        if (baseJuego) {
            baseJuego->audioSourcePlay(kSonidoCampana);
            baseJuego->vibrar();
            baseJuego->Estadistica(protocol::statistic::kAcertijoPistaTexto);
        }
        if (botonPistasFill) botonPistasFill->SetFillAmount(1);
    }
}

void ControladorPistas::MostrarPistaActual() {
    if (!pista) return;
    if (!pista->activeSelf()) {
        pista->SetActive(true);
        if (marcoAviso) marcoAviso->SetActive(false);
    } else {
        pista->SetActive(false);
    }
}

void ControladorPistas::BorrarPistas() {
    if (pista) pista->SetActive(false);
    if (botonPistas) botonPistas->gameObject().SetActive(false);
    // Stops `Update`; the old timer stays until the next `InicializarPistas` replaces it.
    pruebaInicializada = false;
}

ControladorPistas& ConstruirPistas(GameObject& parent, controlBaseJuego& base) {
    auto& raiz = menu::Objeto(parent, "PistasAcertijo");
    auto& c = raiz.AddComponent<ControladorPistas>();
    c.baseJuego = &base;
    auto& boton = menu::Boton(raiz, "BotonPistas", QStringLiteral("Pista"), QStringLiteral("clue"),
                              {{0.78, 0.11}, {0.96, 0.19}}, {}, false);
    c.botonPistas = &boton;
    c.botonPistasFill = &menu::Imagen(boton.gameObject(), "Relleno", {}, QStringLiteral("gauge"));
    c.botonPistasFill->SetFillAmount(0);
    c.marcoAviso = &menu::Objeto(boton.gameObject(), "MarcoAviso", {}, false);
    auto& panel = menu::Panel(raiz, "PanelPista", QStringLiteral("card"), {{0.06, 0.2}, {0.94, 0.42}}, false);
    c.pista = &panel.gameObject();
    c.textoPista1 =
        &menu::Texto(panel.gameObject(), "TextoPista1", {}, QStringLiteral("body"), {{0.06, 0.08}, {0.94, 0.92}}, 17);
    boton.onClick.AddListener(menu::Accion(RefTo(c), &ControladorPistas::MostrarPistaActual));
    return c;
}

}  // namespace omb
