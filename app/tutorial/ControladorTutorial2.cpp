/*
 * Announces help steps, opens and closes the bubble, and remembers for the day which steps were
 * seen. TutorialPaso starts MostrarPaso, which waits, sets the text and either opens the bubble
 * through MarcarPasoVisto or just sounds the alert; MostrarTutorial serves the help button and
 * recalls pasoFijado. The list pasosTutorial has to be filled before Start, because ReinicioDiario
 * loads or clears the flags of the steps it finds there.
 */
#include "app/tutorial/ControladorTutorial2.h"

#include <QDateTime>

#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/common/Construir.h"
#include "engine/loop/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace {

// In the order of ePasosTutorial, whose value is the index. The names also form the preference
// keys and the AyudaBola_ text keys, so renaming one loses its stored flag and its text.
constexpr std::string_view kNombres[] = {"Hola",
                                         "DondeIr",
                                         "OrdenaLetras",
                                         "NoSeleccionarDestino",
                                         "ApareceranPistas",
                                         "TerceraPista",
                                         "BuscaEntorno",
                                         "Mapa",
                                         "Equipos",
                                         "DosUltimasIguales",
                                         "Bonus"};

std::string ClavePaso(ePasosTutorial paso) {
    return std::string(claves::kPrefijoPasosTutorial) + std::string(NombrePaso(paso));
}

}  // namespace

std::string_view NombrePaso(ePasosTutorial paso) {
    const auto i = static_cast<std::size_t>(paso);
    return i < std::size(kNombres) ? kNombres[i] : std::string_view();
}

std::vector<PasoTutorial> PasosDelJuego() {
    using P = ePasosTutorial;
    // The hints a player can wait for are only announced; the bonus one is never recalled.
    return {{P::Hola},
            {P::DondeIr},
            {P::OrdenaLetras},
            {P::NoSeleccionarDestino, false},
            {P::ApareceranPistas},
            {P::TerceraPista, false},
            {P::BuscaEntorno},
            {P::Mapa},
            {P::Equipos},
            {P::DosUltimasIguales, false},
            {P::Bonus, true, true}};
}

QString tutorial::Fecha(std::int64_t wallMillis) {
    return QDateTime::fromMSecsSinceEpoch(wallMillis).toString(QStringLiteral("dd-MM-yyyy"));
}

void ControladorTutorial2::Start() {
    ReinicioDiario();
}

// Dates are compared as text for equality, so a clock set back to another day clears the flags
// too. On the same day the stored ones are read back; steps that are not stored keep the Visto
// they have in memory.
void ControladorTutorial2::ReinicioDiario() {
    auto& p = app().Get<Prefs>();
    const std::string hoy = tutorial::Fecha(app().clock().WallMillis()).toStdString();
    if (claves::Leer(p, claves::kFechaInicioTutorial) != hoy) {
        // A new day: every step shows again.
        claves::Guardar(p, claves::kFechaInicioTutorial, hoy);
        for (auto& paso : pasosTutorial) {
            paso.Visto = 0;
            if (paso.GuardarEnPreferencias) p.SetInt(ClavePaso(paso.Paso), 0);
        }
        return;
    }
    for (auto& paso : pasosTutorial)
        if (paso.GuardarEnPreferencias) paso.Visto = p.GetInt(ClavePaso(paso.Paso), 0);
}

void ControladorTutorial2::SetMostrar(bool on) {
    mostrar_ = on;
    if (ayuda) ayuda->SetActive(on);
}

// The pointer pasoFijado leads into pasosTutorial, so the vector must not grow or be replaced
// afterwards. It is set even for a step already seen, which lets the button recall it. Visto is
// tested here, before the delay, and not again when the delay ends.
void ControladorTutorial2::TutorialPaso(ePasosTutorial paso, int tiempoLanzar, int tiempoQuitar) {
    for (std::size_t i = 0; i < pasosTutorial.size(); ++i) {
        auto& r = pasosTutorial[i];
        if (r.Paso != paso) continue;
        if (!r.UnaVez) pasoFijado = &r;
        if (r.Visto != 1) StartTask(MostrarPaso(i, tiempoLanzar, tiempoQuitar));
    }
}

