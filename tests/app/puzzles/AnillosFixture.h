#pragma once
// One device in the real game scene with a ring riddle `C` open, its rings built and turned to
// their start; the player's finger on a ring and the statistics the riddle posted.
#include "app/puzzles/common/AcertijoAnillos.h"
#include "tests/app/game/JuegoFixture.h"
#include "tests/fixtures/touch/Drags.h"

namespace omb::juegotest {

template <class C>
struct ConAnillos {
    // `registrar` adds the riddle's scene; the riddle stage opens it on step `o.paso`.
    ConAnillos(Dispositivo::Opciones o, void (*registrar)(App&)) : d(o) {
        registrar(d.t.app());
        d.Cargar();
        d.Estado({Equipo(o.paso, 4, true)});
        d.SiguienteRespuesta();
        for (int i = 0; i < 60 * 8 && !c(); ++i) d.Frames(1);
        d.t.transport().SetDefault("GetInfoJuego", net::FakeTransport::NeverAnswers());
        d.For(1);
    }
    C* c() { return d.t.scenes().Find<C>(kObjetoControladorJuego); }
    puzzles::ControladorAnillo& aro(int i) { return *c()->arosCryptex.at(static_cast<std::size_t>(i)); }
    // The player's finger on a ring: down, up by `dy` in small moves, lifted; then the snap.
    void Girar(puzzles::ControladorAnillo& anillo, double dy) {
        for (const auto& finger : fixtures::Drag({10, 0}, {10, dy}, 12)) {
            anillo.superficie->PlayerTouches({finger});
            d.Frames(1);
        }
        d.For(0.6);
    }
    void Girar(int i, double dy) { Girar(aro(i), dy); }
    std::vector<net::Form> Stats(const char* tipo) {
        std::vector<net::Form> out;
        for (const auto& f : d.Posted("GuardarEstadistica"))
            if (Valor(f, "tipo") == tipo) out.push_back(f);
        return out;
    }
    Dispositivo d;
};

}  // namespace omb::juegotest
