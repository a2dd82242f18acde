// Preferences are read and written every frame; these measure one access to a key that exists,
// in a store the size of a real device's (about a hundred keys).

#include "engine/store/Prefs.h"

#include <benchmark/benchmark.h>

namespace {

omb::Prefs MakeStore() {
    omb::Prefs prefs;
    for (int i = 0; i < 100; ++i) {
        prefs.SetInt("PasosTutorial.Paso" + std::to_string(i), i);
        prefs.SetString("texto" + std::to_string(i), "valor " + std::to_string(i));
    }
    prefs.SetInt("SegundosActualizarBBDD", 3);
    prefs.SetString("Idioma", "Spanish");
    prefs.SetString("urlDB", "https://juego.ombravela.example/servicio/endpoint");
    return prefs;
}

void GetInt(benchmark::State& state) {
    const omb::Prefs prefs = MakeStore();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("SegundosActualizarBBDD", 0));
}
BENCHMARK(GetInt);

void SetInt(benchmark::State& state) {
    omb::Prefs prefs = MakeStore();
    int value = 0;
    for (auto _ : state) prefs.SetInt("SegundosActualizarBBDD", ++value);
    benchmark::DoNotOptimize(prefs);
}
BENCHMARK(SetInt);

void GetString(benchmark::State& state) {
    const omb::Prefs prefs = MakeStore();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString("Idioma", ""));
}
BENCHMARK(GetString);

// Longer than the small-string buffer: the copy handed back allocates.
void GetStringLong(benchmark::State& state) {
    const omb::Prefs prefs = MakeStore();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString("urlDB", ""));
}
BENCHMARK(GetStringLong);

void SetString(benchmark::State& state) {
    omb::Prefs prefs = MakeStore();
    const char* values[] = {"Spanish", "Basque"};
    int i = 0;
    for (auto _ : state) prefs.SetString("Idioma", values[++i & 1]);
    benchmark::DoNotOptimize(prefs);
}
BENCHMARK(SetString);

void HasKey(benchmark::State& state) {
    const omb::Prefs prefs = MakeStore();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.HasKey("IdiomaSeleccionado"));
}
BENCHMARK(HasKey);

}  // namespace