Task<> ControladorTutorial2::MostrarPaso(std::size_t indice, int tiempoLanzar, int tiempoQuitar) {
    co_await WaitSeconds(tiempoLanzar);
    // An open bubble is closed for a second first, so the new text does not replace the old one in
    // view.
    if (mostrar_) {
        SetMostrar(false);
        co_await WaitSeconds(1);
    }
    const auto& r = pasosTutorial[indice];
    if (textoAyuda)
        textoAyuda->SetText(
            TextManager::SetText(app(), QStringLiteral("AyudaBola_") + QString::fromUtf8(NombrePaso(r.Paso))));
    menu::Mostrar(AlertaAyuda, true);
    // An automatic step opens and counts as seen; an announced one stays unseen until the button
    // recalls it.
    if (r.MostrarAuto)
        MarcarPasoVisto(r.Paso);
    else if (audioSourceAyuda)
        audioSourceAyuda(tutorial::kSonidoAlerta);
    if (tiempoQuitar != 0) OcultarTrasSegundos(tiempoQuitar);
}

// Each request takes a new number, and only the latest may close the bubble. If request 1 asks for
// 10 s and request 2 arrives at 5 s, the first wakes at 10 s, finds 2 and does nothing.
void ControladorTutorial2::OcultarTrasSegundos(double segundos) {
    StartTask(OcultarLuego(++ocultaciones_, segundos));
}

Task<> ControladorTutorial2::OcultarLuego(int vez, double segundos) {
    co_await WaitSeconds(segundos);
    if (vez == ocultaciones_) OcultarTutorial();
}

// Works as a toggle: an open bubble closes at once, a closed one recalls the last fixed step for
// kSegundosBotonAyuda. Until a step has been fixed, a press on a closed bubble does nothing.
void ControladorTutorial2::MostrarTutorial() {
    if (!mostrar_) {
        if (!pasoFijado) return;
        if (textoAyuda)
            textoAyuda->SetText(TextManager::SetText(
                app(), QStringLiteral("AyudaBola_") + QString::fromUtf8(NombrePaso(pasoFijado->Paso))));
        MarcarPasoVisto(pasoFijado->Paso);
        OcultarTrasSegundos(tutorial::kSegundosBotonAyuda);
    } else {
        SetMostrar(false);
    }
}

void ControladorTutorial2::OcultarTutorial() {
    SetMostrar(false);
    menu::Mostrar(AlertaAyuda, false);
}

void ControladorTutorial2::MarcarPasoVisto(ePasosTutorial paso) {
    auto& p = app().Get<Prefs>();
    for (auto& r : pasosTutorial) {
        if (r.Paso != paso) continue;
        SetMostrar(true);
        // The step seen is the one remembered (not the one the button recalls, which may be a
        // later announcement still unseen).
        if (r.GuardarEnPreferencias) p.SetInt(ClavePaso(r.Paso), 1);
        r.Visto = 1;
    }
}

ControladorTutorial2& ConstruirAyudaTutorial(GameObject& parent, std::function<void(const char*)> sonido) {
    auto& raiz = menu::Objeto(parent, "AyudaTutorial");
    auto& globo = menu::Panel(raiz, "Globo", QStringLiteral("helpBubble"), {{0.05, 0.16}, {0.8, 0.28}}, false);
    auto& texto = menu::Texto(globo.gameObject(), "Texto", {}, QStringLiteral("helpText"), {}, 15);
    auto& boton = menu::Boton(raiz, "BotonAyuda", {}, QStringLiteral("helpButton"), {{0.82, 0.16}, {0.96, 0.22}});
    auto& alerta = menu::Objeto(boton.gameObject(), "Alerta", {{0.7, 0.7}, {1, 1}}, false);
    auto& c = raiz.AddComponent<ControladorTutorial2>();
    c.ayuda = &globo.gameObject();
    c.textoAyuda = &texto;
    c.AlertaAyuda = &alerta;
    c.audioSourceAyuda = std::move(sonido);
    c.pasosTutorial = PasosDelJuego();
    boton.onClick.AddListener(menu::Accion(RefTo(c), &ControladorTutorial2::MostrarTutorial));
    return c;
}

}  // namespace omb
