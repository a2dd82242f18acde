#pragma once
// What every stand-alone mini-game scene's design starts with: its level, read as its game reads
// it (problems logged), and its root with the title and the hidden "solved" seal; and the usual
// row of hint and solve buttons.

#include <QString>
#include <functional>
#include <string>

#include "app/puzzles/common/LectorNivel.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

class Scene;

template <class Nivel, class Leer>
Nivel LeerNivelElegido(App& app, const char* tipo, Leer leer) {
    const PackageRecord* record = NivelesMinijuegos::De(app).Elegido(tipo);
    if (!record) {
        app.log().Warning(std::string("sin nivel de ") + tipo);
        return Nivel{};
    }
    LectorNivel lector(record->body);
    Nivel nivel = leer(lector);
    for (const auto& p : lector.problemas()) app.log().Warning(std::string(tipo) + " \"" + record->key + "\": " + p);
    return nivel;
}

// The scene's root `nombre` with its children "Titulo" (the text of `tituloKey`) and "Resuelto"
// (hidden until the game shows it).
GameObject& RaizMinijuego(Scene& scene, const char* nombre, const QString& tituloKey);
// The bottom row of hint and solve, between the heights `abajo` and `arriba`: "BotonPista"
// (secondary, left half) and "BotonResolver" (primary, right half).
void BotonesPistaResolver(GameObject& root, double abajo, double arriba, std::function<void()> pista,
                          std::function<void()> resolver);

}  // namespace omb
