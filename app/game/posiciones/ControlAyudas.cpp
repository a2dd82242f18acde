/*
 * Decides when each help bubble appears, what it says and when it goes. Update watches the session
 * and the scene for moments that begin and calls the matching Show method, which asks Ofrecer
 * whether the stored counter still allows the bubble. Mostrar then activates the text's parent and
 * starts a task that hides it later; delayed bubbles wait in MostrarLuego first. The counts in
 * `veces_` link each hide to its own showing, so a bubble shown again is not cut short.
 * ConstruirAyudas has to set the text fields before any of this has an effect.
 */
#include "app/game/posiciones/ControlAyudas.h"

#include "app/content/dictionary/TextManager.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IAcertijo.h"
#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"
#include "engine/device/SystemLanguage.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Prefs.h"

namespace omb {

namespace ayudas {

namespace {

// The rows below are filled by position, so changing the order of these fields would swap
// languages without any compile error.
struct Textos {
    const char* es;
    const char* eu;
    const char* fr;
    const char* en;
};

// One row per overlay, in the order of `Ayuda`.
constexpr Textos kTextos[kNumAyudas] = {
    {"Con este botón centras el mapa", "Botoi honekin mapa zentratzen duzu", "Ce bouton permet de centrer la carte",
     "Use this button to centre the map"},
    {"Hola, soy Zedi 8 te ayudara en todo momento para que sepas lo que tienes que hacer",
     "Zedi 8k une oro lagunduko dizu, zer egin behar duzun jakiteko",
     "Dozaz 8 vous aidera à tout moment pour savoir ce que vous devez faire",
     "Zedi 8 will help you all the way through so you know what to do"},
    {"Boton para activar/desactivar el mapa", "Mapa aktibatzeko/desaktibatzeko botoia",
     "Bouton pour activer/désactiver la carte", "Map activate/deactivate button"},
    {"Intenta terminar la partida antes de que se acabe el tiempo", "Saiatu partida amaitzen, denbora agortu aurretik",
     "Essayez de terminer la partie avant que le temps ne s’écoule",
     "Try to finish the match before your time runs out"},
    {"Escribe la dirección donde debes ir, si es correcta se mostrará en el mapa",
     "Idatzi joan behar zaren helbidea; zuzena bada, mapan agertuko da",
     "Écrivez l'adresse du lieu où vous voulez vous rendre\u00A0; si elle est exacte, le lieu s'affichera sur la carte",
     "Enter the address you have to go to. If it’s correct it’ll appear on the map"},
    {"Las pistas te ayudaran a resolver a donde dirigirte, apareceran cada cierto tiempo",
     "Pistek lagunduko dizute nora joan jakiten, noizik eta behin agertuko dira",
     "Les indices vous aideront à savoir où aller, ils apparaissent à certains moments",
     "The clues will appear from time to time to help you solve where you have to go"},
    {"Esta es la primera pista para averiguar donde tienes que ir",
     "Hau da nora joan jakiteko asmatu beharreko lehenengo pista",
     "Voici le premier indice pour savoir où vous devez aller",
     "This is the first clue to find out where you have to go"},
    {"Resuelve el acertijo rellenando los huecos (probablemente tengas la información para resolverlo a tu alrededor)",
     "Ebatzi asmakizuna hutsuneak betez (seguru asko, ebazteko informazioa zure inguruan izango duzu",
     "Résolvez cette énigme en remplissant les espaces vides (vous trouverez probablement l’information pour la "
     "résoudre autour de vous).",
     "Solve the riddle by filling in the gaps (the information you need to solve it is probably somewhere around you)"},
    {"Busca con la camara del movil lo que pide el acertijo, (enfoca bien cuando lo encuentres hasta ver la realidad "
     "aumentada)",
     "Aurkitu mugikorraren kamerarekin asmakizunak eskatzen duena (enfokatu ondo aurkitzen duzunean, errealitatea "
     "hazita ikusi arte)",
     "Cherchez avec le capteur photo de votre mobile ce que l’énigme demande (pointez bien lorsque vous le trouverez "
     "jusqu’à voir la réalité augmentée).",
     "Use your mobile camera to find what the riddle asks for (focus it when you find it until the augmented reality "
     "appears)"},
};

}  // namespace

// The value of `ayuda` is the row number, so rows and enum must keep the same order. A new overlay
// needs an enum value, a row, a larger kNumAyudas and a case in ControlAyudas::Texto.
QString TextoAyuda(Ayuda ayuda, std::string_view idioma) {
    const auto& t = kTextos[static_cast<int>(ayuda)];
    const char* texto = idioma == "Spanish" ? t.es : idioma == "Basque" ? t.eu : idioma == "French" ? t.fr : t.en;
    // The literals hold accented letters and a no-break space, so they are read as UTF-8.
    return QString::fromUtf8(texto);
}

}  // namespace ayudas

using namespace ayudas;

void ControlAyudas::Start() {
    // Read once: a change of the stored value after this does not alter the limit on offers for
    // this object.
    tutoActivado = claves::Leer(app().Get<Prefs>(), claves::kTutorial) == 1;
    ConfiguraTextos();
}

// The design's bindings: each moment offers its overlay once per time it comes.
void ControlAyudas::Update(double) {
    // Without a session nothing is compared and the flags keep their last values.
    auto* base = baseJuego.get();
    if (!base) return;
    // Each block below compares the present state with that of the last update and acts only on
    // the change. The flags begin false, so a moment already under way at the first update counts
    // as just begun.
    const bool juego = base->aventuraIniciada;
    if (juego && !juegoVisto_) ShowAyudaReloj();
    juegoVisto_ = juego;
    const bool mapa = base->MapaAbierto();
    if (mapa && !mapaVisto_) ShowAyudaCentrarMapa();
    if (!mapa && mapaVisto_) HideAyudaVisualizarMapa();
    mapaVisto_ = mapa;
    auto* control = app().scenes().Find<ControlPrueba>(kObjetoControladorPrueba);
    if (control && !pruebaVista_) ShowAyudaPistaPrincipal();
    pruebaVista_ = control != nullptr;
    // Without a trial screen this is false, so the first clue of the next trial is noticed again.
    const bool pista = control && control->pistaMaxMostrada >= 1;
    if (pista && !pistaVista_) ShowAyudaPistas();
    pistaVista_ = pista;
    const bool acertijo = app().scenes().Find(kObjetoControladorJuego) != nullptr;
    if (acertijo && !acertijoVisto_) ShowAyudaAcertijo(kSegundosAyudaAcertijo);
    acertijoVisto_ = acertijo;
}

// The one place that ties an enum value to its field; ConfiguraTextos and Indice both go through
// it.
ui::Text* ControlAyudas::Texto(Ayuda a) const {
    switch (a) {
        case Ayuda::BotonCentrar:
            return ayudaBotonCentrar;
        case Ayuda::Bola8:
            return ayudaBola8;
        case Ayuda::VisualizarMapa:
            return ayudaVisualizarMapa;
        case Ayuda::Reloj:
            return ayudaReloj;
        case Ayuda::ValidarDireccion:
            return ayudaValidarDireccion;
        case Ayuda::Pistas:
            return ayudaPistas;
        case Ayuda::PistaPrincipal:
            return ayudaPistaPrincipal;
        case Ayuda::Acertijos:
            return ayudaAcertijos;
        case Ayuda::Vuforia:
            return ayudaVuforia;
    }
    return nullptr;
}

// Looks at the bubble's own active flag, not at the objects above it.
bool ControlAyudas::Visible(const ui::Text* texto) {
    return texto && texto->gameObject().parent() && texto->gameObject().parent()->activeSelf();
}

// A text that matches no overlay gets the extra last slot of `veces_`, which is why that array has
// kNumAyudas + 1 entries.
std::size_t ControlAyudas::Indice(const ui::Text* texto) const {
    for (int i = 0; i < kNumAyudas; ++i)
        if (Texto(static_cast<Ayuda>(i)) == texto) return static_cast<std::size_t>(i);
    return kNumAyudas;  // the general bubble
}

void ControlAyudas::ConfiguraTextos() {
    const auto* sistema = app().TryGet<device::SystemLanguage>();
    // Without a language service the texts are English. The general bubble is not touched here, as
    // ShowAyuda gives it its text.
    const std::string idioma = sistema ? sistema->EnglishName() : std::string("English");
    for (int i = 0; i < kNumAyudas; ++i)
        if (auto* t = Texto(static_cast<Ayuda>(i))) t->SetText(TextoAyuda(static_cast<Ayuda>(i), idioma));
}

// Stored counts 0 and 1 let the overlay through and 2 stops it. The tutorial lifts that limit but
// offers are still counted; `ignoraTutorial` keeps the limit even then. A refused offer leaves the
// counter unchanged.
bool ControlAyudas::Ofrecer(const claves::ClaveEntero& contador, bool ignoraTutorial) {
    auto& p = app().Get<Prefs>();
    const int veces = claves::Leer(p, contador);
    if (!(tutoActivado && !ignoraTutorial) && veces > 1) return false;
    claves::Guardar(p, contador, veces + 1);
    return true;
}

void ControlAyudas::Mostrar(ui::Text* texto) {
    if (!texto || !texto->gameObject().parent()) return;
    texto->gameObject().parent()->SetActive(true);
    // The new number marks this showing. Shown at 0 s and again at 4 s, a bubble has number 2 when
    // the first hide wakes at 6 s with number 1, so it stays until the second hide at 10 s.
    const int vez = ++veces_[Indice(texto)];
    StartTask(OcultarLuego(texto, vez, kSegundosVisible));
}

void ControlAyudas::Ocultar(ui::Text* texto) {
    if (texto && texto->gameObject().parent()) texto->gameObject().parent()->SetActive(false);
}

Task<> ControlAyudas::OcultarLuego(ui::Text* texto, int vez, double segundos) {
    co_await WaitSeconds(segundos);
    if (veces_[Indice(texto)] == vez) Ocultar(texto);
}

// `contador` is held as a pointer across the wait, so it must outlive the task; the callers pass
// the named keys of `claves`. Null means the bubble is shown without being counted.
Task<> ControlAyudas::MostrarLuego(ui::Text* texto, double segundos, const claves::ClaveEntero* contador,
                                   bool requiereValidar) {
    co_await WaitSeconds(segundos);
    // Both checks come after the wait: the address object may have appeared or gone meanwhile, and
    // an overlay that is not shown must not use up one of its offers.
    if (requiereValidar && !app().scenes().Find(kObjetoValidar)) co_return;
    if (contador && !Ofrecer(*contador)) co_return;
    Mostrar(texto);
}

void ControlAyudas::ShowAyudaCentrarMapa() {
    // Passing true keeps the limit of two for this overlay during the tutorial too, so opening the
    // map again and again does not keep bringing it back.
    if (Ofrecer(claves::kAyudaBotonCentrar, true)) Mostrar(ayudaBotonCentrar);
}

void ControlAyudas::ShowAyudaReloj() {
    if (Ofrecer(claves::kAyudaReloj)) Mostrar(ayudaReloj);
}

void ControlAyudas::ShowAyudaValidarDireccion() {
    if (!app().scenes().Find(kObjetoValidar)) return;
    if (Ofrecer(claves::kAyudaValidarDireccion)) Mostrar(ayudaValidarDireccion);
}

void ControlAyudas::ShowAyudaPistas() {
    // The map overlay has its own counter, so it is scheduled even when the clues overlay is no
    // longer offered.
    StartTask(MostrarLuego(ayudaVisualizarMapa, 15, &claves::kAyudaVisualizarMapa, false));
    if (Ofrecer(claves::kAyudaPistas)) Mostrar(ayudaPistas);
}

void ControlAyudas::ShowAyudaPistaPrincipal() {
    // Scheduled before the check below because it depends on its own counter and on the address
    // object being there 35 s later.
    StartTask(MostrarLuego(ayudaValidarDireccion, 35, &claves::kAyudaValidarDireccion, true));
    if (!Ofrecer(claves::kAyudaPistaPrincipal)) return;
    Mostrar(ayudaPistaPrincipal);
    // These two follow the first clue's overlay and need no counter: they are reached only when
    // that one was allowed. The clock overlay shown this way does not use up an offer of
    // ShowAyudaReloj.
    StartTask(MostrarLuego(ayudaBola8, 15, nullptr, false));
    StartTask(MostrarLuego(ayudaReloj, 25, nullptr, false));
}

void ControlAyudas::ShowAyudaAcertijo(double tiempo) {
    StartTask(MostrarLuego(ayudaAcertijos, tiempo, &claves::kAyudaAcertijos, false));
}

void ControlAyudas::ShowAyudaVuforia(double tiempo) {
    StartTask(MostrarLuego(ayudaVuforia, tiempo, &claves::kAyudaVuforia, false));
}

void ControlAyudas::HideAyudaVisualizarMapa() {
    if (!Visible(ayudaVisualizarMapa)) return;
    // Passes the current number without raising it, so the bubble goes a second from now unless it
    // is shown again in between. The hide from its original showing may still come first.
    StartTask(OcultarLuego(ayudaVisualizarMapa, veces_[Indice(ayudaVisualizarMapa)], 1.0));
}

void ControlAyudas::ShowAyuda(const QString& key) {
    if (!ayuda) return;
    // `key` is looked up in the dictionary, unlike the fixed overlays, whose texts are in the
    // table above. No hide is scheduled, so this bubble stays until something switches it off.
    ayuda->SetText(TextManager::SetText(app(), key));
    if (auto* globo = ayuda->gameObject().parent()) globo->SetActive(true);
}

void ControlAyudas::OcultarAyuda() {
    if (!ayuda) return;
    Ocultar(ayuda);
    ShowAyuda(QStringLiteral("AyudaBola_Paso2"));
}

ControlAyudas& ConstruirAyudas(GameObject& parent, Ref<controlBaseJuego> baseJuego) {
    auto& capa = menu::Objeto(parent, "Ayudas");
    auto& control = capa.AddComponent<ControlAyudas>();
    control.baseJuego = baseJuego;
    // Each bubble sits by what it explains; its text is its child "Texto".
    auto globo = [&capa](const char* nombre, menu::Caja caja) {
        // Returns the text, not the bubble: the fields hold texts, and showing or hiding acts on
        // their parent, so each text must stay a direct child of its bubble.
        auto& g = menu::Panel(capa, nombre, QStringLiteral("helpBubble"), caja, false).gameObject();
        return &menu::Texto(g, "Texto", {}, QStringLiteral("helpText"), {}, 14);
    };
    control.ayuda = globo("Ayuda", {{0.06, 0.2}, {0.94, 0.32}});
    control.ayudaBola8 = globo("AyudaBola8", {{0.06, 0.34}, {0.94, 0.46}});
    control.ayudaVisualizarMapa = globo("AyudaVisualizarMapa", {{0.2, 0.12}, {0.8, 0.2}});
    control.ayudaReloj = globo("AyudaReloj", {{0.1, 0.8}, {0.9, 0.86}});
    control.ayudaValidarDireccion = globo("AyudaValidarDireccion", {{0.06, 0.26}, {0.94, 0.36}});
    control.ayudaPistas = globo("AyudaPistas", {{0.06, 0.26}, {0.94, 0.36}});
    control.ayudaPistaPrincipal = globo("AyudaPistaPrincipal", {{0.06, 0.5}, {0.94, 0.6}});
    control.ayudaAcertijos = globo("AyudaAcertijos", {{0.06, 0.4}, {0.94, 0.52}});
    control.ayudaVuforia = globo("AyudaVuforia", {{0.06, 0.4}, {0.94, 0.52}});
    control.ayudaBotonCentrar = globo("AyudaBotonCentrar", {{0.04, 0.12}, {0.6, 0.2}});
    return control;
}

}  // namespace omb
