// The bots' hands on the demo adventure's riddle screens, one device in the real game scene on
// the virtual clock: each kind of riddle is solved through its screen (or given up through its
// button when the player means to), and the trial screen's word board is arranged by its tiles.
#include <gtest/gtest.h>

#include "app/camera/ControladorAR.h"
#include "app/game/ControlPrueba.h"
#include "app/puzzles/palabras/JuegoPalabras.h"
#include "engine/device/sim/SimCameraServices.h"
#include "tests/app/game/JuegoFixture.h"
#include "tools/sim/riddles/Fingers.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::juegotest {
namespace {

// A device of the demo adventure on step `paso` of its linear route, the riddle scenes as a
// headless phone has them.
struct EnLaDemo {
    device::SimCameras camaras;
    device::SimMotionSensors sensores;
    Dispositivo d{Opciones()};

    explicit EnLaDemo(int paso) {
        auto demo = Package::OpenFile(OMB_DEMO_PACKAGE);
        EXPECT_TRUE(demo) << demo.error();
        d.paquetes.UnloadAll();
        if (demo) d.paquetes.Add(*demo);
        d.t.app().Provide<device::Cameras>(camaras);
        d.t.app().Provide<device::MotionSensors>(sensores);
        d.t.app().Provide(camaras);
        d.t.app().Provide(sensores);
        d.t.prefs().SetInt("PosMiEquipo", paso);
        sim::RegisterRiddleScenes(d.t.app());
        d.Cargar();
    }
    static Dispositivo::Opciones Opciones() {
        Dispositivo::Opciones o;
        o.ruta = "Z";
        o.cargar = false;
        return o;
    }
    std::vector<net::Form> Filas(std::string_view tipo) {
        std::vector<net::Form> out;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            if (Valor(f, "tipo") == tipo) out.push_back(f);
        return out;
    }
    // The statistics posted, "type/answer" each, for failures.
    std::string Resumen() {
        std::string filas;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            filas += Valor(f, "tipo") + "/" + Valor(f, "respuesta") + " ";
        return filas;
    }
    bool Informado() { return !d.Posted("ActualizaPrueba").empty() || !d.Posted("EstadoQuiz").empty(); }
};

TEST(RiddleHands, EachKindOfTheDemoIsSolvedOnItsScreenOrGivenUpByItsButton) {
    struct Caso {
        const char* nombre;
        int paso;
        sim::RiddleIntent intencion;
        const char* fila;  // the riddle's row of its result
        std::size_t penalizaciones;
    } casos[] = {
        {"cryptex", 1, {}, "CRYPTEX", 0},
        {"cryptex, a wrong check first", 1, {.wrongFirst = true}, "CRYPTEX", 1},
        {"cryptex given up", 1, {.giveUp = true}, "CRYPTEX", 0},
        {"two blanks, a wrong check first", 2, {.wrongFirst = true}, "CRYPTEX", 1},
        {"jigsaw", 3, {}, "PUZZLE", 0},
        {"jigsaw given up", 3, {.giveUp = true}, "PUZZLE", 0},
        {"camera", 4, {}, "VUFORIA 360 CAPTURADO", 0},
        {"camera given up at the picture", 4, {.giveUp = true}, "VUFORIA IMAGEN", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EnLaDemo x(caso.paso);
        x.d.base().DirectosAAcertijo();
        auto manos = sim::MakeRiddleHands();
        sim::Fingers dedos;
        // Ten minutes of the phone's clock at most: longer than any give-up time of the demo.
        for (int frame = 0; frame < 60 * 600 && !x.Informado(); ++frame) {
            dedos.Frame();
            if (GameObject* acertijo = sim::OpenRiddle(x.d.t.app()))
                for (auto& mano : manos)
                    if (mano->Play(x.d.t.app(), *acertijo, dedos, caso.intencion)) break;
            // The picture search's recogniser works on its own thread: each frame waits for it.
            if (auto* ar = x.d.t.scenes().Find<ControladorAR>(kObjetoControladorAR)) ar->EsperarTracker();
            x.d.Frames(1);
            for (auto* p : x.d.t.scenes().FindAll<CartelExplicacion>())
                if (!p->Closed()) p->DestruirAviso();  // the explanation of a given-up riddle, read
        }
        ASSERT_TRUE(x.Informado()) << "the riddle was never reported";
        const auto filas = x.Filas(caso.fila);
        ASSERT_FALSE(filas.empty()) << x.Resumen();
        int porTiempo = 0;
        for (const auto& f : x.d.Posted("GuardarEstadistica"))
            porTiempo += Valor(f, "respuesta") == "SUPERADA POR TIEMPO";
        if (caso.intencion.giveUp) {
            EXPECT_EQ(porTiempo, 1) << x.Resumen();
            EXPECT_EQ(Valor(filas.back(), "respuesta_auto"), "1");
            continue;
        }
        EXPECT_EQ(porTiempo, 0) << "settled by giving up: " << x.Resumen();
        EXPECT_EQ(Valor(filas.back(), "respuesta_ok"), "1");
        EXPECT_EQ(Valor(filas.back(), "respuesta_auto"), "0");
        EXPECT_EQ(x.d.Posted("AddPenalizacion").size(), caso.penalizaciones);
        if (caso.penalizaciones) {
            EXPECT_EQ(Valor(filas.front(), "respuesta_ok"), "0");
        }
        if (caso.paso == 4) {
            ASSERT_FALSE(x.Filas("VUFORIA IMAGEN").empty());
            EXPECT_EQ(Valor(x.Filas("VUFORIA IMAGEN").front(), "respuesta"), "IMAGEN ENCONTRADA");
        }
    }
}

TEST(RiddleHands, TheWordBoardIsArrangedByItsTilesAndValidatesTheStreet) {
    EnLaDemo x(2);
    x.d.Estado({Equipo(2)});
    x.d.SiguienteRespuesta();
    x.d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::Answer("[]"));
    for (int i = 0; i < 600 && !(x.d.prueba() && x.d.prueba()->pruebaInicializada); ++i) x.d.Frames(1);
    ASSERT_NE(x.d.prueba(), nullptr);
    auto& tablero = *x.d.prueba()->n.juegoPalabras;
    ASSERT_EQ(tablero.Lectura(), "LLACE/YORAM");
    sim::Fingers dedos;
    for (int frame = 0; frame < 60 * 60 && x.Filas("VALIDAR CALLE ANAGRAMA").empty(); ++frame) {
        dedos.Frame();
        sim::PlayWordBoard(*x.d.prueba(), dedos);
        x.d.Frames(1);
    }
    EXPECT_EQ(tablero.Lectura(), "CALLE/MAYOR");
    const auto filas = x.Filas("VALIDAR CALLE ANAGRAMA");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(Valor(filas[0], "respuesta_auto"), "0");
    x.d.Frames(2);
    bool cuatro = false;
    for (const auto& f : x.d.Posted("CalleValidada")) cuatro = cuatro || Valor(f, "pistaMostrada") == "4";
    EXPECT_TRUE(cuatro) << "the team was not told the street";
}

}  // namespace
}  // namespace omb::juegotest
