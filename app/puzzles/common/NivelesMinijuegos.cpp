/*
 * Finds the levels and pictures of the mini-games in one package and handles leaving a solved
 * game. The level and picture lookups go through Paquete, which finds or opens the package on
 * first need and then keeps it. Choices are stored by record type and checked only when the level
 * is asked for. Scene loads are followed from construction on, so the object must exist, and the
 * game scenes be marked, before those scenes load.
 */
#include "app/puzzles/common/NivelesMinijuegos.h"

#include <QFile>

#include "app/ui/AppScenes.h"
#include "engine/package/PackageSet.h"
#include "engine/qml/QmlBridge.h"
#include "engine/scene/App.h"

namespace omb {

NivelesMinijuegos& NivelesMinijuegos::De(App& app) {
    if (auto* niveles = app.TryGet<NivelesMinijuegos>()) return *niveles;
    return app.Own(std::make_unique<NivelesMinijuegos>(app));
}

NivelesMinijuegos::NivelesMinijuegos(App& app) : app_(app) {
    cargas_ = app.scenes().OnSceneLoaded([this](Scene& scene) {
        // Going from a menu to one mini-game and then to another leaves the menu as the origin,
        // because marked scenes are skipped.
        if (!EsMinijuego(scene.name())) origen_ = scene.name();
    });
}

// A package already loaded is preferred to the app's own copy. Failure is not remembered: a later
// call tries again, and `avisado_` only keeps the warning from being repeated.
std::shared_ptr<const Package> NivelesMinijuegos::Paquete() {
    if (paquete_) return paquete_;
    auto* cargados = app_.TryGet<PackageSet>();
    if (cargados)
        for (const auto& loaded : cargados->All())
            if (loaded.package->Name() == kPaqueteMinijuegos) return paquete_ = loaded.package;
    QFile file(QString::fromLatin1(kRecursoMinijuegos));
    std::string problem;
    if (file.open(QIODevice::ReadOnly)) {
        if (auto opened = Package::OpenBytes(file.readAll(), kPaqueteMinijuegos))
            paquete_ = *opened;
        else
            problem = opened.error();
    } else {
        problem = "the app carries no mini-games package";
    }
    if (!paquete_) {
        if (!avisado_) app_.log().Warning("paquete de minijuegos ilegible: " + problem);
        avisado_ = true;
        return nullptr;
    }
    // Adding the opened copy lets the next search among the loaded packages find it; without a
    // `PackageSet` it is held here alone.
    if (cargados) cargados->Add(paquete_);
    return paquete_;
}

// The records belong to the package, so don't keep these pointers past a call to `UsarPaquete`,
// which lets go of the old one.
std::vector<const PackageRecord*> NivelesMinijuegos::Niveles(std::string_view tipo) {
    const auto paquete = Paquete();
    return paquete ? paquete->RecordsOfType(tipo) : std::vector<const PackageRecord*>{};
}

const PackageRecord* NivelesMinijuegos::Nivel(std::string_view tipo, std::string_view key) {
    for (const PackageRecord* r : Niveles(tipo))
        if (r->key == key) return r;
    return nullptr;
}

// A chosen key that the package lacks falls through to the first level, so `Elegir` can take a key
// before the package is open.
const PackageRecord* NivelesMinijuegos::Elegido(std::string_view tipo) {
    if (const auto it = elegidos_.find(tipo); it != elegidos_.end())
        if (const PackageRecord* r = Nivel(tipo, it->second)) return r;
    const auto todos = Niveles(tipo);
    return todos.empty() ? nullptr : todos.front();
}

void NivelesMinijuegos::Elegir(std::string tipo, std::string key) {
    elegidos_[std::move(tipo)] = std::move(key);
}

QImage NivelesMinijuegos::Imagen(const std::string& entry) {
    const auto paquete = Paquete();
    if (!paquete || entry.empty()) return {};
    auto image = paquete->Image(entry);
    if (!image) {
        app_.log().Warning("imagen de minijuego ilegible: " + image.error());
        return {};
    }
    return *image;
}

void NivelesMinijuegos::Terminar(std::string_view propia, const std::string& escena) {
    SceneManager& scenes = app_.scenes();
    if (!escena.empty()) {
        scenes.Load(escena);
        return;
    }
    bool encima = false;
    // Any open scene with another name counts as being underneath. With "Menu" and the game open,
    // the game is unloaded and "Menu" stays; with the game alone, the origin is loaded, since
    // unloading would leave no scene.
    for (Scene* open : scenes.Open()) encima = encima || open->name() != propia;
    if (encima)
        scenes.Unload(propia);
    else
        scenes.Load(origen_.empty() ? std::string(app::kFirstScene) : origen_);
}

void RegistrarMinijuego(App& app, QmlBridge& bridge, std::string escena, std::function<void(Scene&)> builder,
                        const QUrl& view) {
    // Marking must come before the `std::move` below, which may leave `escena` empty. `De` also
    // creates the levels object here, so it is already following loads when the first game opens.
    NivelesMinijuegos::De(app).MarcarEscena(escena);
    bridge.AddScene(std::move(escena), std::move(builder), view);
}

}  // namespace omb
