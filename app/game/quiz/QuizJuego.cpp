// The bonus quiz stage of the session: the video before it, the question with its four answers,
// the first answer (on any device of the team) colouring the answers, sending the time bonus and
// finishing the step. Part of `controlBaseJuego`.
#include "app/backend/ClavesPrefs.h"
#include "app/content/dictionary/TextManager.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/acertijo/ControladorPistas.h"
#include "app/game/controlBaseJuego.h"
#include "app/game/quiz/PanelQuiz.h"
#include "app/menu/common/Construir.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "protocol/Replies.h"

namespace omb {

namespace {

using menu::Mostrar;

namespace stat = protocol::statistic;

// Seconds the coloured answers stay on screen before the step is finished.
constexpr double kEsperaFinQuiz = 2.0;
constexpr const char* kSonidoQuiz = "quiz";
constexpr const char* kSonidoAcierto = "acierto";
constexpr const char* kSonidoFallo = "fallo";
const QColor kVerdeQuiz{0, 180, 0, 255};
const QColor kRojoQuiz{180, 0, 0, 255};
// A letter's position here is its index in the answer arrays: "C" gives 2.
const QString kLetras = QStringLiteral("ABCD");

// Compares the colours by distance rather than exactly: the limit is 0.00001 on a 0 to 1 scale,
// far less than one 8-bit step, so rounding cannot make equal colours differ.
bool Igual(const QColor& a, const QColor& b) {
    const double d[] = {a.redF() - b.redF(), a.greenF() - b.greenF(), a.blueF() - b.blueF(), a.alphaF() - b.alphaF()};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3] < 1e-10;
}

// Text key of a bonus: "Bonus_A_" with id 7 gives "Bonus_A_7".
QString Clave(const char* prefijo, const TableBonus& b) {
    return QString::fromLatin1(prefijo) + QString::number(b.IdBonus);
}

}  // namespace

void controlBaseJuego::DirectosAQuiz(bool superadaPorTiempo) {
    Mostrar(n.pantallaPrincipal, true);
    PrepararEtapa("quiz");
    StartTask(DirectosAQuizCo(superadaPorTiempo));
}

Task<> controlBaseJuego::DirectosAQuizCo(bool t) {
    co_await NextFrame();
    // Steps count from 1 and the list from 0, so step 1 reads entry 0; the position must be at
    // least 1 here.
    pruebaEscritableActual = pruebas[static_cast<std::size_t>(pruebaEnLaQueEstoy - 1)];
    const PruebaSO& prueba = *pruebaEscritableActual;
    MostrarPersonaje(prueba);
    Mostrar(n.panelPersonajes, false);
    DestruyeJuegoDeLaBola();
    puedoVerMarcasEnMapa = true;
    // The video goes first, and `ExtraVideo` opens the quiz after it; the quiz starts directly
    // only when there is no video.
    if (!prueba.videoExtra.IsEmpty()) {
        SueltaVideoExtra(t);
    } else if (prueba.bonus) {
        quizActual = prueba.bonus;
        LanzaQuiz(t);
    }
}

void controlBaseJuego::SueltaVideoExtra(bool t) {
    if (!pruebaEscritableActual) return;
    // Reported before the video starts, and only if a quiz is to follow it; `LanzaQuiz` reports
    // again when the quiz opens.
    if (pruebaEscritableActual->bonus && baseDeDatosInGame) baseDeDatosInGame->EstadoQuiz(t);
    Mostrar(n.camaraMapa, false);
    ActivaDesactivaMapa(false);
    Mostrar(n.pantallaPrincipal, false);
    puedoVerMarcasEnMapa = false;
    tengoPermisoParaVibrar = true;
    StartTask(ExtraVideo(t));
}

