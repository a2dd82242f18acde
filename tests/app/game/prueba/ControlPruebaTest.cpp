// The trial screen on the virtual clock: clues on their timers and from the team, the street
// list, choosing and validating a street, the reveal, and the end of the street phase.

#include <gtest/gtest.h>

#include "app/game/prueba/ReglasSelector.h"
#include "tests/app/game/prueba/PruebaFixture.h"

namespace omb::pruebatest {
namespace {

// Reads the virtual clock the app runs on, so the seconds in these tests are simulated and no test
// waits in real time.
double Ahora(Dispositivo& d) {
    return d.t.clock().MonotonicSeconds();
}

// Moves the clock to a point counted from `inicio` rather than by a step, so frames spent by
// earlier checks do not add up as drift. A point already passed does nothing: the clock cannot go
// back, so callers must ask for rising times.
void Hasta(EnPrueba& e, double inicio, double segundos) {
    const double falta = inicio + segundos - Ahora(e.d);
    if (falta > 0) e.d.For(falta);
}

TEST(ControlPrueba, CluesComeOnTheirTimersAndAreAnnouncedOnce) {
    EnPrueba e;
    const double t0 = Ahora(e.d);
    struct Caso {
        double segundos;
        int pistas;
        std::vector<int> anunciadas;
        double relleno;
        bool revelar;
    };
    // Delays 90, 60, 90: clue 1 at 90 s, clue 2 at 150 s, clue 3 at 240 s; the reveal fills over
    // the 240 s and is usable with clue 3.
    const Caso casos[] = {
        {89.5, 0, {}, 89.0 / 240, false},       {90.5, 1, {1}, 90.0 / 240, false},
        {149.5, 1, {1}, 149.0 / 240, false},    {150.5, 2, {1, 2}, 150.0 / 240, false},
        {239.5, 2, {1, 2}, 239.0 / 240, false}, {240.5, 3, {1, 2, 3}, 1, true},
        {600, 3, {1, 2, 3}, 1, true},
    };
    for (const auto& c : casos) {
        Hasta(e, t0, c.segundos);
        SCOPED_TRACE(c.segundos);
        EXPECT_EQ(e.Pistas(), c.pistas);
        EXPECT_EQ(e.p().pistaMaxMostrada, c.pistas);
        // `Anunciadas` collects every CalleValidada post since the start, so an exact match also
        // rules out repeats: at 600 s the list is still 1, 2, 3.
        EXPECT_EQ(e.Anunciadas(), c.anunciadas);
        EXPECT_NEAR(e.p().n.rellenoMostrarRespuesta->fillAmount(), c.relleno, 0.01);
        EXPECT_EQ(e.p().n.botonMostrarRespuesta->interactable(), c.revelar);
    }
    // Clues let out by the timers are posted under the player's own id. The reveal posts under
    // "TIEMPO" instead, as the reveal test checks.
    for (const auto& f : e.d.Posted("CalleValidada")) EXPECT_EQ(Valor(f, "idUsuario"), "u7");
    // One bell for each clue, although the loop ran on to 600 s.
    EXPECT_EQ(e.Sonados(ControlPrueba::audioCampana), 3);
    EXPECT_TRUE(e.p().n.pista->activeSelf());
    // The clue texts and colour; a clue not shown is transparent.
    EXPECT_EQ(e.p().n.textosPista[1]->text(), "2 - It is long");
    // `textosPista` counts from 0 while `ClueVisible` counts from 1: index 1 holds clue 2, and
    // index 2 is the third clue, which has its full colour by now.
    EXPECT_EQ(e.p().n.textosPista[2]->color(), QColor(60, 40, 30));
}

TEST(ControlPrueba, AnotherMembersClueShowsAtOnceAndTheNextOneCountsFromIt) {
    struct Caso {
        double informada;  // s after the screen started
        int pistasAntes;   // this device's own clues by then
    };
    // At 60 s this device's first timer (90 s) has not run out, so the screen jumps from no clue
    // to two. At 100 s clue 1 is already out and only clue 2 is new.
    const Caso casos[] = {{60, 0}, {100, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.informada);
        EnPrueba e;
        const double t0 = Ahora(e.d);
        // Stops 3 s short of the reported time to leave room for the team's answer to arrive. The
        // waits that follow count from `visto`, when the clue was seen, so the exact arrival does
        // not matter.
        Hasta(e, t0, c.informada - 3);
        EXPECT_EQ(e.Pistas(), c.pistasAntes);
        e.d.Estado({Equipo(1, 2, false, false, "otro")});
        e.d.SiguienteRespuesta();
        e.d.Estado({Equipo(1, 2, false, false, "otro")});
        const double visto = Ahora(e.d);
        EXPECT_EQ(e.Pistas(), 2);
        EXPECT_TRUE(e.p().ClueVisible(1));
        // This device announced only what its own timer let out.
        EXPECT_EQ(e.Anunciadas(), c.pistasAntes ? std::vector<int>{1} : std::vector<int>{});
        // Clue 3 is due 90 s after the team's clue appeared, not at 240 s: a clue 2 seen at about
        // 100 s brings clue 3 at about 190 s. One second on either side of the limit pins this
        // down.
        Hasta(e, visto, 89);
        EXPECT_EQ(e.Pistas(), 2);
        Hasta(e, visto, 91);
        EXPECT_EQ(e.Pistas(), 3);
        // Only the last post is compared, because the earlier ones differ by case: the first
        // device has posted just 3, the second 1 and 3.
        EXPECT_EQ(e.Anunciadas().back(), 3);
        EXPECT_TRUE(e.p().n.botonMostrarRespuesta->interactable());
    }
}

TEST(ControlPrueba, AfterARestartTheTeamsStoredCluesShowAtOnce) {
    // The third argument stores clue stage 2 in the preferences before the scene loads, which is
    // what a restart in the middle of a trial leaves behind.
    EnPrueba e(1, true, 2);
    const double t0 = Ahora(e.d);
    EXPECT_EQ(e.Pistas(), 2);
    // The stored clues appear without any post from this device. The first one it sends is for
    // clue 3, at the end of this test.
    EXPECT_TRUE(e.Anunciadas().empty());
    Hasta(e, t0, 89);
    EXPECT_EQ(e.Pistas(), 2);
    Hasta(e, t0, 91);  // clue 3 tiempoTres after the stored ones showed
    EXPECT_EQ(e.Anunciadas(), std::vector<int>{3});
}

TEST(ControlPrueba, TheClueButtonTogglesThePanelOnceThereIsAClue) {
    EnPrueba e;
    // The button is switched on by hand so that it can be pressed while there is no clue yet.
    e.p().n.botonPista->gameObject().SetActive(true);
    EXPECT_TRUE(e.p().n.botonPista->Click());
    EXPECT_FALSE(e.p().n.pista->activeSelf());  // nothing before clue 1
    e.d.For(91);
    // Clue 1 opened the panel by itself, so the next press closes it and the one after opens it
    // again.
    EXPECT_TRUE(e.p().n.pista->activeSelf());
    e.p().n.botonPista->Click();
    e.d.Frames(1);
    EXPECT_FALSE(e.p().n.pista->activeSelf());
    e.p().n.botonPista->Click();
    e.d.Frames(1);
    EXPECT_TRUE(e.p().n.pista->activeSelf());
    // Closing and opening the panel changes only the panel: the number of clues shown stays the
    // same.
    EXPECT_EQ(e.Pistas(), 1);
}

TEST(ControlPrueba, TheStreetListIsAskedAgainUntilAListComes) {
    EnPrueba e(1, false);
    auto& transport = e.d.t.transport();
    // Three ways of getting no list: a text that is not a list, an empty answer and a failed
    // connection. None may add rows or pages, and each must lead to another request.
    transport.Queue("ObtenerCalles", net::FakeTransport::Answer("ERROR"));
    transport.Queue("ObtenerCalles", net::FakeTransport::Answer(""));
    transport.SetDefault("ObtenerCalles", net::FakeTransport::Fail(net::Outcome::ConnectionError));
    e.d.For(3);
    EXPECT_TRUE(e.lista().filas.empty());
    EXPECT_EQ(e.selector().paginas(), 0);
    EXPECT_TRUE(e.d.t.log().Contains(LogLevel::Info, "Error al obtener calles, vuelvo a intentarlo"));
    const auto antes = e.d.Posted("ObtenerCalles").size();
    EXPECT_GE(antes, 3u);
    // From here a request succeeds. The screen must pick the list up through its own retry, since
    // the test neither reloads the scene nor presses anything.
    transport.SetDefault("ObtenerCalles", net::FakeTransport::Answer(kCalles));
    e.d.For(2);
    const auto formas = e.d.Posted("ObtenerCalles");
    EXPECT_EQ(Valor(formas.back(), "aventura"), "1");
    EXPECT_EQ(Valor(formas.back(), "prueba"), "201");
    // "Calle Mayor" and "Calle mayor" differ only in case and both stay, each with its own page.
    // Merging them would take away the wrong choice that the validation test depends on.
    EXPECT_EQ(e.lista().Calles(),
              (QStringList{"Avenida del Puerto", "Calle Luna", "Calle Mayor", "Calle mayor", "Plaza Nueva"}));
    EXPECT_EQ(e.selector().paginas(), 5);
    e.d.For(5);
    EXPECT_EQ(e.d.Posted("ObtenerCalles").size(), formas.size());  // no more once a list came
    // Sized alike: every row takes the size fitted to the longest name.
    const int tamano = e.lista().tamanoComun;
    // Without this check a common size of 0 would let the loop below pass with no size fitted at
    // all.
    EXPECT_GT(tamano, 0);
    for (auto* fila : e.lista().filas) EXPECT_EQ(fila->GetComponentInChildren<ui::Text>()->fontSize(), tamano);
    EXPECT_EQ(e.lista().textoMasLargo, "Avenida del Puerto");
    // The first row is the chosen street before any scrolling.
    EXPECT_EQ(e.p().calleSelecionada, "Avenida del Puerto");
}

TEST(ControlPrueba, AnUnreadableStreetListIsLogged) {
    EnPrueba e(1, false);
    // The JSON is cut off in the middle of an object, so it fails while being parsed. The log is
    // searched by fragment because more text may follow the fixed prefix.
    e.d.t.transport().SetDefault("ObtenerCalles", net::FakeTransport::Answer("[{\"ID\": 1,"));
    e.d.For(3);
    EXPECT_TRUE(e.d.t.log().ContainsFragment(LogLevel::Info, "error al procesar ObtenerCalles: "));
    EXPECT_TRUE(e.lista().filas.empty());
}

TEST(ControlPrueba, ValidatingAStreetComparesItExactly) {
    struct Caso {
        const char* calle;
        bool bien;
    };
    // The answer of step 1 is "Calle Mayor", so the second row is wrong by the case of a single
    // letter. Each row gets a new device, since a right street ends the street phase.
    const Caso casos[] = {{"Calle Mayor", true}, {"Calle mayor", false}, {"Calle Luna", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.calle);
        EnPrueba e;
        e.Elegir(c.calle);
        EXPECT_EQ(e.p().calleSelecionada, c.calle);
        // An unknown name is refused and must leave the choice alone: the statistic checked below
        // still carries `c.calle`.
        EXPECT_FALSE(e.p().ElegirCalle("Calle Inventada"));
        EXPECT_TRUE(e.p().n.botonValidar->Click());
        e.d.Frames(2);
        const auto stats = e.Estadisticas("VALIDAR CALLE");
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(Valor(stats[0], "respuesta_ok"), c.bien ? "1" : "0");
        EXPECT_EQ(Valor(stats[0], "respuesta_auto"), "0");
        EXPECT_EQ(Valor(stats[0], "respuesta"), c.calle);
        EXPECT_EQ(Valor(stats[0], "pistasMostradas"), "0");
        EXPECT_EQ(e.p().aciertoRespuestaBool, c.bien);
        EXPECT_FALSE(e.p().n.objetoValidar->activeSelf());
        EXPECT_EQ(e.p().n.panelCorrecto->activeSelf(), c.bien);
        EXPECT_EQ(e.p().n.panelIncorrecto->activeSelf(), !c.bien);
        // A right street is posted as stage 4, one past the three clues. A wrong one is posted
        // only as a statistic, so the team's stage does not move.
        EXPECT_EQ(e.Anunciadas(), c.bien ? std::vector<int>{4} : std::vector<int>{});
        EXPECT_EQ(e.Sonados(c.bien ? ControlPrueba::audioDesbloqueado : ControlPrueba::audioBloqueado), 1);
        if (c.bien) continue;
        // A wrong street: the gauge starts again from 0.16, the panel goes after 3 s, and
        // pressing validate while it refills does nothing.
        EXPECT_NEAR(e.p().n.validarSlider->fillAmount(), 0.17, 0.01);
        e.d.For(3.1);
        EXPECT_FALSE(e.p().n.panelIncorrecto->activeSelf());
        // The validate object is back while the gauge is still filling. The press that follows is
        // therefore stopped by the gauge and not by a hidden button.
        EXPECT_TRUE(e.p().n.objetoValidar->activeSelf());
        e.p().n.botonValidar->Click();
        e.d.Frames(2);
        EXPECT_EQ(e.Estadisticas("VALIDAR CALLE").size(), 1u);
        EXPECT_FALSE(e.p().n.panelIncorrecto->activeSelf());
        // With the 3.1 s above, a little over 20 s have gone by since the wrong answer. The gauge
        // is then exactly full, and the next press counts as a second attempt.
        e.d.For(17);
        EXPECT_DOUBLE_EQ(e.p().n.validarSlider->fillAmount(), 1.0);
        e.p().n.botonValidar->Click();
        e.d.Frames(2);
        EXPECT_EQ(e.Estadisticas("VALIDAR CALLE").size(), 2u);
    }
}

TEST(ControlPrueba, RevealingMovesTheSelectorToTheAnswerUnlessItIsTheFirstRow) {
    struct Caso {
        int paso;
        QString respuesta;
        int pagina;
    };
    // In the package of the fixture the answer of step 1 is on row 2 and that of step 3 on row 0,
    // where the selector already stands.
    const Caso casos[] = {{1, "Calle Mayor", 2}, {3, "Avenida del Puerto", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.paso);
        EnPrueba e(c.paso);
        e.p().n.botonMostrarRespuesta->Click();  // not before clue 3
        e.d.Frames(2);
        EXPECT_TRUE(e.d.Posted("CalleValidada").empty());
        // One second past clue 3, which comes at 240 s and makes the reveal usable.
        e.d.For(241);
        ASSERT_TRUE(e.p().n.botonMostrarRespuesta->Click());
        e.d.Frames(1);
        // The current page is the target as soon as the move starts, while `moviendo` tells that
        // the list is still on its way. With the answer on page 0 there is no movement, so the
        // reveal must not depend on one to finish.
        EXPECT_EQ(e.selector().paginaActual(), c.pagina);
        EXPECT_EQ(e.selector().moviendo(), c.pagina != 0);
        e.d.For(2);
        EXPECT_EQ(e.p().calleSelecionada, c.respuesta);
        EXPECT_TRUE(e.p().aciertoRespuestaBool);
        const auto anuncios = e.d.Posted("CalleValidada");
        // Stages 1 to 3 come from the timers and 4 from the reveal. The assertion also guarantees
        // that `anuncios` is not empty before `back()` is used.
        ASSERT_EQ(e.Anunciadas(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(Valor(anuncios.back(), "idUsuario"), "TIEMPO");
        const auto stats = e.Estadisticas("VALIDAR CALLE");
        ASSERT_EQ(stats.size(), 1u);
        // The reveal counts as one more than the three clues, and the answer sent is a fixed text
        // instead of the street's name.
        EXPECT_EQ(Valor(stats[0], "pistasMostradas"), "4");
        EXPECT_EQ(Valor(stats[0], "respuesta_auto"), "1");
        EXPECT_EQ(Valor(stats[0], "respuesta"), "SUPERADA POR TIEMPO");
    }
}

TEST(ControlPrueba, TheValidatedStreetEndsTheStreetPhaseAndOpensTheMapWhereThereIsATarget) {
    struct Caso {
        int paso;
        bool mapa;
    };
    // Step 1 has coordinates in the package and step 3 has an empty string, so only the first has
    // a place to show on the map.
    for (const Caso c : {Caso{1, true}, Caso{3, false}}) {
        SCOPED_TRACE(c.paso);
        EnPrueba e(c.paso);
        e.d.Estado({Equipo(c.paso, 4, false, false, "otro")});
        e.d.SiguienteRespuesta();
        e.d.Estado({Equipo(c.paso, 4, false, false, "otro")});
        e.d.For(4);
        EXPECT_TRUE(e.p().calleValidada);
        EXPECT_TRUE(e.p().aciertoRespuestaBool);
        // Stage 4 brings the clues up to the last one but does not count as a clue itself, so the
        // maximum stays at 3.
        EXPECT_EQ(e.p().pistaMaxMostrada, 3);
        EXPECT_FALSE(e.p().n.objetoValidar->activeSelf());
        EXPECT_FALSE(e.p().n.validarSlider->gameObject().activeSelf());
        EXPECT_FALSE(e.p().n.panelCorrecto->activeSelf());
        EXPECT_TRUE(e.d.base().puedoVerMarcasEnMapa);
        EXPECT_EQ(e.d.base().MapaAbierto(), c.mapa);
        // No more clues once the street is known.
        e.d.For(300);
        // The three timers would need 240 s, so 300 s would have let them all out. Stage 4 came
        // from another member, and this device does not post it again.
        EXPECT_TRUE(e.Anunciadas().empty());
    }
}

TEST(ControlPrueba, TheMainClueIsOneLineSeveralLinesOrACaptionedPicture) {
    {
        EnPrueba e(1);
        EXPECT_TRUE(e.p().n.pistaPrincipal->gameObject().activeInHierarchy());
        EXPECT_EQ(e.p().n.pistaPrincipal->text(), "Where the old tower rings at noon");
        EXPECT_FALSE(e.p().n.pistaMultilinea->gameObject().activeSelf());
        EXPECT_FALSE(e.p().n.imagenPista->activeSelf());
        EXPECT_TRUE(e.p().n.pantallaCalles->activeSelf());
        EXPECT_FALSE(e.p().n.pantallaLetras->activeSelf());
    }
    {
        // The text of this clue is "Boats rest&Nets dry&Gulls shout": each & starts a new line,
        // which gives the three lines expected here.
        EnPrueba e(3);
        auto& lista = *e.p().n.pistaMultilinea;
        EXPECT_TRUE(lista.gameObject().activeInHierarchy());
        EXPECT_FALSE(e.p().n.pistaPrincipal->gameObject().activeSelf());
        ASSERT_EQ(lista.lineas.size(), 3u);
        EXPECT_EQ(lista.lineas[1]->text(), "Nets dry");
        EXPECT_TRUE(lista.listo);
        EXPECT_FALSE(lista.scroll->vertical());
        for (auto* l : lista.lineas) EXPECT_EQ(l->fontSize(), lista.tamanoComun);
    }
    {
        EnPrueba e(4);
        EXPECT_TRUE(e.p().n.imagenPista->activeInHierarchy());
        EXPECT_FALSE(e.p().n.pistaPrincipal->gameObject().activeSelf());
        EXPECT_EQ(e.p().n.piePista->text(), "Under this arch");
        // Stops here if there is no picture, because two null sprites would compare equal on the
        // next line.
        ASSERT_NE(e.p().n.fotoPista->sprite(), nullptr);
        EXPECT_EQ(e.p().n.fotoAmpliada->sprite(), e.p().n.fotoPista->sprite());
        auto& ampliada = e.p().n.fotoAmpliada->gameObject();
        EXPECT_FALSE(ampliada.activeSelf());
        // The small picture opens the enlarged one, and a press on the enlarged one closes it.
        EXPECT_TRUE(e.p().n.imagenPista->GetComponent<ui::Button>()->Click());
        EXPECT_TRUE(ampliada.activeSelf());
        EXPECT_TRUE(ampliada.GetComponent<ui::Button>()->Click());
        EXPECT_FALSE(ampliada.activeSelf());
    }
}

// ---- the selector's rules -----------------------------------------------------------------------

TEST(Selector, DragsEndOnAPage) {
    const selector::Ajustes a;  // 0.3 s, 100 units
    struct Caso {
        const char* nombre;
        int actual;
        double inicio, fin, duracion, pagina;
        int esperada;
    };
    // A drag that is fast, at least 100 units long and shorter than a page moves one page; others
    // go to the nearest. The fast 90-unit drag ends at 390 / 150 = 2.6, so page 3, and the
    // 400-unit one at 700 / 150 = 4.67, so page 5. Results stay within 0 and 5.
    const Caso casos[] = {
        {"fast short flick forward", 2, 300, 420, 0.2, 150, 3},
        {"fast short flick back", 2, 300, 180, 0.2, 150, 1},
        {"slow drag ends on the nearest", 2, 300, 420, 0.5, 150, 3},
        {"slow short drag snaps back", 2, 300, 370, 0.5, 150, 2},
        {"fast but too short", 2, 300, 390, 0.2, 150, 3},
        {"fast but longer than a page", 2, 300, 700, 0.2, 150, 5},
        {"flick past the last page", 5, 750, 870, 0.2, 150, 5},
        {"drag before the first page", 0, 0, -400, 0.5, 150, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(selector::PaginaTrasArrastre(a, c.actual, 6, c.inicio, c.fin, c.duracion, c.pagina), c.esperada)
            << c.nombre;
}

TEST(Selector, EasingAndTheCentreBand) {
    bool llegado = false;
    // Each step covers time × speed of what is left: 0.05 × 10 is half of 100. In the next call
    // 0.5 × 10 would be five times the way, so it stops at the target.
    EXPECT_DOUBLE_EQ(selector::Acercar(0, 100, 0.05, 10, llegado), 50);
    EXPECT_FALSE(llegado);
    EXPECT_DOUBLE_EQ(selector::Acercar(0, 100, 0.5, 10, llegado), 100);  // never more than the rest
    EXPECT_TRUE(llegado);
    // A tenth of the remaining 1 is covered, which leaves 0.9. That is more than 0.5, so it has
    // not arrived.
    EXPECT_DOUBLE_EQ(selector::Acercar(99, 100, 0.01, 10, llegado), 99.1);
    EXPECT_FALSE(llegado);
    EXPECT_DOUBLE_EQ(selector::Acercar(99.6, 100, 0.01, 10, llegado), 100);  // within 0.5: exact
    EXPECT_TRUE(llegado);
    std::string aviso;
    EXPECT_FALSE(selector::EsHorizontal(false, true, aviso));
    EXPECT_TRUE(selector::EsHorizontal(true, false, aviso));
    EXPECT_TRUE(aviso.empty());
    for (bool ambos : {true, false}) {
        aviso.clear();
        // Both flags on or both off says nothing about the direction, so it falls back to
        // horizontal and fills the warning.
        EXPECT_TRUE(selector::EsHorizontal(ambos, ambos, aviso));
        EXPECT_EQ(aviso, "Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    }
    // List at page 2 of 54-unit rows, band 46: only row 2 is in it; half a page on, neither 2 nor 3.
    EXPECT_TRUE(selector::EnBandaCentral(selector::CentroFila(2, 108, 54), 46));
    // The band reaches 23 units to each side of the centre and row 1 is 54 away. At position 135
    // rows 2 and 3, at 108 and 162, are both 27 away, so the band is empty between two rows.
    EXPECT_FALSE(selector::EnBandaCentral(selector::CentroFila(1, 108, 54), 46));
    EXPECT_FALSE(selector::EnBandaCentral(selector::CentroFila(2, 135, 54), 46));
    EXPECT_FALSE(selector::EnBandaCentral(selector::CentroFila(3, 135, 54), 46));
}

TEST(Selector, AFingerOnTheListChoosesTheStreetInTheBand) {
    EnPrueba e;
    auto& s = e.selector();
    using F = ui::TouchSurface::Finger;
    using P = ui::TouchSurface::Phase;
    // Each touch gets a frame of its own, so the selector sees the start, every move and the end
    // separately. The finger id stays at 1 to keep it one gesture.
    auto toque = [&](double y, P fase) {
        s.superficie->PlayerTouches({F{1, 100, y, 0, 0, fase}});
        e.d.Frames(1);
    };
    // A slow drag up by 2.4 rows ends on row 2.
    toque(50, P::Began);
    // Forty small moves of 3.24 units make the drag slow. It ends at 129.6, which is 2.4 rows, and
    // the nearest is row 2.
    for (int i = 1; i <= 40; ++i) toque(50 + i * 54 * 2.4 / 40, P::Moved);
    toque(50 + 54 * 2.4, P::Ended);
    e.d.For(2);
    EXPECT_EQ(s.paginaActual(), 2);
    // The position is exactly 2 × 54, since the easing lands on the target once it is close
    // enough.
    EXPECT_DOUBLE_EQ(s.posicion(), 108);
    EXPECT_EQ(e.p().calleSelecionada, "Calle Mayor");
    auto* fila2 = e.lista().filas[2]->GetComponent<ButtonTextColorChange>();
    auto* fila1 = e.lista().filas[1]->GetComponent<ButtonTextColorChange>();
    EXPECT_TRUE(fila2->negrita);
    EXPECT_EQ(fila2->texto->color(), QColor(Qt::black));
    EXPECT_FALSE(fila1->negrita);
    EXPECT_EQ(fila1->texto->color(), fila1->colorOriginal);
    // A quick flick back by 30 units (more than this design's 24, less than a row) goes up one row.
    toque(300, P::Began);
    toque(285, P::Moved);
    toque(270, P::Ended);
    e.d.For(2);
    EXPECT_EQ(s.paginaActual(), 1);
    EXPECT_EQ(e.p().calleSelecionada, "Calle Luna");
    // The buttons move one row, and stop at the ends.
    s.botonAnterior->Click();
    s.botonAnterior->Click();
    e.d.For(2);
    EXPECT_EQ(s.paginaActual(), 0);
    // No frame runs between the presses, so each one counts from the page already aimed at and not
    // from where the list is. Seven presses from row 0 stop at row 4, the last of five.
    for (int i = 0; i < 7; ++i) s.botonSiguiente->Click();
    e.d.For(2);
    EXPECT_EQ(s.paginaActual(), 4);
    EXPECT_EQ(e.p().calleSelecionada, "Plaza Nueva");
}

TEST(Selector, PageMarkersOnlyWhenThereIsOnePerPage) {
    EnPrueba e;
    auto& s = e.selector();
    auto& contenedor = s.gameObject().AddChild("Marcadores");
    // The order matters: three markers for five pages cause the warning, and the log still holds
    // it in the second pass, where the counts agree.
    for (int paginas : {3, 5}) {
        SCOPED_TRACE(paginas);
        s.marcadores.clear();
        // Only the list of pointers is emptied between passes. The children made in the first pass
        // stay under the container, but the selector no longer counts them.
        for (int i = 0; i < paginas; ++i) s.marcadores.push_back(&contenedor.AddChild("M" + std::to_string(i)));
        s.contenedorMarcadores = &contenedor;
        s.Configurar(5);
        const bool avisado = e.d.t.log().Contains(
            LogLevel::Warning, "Different count of pages and selection icons - will not show page selection");
        EXPECT_EQ(s.marcadoresVisibles(), paginas == 5);
        EXPECT_EQ(contenedor.activeSelf(), paginas == 5);
        EXPECT_EQ(avisado, true) << "warned once the counts differed";
    }
    s.IrAPagina(3);
    // The marker changes together with the target page, so no frame has to run first.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.marcadores[static_cast<std::size_t>(i)]->activeSelf(), i == 3) << i;
    EXPECT_EQ(s.posicionesPaginas(), (std::vector<double>{0, 54, 108, 162, 216}));
}

}  // namespace
}  // namespace omb::pruebatest
