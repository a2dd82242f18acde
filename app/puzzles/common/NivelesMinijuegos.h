#pragma once
// The levels of the stand-alone mini-games: records of the mini-games package ("minijuegos",
// built by ombravela-pack from content/minijuegos and shipped inside the app), one record type per
// game, and the pictures they name. One per running app (App::Own), never global.
//
// A game scene asks for its level:
//     NivelesMinijuegos& niveles = NivelesMinijuegos::De(app);
//     const PackageRecord* nivel = niveles.Elegido("NivelSpinner");   // the chosen one, else the first
//     LectorNivel lector(nivel->body);  ...  niveles.Imagen(lector.Imagen("imagen"));
// and when it is solved it leaves through Terminar: the scene its level names, or back to where it
// was opened from (unloaded when it was opened on top of another scene).

#include <QImage>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/package/Package.h"
#include "engine/scene/Observers.h"

namespace omb {

class App;
class QmlBridge;
class Scene;

inline constexpr const char* kPaqueteMinijuegos = "minijuegos";
// Where the app carries the package (a resource of the app binary).
inline constexpr const char* kRecursoMinijuegos = ":/minijuegos/minijuegos.ombpack";

class NivelesMinijuegos {
public:
    // This app's levels; made on first use. Mini-game scenes are registered through
    // RegistrarMinijuego, which makes it at start so it can follow where the games are opened from.
    static NivelesMinijuegos& De(App& app);
    explicit NivelesMinijuegos(App& app);
    NivelesMinijuegos(const NivelesMinijuegos&) = delete;
    NivelesMinijuegos& operator=(const NivelesMinijuegos&) = delete;

    // The package: the loaded one named "minijuegos", else the app's own copy, opened and added to
    // the loaded packages. Null (logged once) when neither can be read.
    std::shared_ptr<const Package> Paquete();
    // Uses this package instead (tests, a package downloaded later).
    void UsarPaquete(std::shared_ptr<const Package> package) { paquete_ = std::move(package); }

    // Every level of a type, in package order.
    std::vector<const PackageRecord*> Niveles(std::string_view tipo);
    // The level of that type with that key, or null.
    const PackageRecord* Nivel(std::string_view tipo, std::string_view key);
    // The level chosen for a type (Elegir), else its first level; null when the type has none.
    const PackageRecord* Elegido(std::string_view tipo);
    void Elegir(std::string tipo, std::string key);
    // A picture of the package by entry path; a null image (logged) when missing or unreadable.
    QImage Imagen(const std::string& entry);

    // Mini-game scenes: their loads do not count as where a game was opened from.
    void MarcarEscena(std::string escena) { escenas_.insert(std::move(escena)); }
    bool EsMinijuego(std::string_view escena) const { return escenas_.find(escena) != escenas_.end(); }
    // The last scene loaded that is not a mini-game ("" before any).
    const std::string& Origen() const { return origen_; }
    // Leaves the solved game in scene `propia`: loads `escena` when it is not empty; otherwise
    // unloads `propia` when it sits on top of other scenes, or loads back where it was opened from
    // (the first scene of the app when nothing was).
    void Terminar(std::string_view propia, const std::string& escena);

private:
    App& app_;
    std::shared_ptr<const Package> paquete_;
    bool avisado_ = false;
    std::map<std::string, std::string, std::less<>> elegidos_;
    std::set<std::string, std::less<>> escenas_;
    std::string origen_;
    Observers::Token cargas_;
};

// Registers a mini-game scene with its view and marks it as one.
void RegistrarMinijuego(App& app, QmlBridge& bridge, std::string escena, std::function<void(Scene&)> builder,
                        const QUrl& view);

}  // namespace omb