Task<> controlBaseJuego::ExtraVideo(bool t) {
    if (!pruebaEscritableActual) co_return;
    // Held in a local, so the code after the video still works with the step it began with.
    const PruebaSO* prueba = pruebaEscritableActual;
    // Read before the wait, so that the team's position can be compared with it afterwards.
    const int paso = claves::Leer(prefs(), claves::kPosMiEquipo);
    if (!UltimoPaso() && !prueba->videoExtra.IsEmpty()) co_await MostrarVideoNormal(prueba->videoExtra);
    // The team moved on during the video (another member answered): this step's quiz is over, and
    // opening it now would open one on the team's new step.
    if (claves::Leer(prefs(), claves::kPosMiEquipo) != paso) co_return;
    // On the last step no quiz is opened, even if the step has one: the session goes straight on.
    if (UltimoPaso()) {
        PasaASiguientePrueba(true, t);
    } else if (prueba->bonus) {
        Mostrar(n.pantallaPrincipal, true);
        quizActual = prueba->bonus;
        LanzaQuiz(t);
    }
}

void controlBaseJuego::LanzaQuiz(bool t) {
    if (baseDeDatosInGame) baseDeDatosInGame->EstadoQuiz(t);
    app().scenes().Unload(kEscenaPrueba);
    if (n.botonMapa) n.botonMapa->gameObject().SetActive(false);
    StartTask(LanzaQuizCo());
}

Task<> controlBaseJuego::LanzaQuizCo() {
    co_await NextFrame();
    const TableBonus* bonus = quizActual;
    if (!bonus) co_return;
    for (std::size_t i = 0; i < 4; ++i) {
        // `RespuestaQuiz` takes a mark that is not neutral as a sign that the quiz is answered, so
        // the marks must be reset here or the next quiz would ignore every answer.
        if (auto* img = n.imagenesRespuestas[i]) img->SetColor(colorNeutro);
        if (auto* marca = n.marcasRespuestas[i]) marca->SetColor(colorNeutro);
        Mostrar(n.animacionesRespuestas[i], false);
    }
    if (n.tituloQuiz) n.tituloQuiz->SetText(QStringLiteral("BONUS"));
    const QString pregunta = TextManager::SetText(app(), Clave("Bonus_pregunta_", *bonus));
    const auto imagen = bonus->imagen.Image();
    // Without a picture the question goes to the plain text; with one, to the text beside the
    // picture. The other is hidden, as they share the same area.
    if (!imagen) {
        if (n.preguntaQuiz) {
            n.preguntaQuiz->gameObject().SetActive(true);
            n.preguntaQuiz->SetText(pregunta);
        }
        Mostrar(n.layoutImagenQuiz, false);
    } else {
        Mostrar(n.layoutImagenQuiz, true);
        if (n.imagenQuiz) n.imagenQuiz->SetSprite(ui::MakeSprite(*imagen));
        if (n.preguntaImagenQuiz) n.preguntaImagenQuiz->SetText(pregunta);
        if (n.preguntaQuiz) n.preguntaQuiz->gameObject().SetActive(false);
    }
    static const char* const kClaves[] = {"Bonus_A_", "Bonus_B_", "Bonus_C_", "Bonus_D_"};
    for (std::size_t i = 0; i < 4; ++i)
        if (auto* t = n.textosRespuestas[i]) t->SetText(TextManager::SetText(app(), Clave(kClaves[i], *bonus)));
    // Records the text of the right answer: with answer B and id 7 the key is "Bonus_B_7".
    Estadistica(stat::kBonusCargado, TextManager::SetText(app(), QStringLiteral("Bonus_") + bonus->correcta + "_" +
                                                                     QString::number(bonus->IdBonus)));
    Mostrar(n.panelQuiz, true);
    audioSourcePlay(kSonidoQuiz);
    Mostrar(n.panelRespuestas, true);
    // Comes after the texts are set, because it measures them; the buttons become usable only when
    // it has finished.
    if (n.textosQuiz) n.textosQuiz->Ajustar();
}

