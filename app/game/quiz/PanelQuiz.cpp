/*
 * Builds the quiz panel, connects its buttons to the session controller and gives the four answers
 * a common font size. `ConstruirPanelQuiz` fills the node table that `ConectarPanelQuiz` then
 * reads, so it has to run first. The answer buttons start disabled; `Ajustar` enables them once
 * the texts have been measured and resized, so it must be called after the answers' texts are set.
 */
#include "app/game/quiz/PanelQuiz.h"

#include <cmath>

#include "app/game/controlBaseJuego.h"
#include "app/menu/common/Construir.h"

namespace omb {

// Tries sizes downwards in steps of 1 and returns the first that fits, wrapping words greedily. In
// a 280 x 44 box, size 30 gives 18 characters per line and one line of height 36; two lines need
// size 18, where 31 characters fit per line and the height is 43.2.
double TamanoQueCabe(const QString& texto, double ancho, double alto, double maximo, double minimo) {
    const QStringList palabras = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (double size = maximo; size > minimo; size -= 1) {
        const double glifo = size * 0.5;
        const int porLinea = std::max(1, static_cast<int>(ancho / glifo));
        int lineas = 1, usados = 0;
        bool cabe = true;
        for (const QString& p : palabras) {
            const int largo = static_cast<int>(p.size());
            // Words are not split: one that is longer than a line rules this size out.
            if (largo > porLinea) {
                cabe = false;
                break;
            }
            // The extra 1 is the space before any word that is not first on its line.
            const int necesita = usados == 0 ? largo : usados + 1 + largo;
            if (necesita > porLinea) {
                ++lineas;
                usados = largo;
            } else {
                usados = necesita;
            }
        }
        if (cabe && lineas * size * 1.2 <= alto) return size;
    }
    // Returned without being tested, so a very long text may still exceed the box at this size.
    return minimo;
}

void PruebaTextosquiz::Ajustar() {
    sizeTexto = kTamanoInicial;
    for (auto* b : botones)
        if (b) b->SetInteractable(false);
    StartTask(AjustarCo());
}

Task<> PruebaTextosquiz::AjustarCo() {
    // Marks this run as the newest. If `Ajustar` is called again during a wait, `vez_` moves from
    // 1 to 2 and the older run ends at its next check, so only the latest one applies a size and
    // enables the buttons.
    const int vez = ++vez_;
    co_await NextFrame();
    if (vez != vez_) co_return;
    textoLargo = false;
    for (auto* t : textos) {
        if (!t) continue;
        const double ajustado = TamanoQueCabe(t->text(), anchoCaja, altoCaja, kTamanoMaximo, kTamanoMinimo);
        // Keeps the smallest fit. The starting 300 lies above the maximum of 30, so the first text
        // present always replaces it.
        if (ajustado < sizeTexto) {
            sizeTexto = ajustado;
            textoLargo = ajustado < kTamanoMaximo;
        }
    }
    co_await NextFrame();
    if (vez != vez_) co_return;
    for (auto* t : textos)
        if (t) t->SetFontSize(sizeTexto);
    for (auto* b : botones)
        if (b) b->SetInteractable(true);
}

void ConstruirPanelQuiz(GameObject& parent, NodosJuego& n) {
    using menu::Boton;
    using menu::Imagen;
    using menu::Objeto;
    using menu::Panel;
    using menu::Texto;
    auto& quiz = Panel(parent, "PanelQuiz", QStringLiteral("card"), {{0.04, 0.12}, {0.96, 0.86}}, false).gameObject();
    n.panelQuiz = &quiz;
    n.tituloQuiz = &Texto(quiz, "Titulo", {}, QStringLiteral("quizTitle"), {{0.05, 0.9}, {0.95, 0.98}}, 26);
    n.preguntaQuiz = &Texto(quiz, "Pregunta", {}, QStringLiteral("quizQuestion"), {{0.06, 0.62}, {0.94, 0.88}}, 20);
    // Overlaps the plain question's area; `LanzaQuizCo` shows one of the two, depending on whether
    // the bonus has a picture.
    auto& layout = Objeto(quiz, "LayoutImagen", {{0.04, 0.56}, {0.96, 0.89}}, false);
    n.layoutImagenQuiz = &layout;
    n.imagenQuiz = &Imagen(layout, "Imagen", {}, QStringLiteral("picture"), {{0.0, 0.0}, {0.42, 1.0}});
    n.preguntaImagenQuiz = &Texto(layout, "Pregunta", {}, QStringLiteral("quizQuestion"), {{0.46, 0}, {1, 1}}, 18);
    Boton(n.imagenQuiz->gameObject(), "Ampliar", {}, QStringLiteral("zoom"), {{0.7, 0.0}, {1.0, 0.3}});
    auto& respuestas = Objeto(quiz, "Respuestas", {{0.04, 0.03}, {0.96, 0.55}}, false);
    n.panelRespuestas = &respuestas;
    auto& textos = respuestas.AddComponent<PruebaTextosquiz>();
    n.textosQuiz = &textos;
    for (std::size_t i = 0; i < 4; ++i) {
        // Bottom edges run 0.76, 0.51, 0.26 and 0.01, so answers 0.22 tall are 0.03 apart.
        const double y = 0.76 - static_cast<double>(i) * 0.25;
        const char letra = static_cast<char>('A' + i);
        auto& boton = Boton(respuestas, std::string("Respuesta") + letra, {}, QStringLiteral("quizAnswer"),
                            {{0, y}, {1, y + 0.22}});
        boton.SetInteractable(false);
        n.respuestasQuiz[i] = &boton;
        auto& imagen = Imagen(boton.gameObject(), "Fondo", {}, QStringLiteral("quizAnswerBack"));
        n.imagenesRespuestas[i] = &imagen;
        n.marcasRespuestas[i] = &Imagen(imagen.gameObject(), "Image", {}, QStringLiteral("quizAnswerMark"));
        n.animacionesRespuestas[i] = &Objeto(imagen.gameObject(), "Animacion", {}, false);
        Texto(boton.gameObject(), "Letra", {}, QStringLiteral("quizLetter"), {{0.02, 0}, {0.14, 1}}, 22)
            .SetText(QString(QLatin1Char(letra)));
        n.textosRespuestas[i] = &Texto(boton.gameObject(), "TextoRespuesta", {}, QStringLiteral("quizAnswerText"),
                                       {{0.16, 0}, {0.97, 1}}, 18);
        // Same index in all the arrays: 0 is answer A, 3 is answer D.
        textos.textos[i] = n.textosRespuestas[i];
        textos.botones[i] = &boton;
    }
    auto& ampliar = Panel(parent, "CartelAmpliar", QStringLiteral("scrim"), {}, false);
    n.cartelAmpliar = &ampliar.gameObject();
    n.imagenAmpliada =
        &Imagen(ampliar.gameObject(), "Imagen", {}, QStringLiteral("picture"), {{0.04, 0.2}, {0.96, 0.8}});
    Boton(ampliar.gameObject(), "Cerrar", QStringLiteral("Cerrar"), QStringLiteral("secondary"),
          {{0.3, 0.08}, {0.7, 0.15}}, [obj = n.cartelAmpliar] { obj->SetActive(false); });
}

void ConectarPanelQuiz(NodosJuego& n, controlBaseJuego& base) {
    // The handlers hold a reference they can test, so a press after the controller is gone does
    // nothing.
    auto ref = RefTo(base);
    for (std::size_t i = 0; i < 4; ++i)
        if (auto* b = n.respuestasQuiz[i])
            b->onClick.AddListener([ref, letra = QString(QLatin1Char(static_cast<char>('A' + i)))] {
                if (auto* x = ref.get()) x->RespuestaQuiz(letra);
            });
    if (n.imagenQuiz)
        if (auto* ampliar = n.imagenQuiz->gameObject().Find("Ampliar"))
            if (auto* b = ampliar->GetComponent<ui::Button>())
                b->onClick.AddListener(menu::Accion(ref, &controlBaseJuego::AmpliarImagenBonus));
}

}  // namespace omb
