#pragma once
// One device in the real game scene with a ring riddle `C` open, its rings built and turned to
// their start; the player's finger on a ring and the statistics the riddle posted.
#include "app/puzzles/common/AcertijoAnillos.h"
#include "tests/app/game/JuegoFixture.h"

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
        auto& surface = *anillo.superficie;
        surface.PlayerTouches({{0, 10, 0, 0, 0, ui::TouchSurface::Phase::Began}});
        d.Frames(1);
        const int pasos = 12;
        for (int k = 1; k <= pasos; ++k) {
            surface.PlayerTouches({{0, 10, dy * k / pasos, dy / pasos, 0, ui::TouchSurface::Phase::Moved}});
            d.Frames(1);
        }
        surface.PlayerTouches({{0, 10, dy, 0, 0, ui::TouchSurface::Phase::Ended}});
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