// Takes the first answer, colours the marks, sends the bonus and starts the timed end of the quiz.
// The right answer turns green whatever was chosen, and a wrong choice also turns red.
void controlBaseJuego::RespuestaQuiz(const QString& respuesta) {
    const TableBonus* bonus = quizActual;
    if (!bonus) return;
    for (auto* marca : n.marcasRespuestas)
        if (marca && !Igual(marca->color(), colorNeutro)) return;  // already answered
    // A letter that is not found gives -1, which becomes a huge index and fails the `< 4` test.
    // The length is tested too, because a text such as "AB" would be found at index 0.
    const auto correcta = static_cast<std::size_t>(kLetras.indexOf(bonus->correcta));
    if (bonus->correcta.size() == 1 && correcta < 4) {
        if (auto* marca = n.marcasRespuestas[correcta]) marca->SetColor(kVerdeQuiz);
        Mostrar(n.animacionesRespuestas[correcta], true);
    }
    for (auto* b : n.respuestasQuiz)
        if (b) b->SetInteractable(false);
    const QString texto = TextManager::SetText(
        app(), QStringLiteral("Bonus_") + respuesta + QStringLiteral("_") + QString::number(bonus->IdBonus));
    // The seconds won are passed as a negative amount: a bonus of 30 is sent as -30, and a wrong
    // answer as 0.
    if (respuesta == bonus->correcta) {
        StartTask(ResponderBonusCo(true));
        Estadistica(stat::kBonus, texto, 1, 0, -bonus->segundosSumarAcierto);
    } else {
        StartTask(ResponderBonusCo(false));
        Estadistica(stat::kBonus, texto, 0, 0, 0);
        const auto elegida = static_cast<std::size_t>(kLetras.indexOf(respuesta));
        if (respuesta.size() == 1 && elegida < 4) {
            if (auto* marca = n.marcasRespuestas[elegida]) marca->SetColor(kRojoQuiz);
            Mostrar(n.animacionesRespuestas[elegida], true);
        }
    }
    FinQuiz();
}

void controlBaseJuego::ResponderBonus(bool correcto) {
    StartTask(ResponderBonusCo(correcto));
}

Task<> controlBaseJuego::ResponderBonusCo(bool correcto) {
    // Everything is checked after the wait, since the quiz may have been closed during that frame.
    co_await NextFrame();
    const TableBonus* bonus = quizActual;
    if (!bonus || !n.panelQuiz || !n.panelQuiz->activeSelf() || !baseDeDatosInGame) co_return;
    audioSourcePlay(correcto ? kSonidoAcierto : kSonidoFallo);
    // A wrong answer is sent as well, with 0 seconds and the bonus's key.
    baseDeDatosInGame->AddPenalizacionBonus(correcto ? -bonus->segundosSumarAcierto : 0,
                                            QString::fromStdString(bonus->key));
}

void controlBaseJuego::FinQuiz() {
    StartTask(FinQuizCo());
}

Task<> controlBaseJuego::FinQuizCo() {
    co_await WaitSeconds(kEsperaFinQuiz);
    // The panel may have been hidden during the two seconds; the step is then not finished from
    // here.
    if (!n.panelQuiz || !n.panelQuiz->activeSelf()) co_return;
    for (auto* b : n.respuestasQuiz)
        if (b) b->SetInteractable(false);
    // Another member's answer may have moved the team on meanwhile.
    if (posEnLaQueEstoy == claves::Leer(prefs(), claves::kPosMiEquipo)) acertijoResueltoSecond(false);
}

void controlBaseJuego::AmpliarImagenBonus() {
    if (!quizActual || !n.imagenAmpliada) return;
    const auto imagen = quizActual->imagen.Image();
    // A bonus without a picture clears the sprite, so an earlier quiz's picture does not stay in
    // the enlarged view.
    n.imagenAmpliada->SetSprite(imagen ? ui::MakeSprite(*imagen) : nullptr);
    Mostrar(n.cartelAmpliar, true);
}

}  // namespace omb
