#include "tools/sim/Stages.h"

#include <algorithm>

#include "app/backend/ClavesPrefs.h"
#include "app/game/ControlPrueba.h"
#include "app/game/controlBaseJuego.h"
#include "engine/scene/App.h"
#include "engine/store/Prefs.h"

namespace omb::sim {

namespace {
const char* const kKinds[] = {"", " street", " riddle", " quiz"};
}

bool StageWatch::Saw(const std::string& stage) const {
    return std::any_of(transitions_.begin(), transitions_.end(), [&](const Transition& t) { return t.stage == stage; });
}

void StageWatch::Note(const std::string& stage, double at, int clock) {
    if (!Saw(stage)) transitions_.push_back({stage, at, clock});
}

void StageWatch::Observe(App& app, double now) {
    auto& scenes = app.scenes();
    const Prefs& prefs = app.Get<Prefs>();
    const int clock = claves::Leer(prefs, claves::kTiempoTotalDePartida);
    const auto note = [&](const std::string& stage) { Note(stage, now, clock); };
    if (scenes.IsLoaded(kEscenaFin)) {
        note("end");
        note("fin");
        return;
    }
    if (!scenes.IsLoaded(kEscenaBaseJuego)) return;
    const int step = claves::Leer(prefs, claves::kPosMiEquipo);
    const bool riddle = claves::Leer(prefs, claves::kAcertijomostrado) == 1;
    const bool quiz = claves::Leer(prefs, claves::kQuizMostrado) == 1;
    // The street flag of the step before stays until the next trial loads: count it only once the
    // session is on this step.
    const auto* base = scenes.Find<controlBaseJuego>(kObjetoControlBaseJuego);
    const bool street = claves::Leer(prefs, claves::kCalleValidada) == 4 && base && base->posEnLaQueEstoy == step;
    const auto* pantalla = scenes.Find<ControlPrueba>(kObjetoControladorPrueba);
    const std::string s = std::to_string(step);
    // Step 1 is there once its trial is on screen (or its riddle, after a restart); a later step
    // as soon as the team state moved the phone on to it.
    if (step > 1 || (pantalla && pantalla->pruebaInicializada) || riddle)
        note(s);
    else
        return;
    if (street) note(s + kKinds[1]);
    if (riddle) note(s + kKinds[2]);
    if (quiz) note(s + kKinds[3]);
}

int StageRank(const std::string& stage) {
    if (stage == "end") return 1 << 20;
    if (stage == "fin") return (1 << 20) + 1;
    std::size_t used = 0;
    int step = 0;
    try {
        step = std::stoi(stage, &used);
    } catch (...) {
        return -1;
    }
    if (step < 1 || step > 1000) return -1;
    const std::string rest = stage.substr(used);
    for (int k = 0; k < 4; ++k)
        if (rest == kKinds[k]) return step * 4 + k;
    return -1;
}

}  // namespace omb::sim
