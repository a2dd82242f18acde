/*
 * Tests the service that supplies the small games with levels and pictures and decides where a
 * solved game leads. The first test opens the app's own package through NivelesMinijuegos and runs
 * each game's reader over its chosen level; LectorNivel collects the problems found on the way.
 * The others drive scene loads to check the way out, and feed the reader a deliberately faulty
 * record.
 */
#include "app/puzzles/common/NivelesMinijuegos.h"

#include <gtest/gtest.h>

#include "app/puzzles/common/LectorNivel.h"
#include "app/puzzles/dial/NivelesDial.h"
#include "app/puzzles/jigsaw/NivelPuzzle.h"
#include "app/puzzles/rings/NivelesAnillos.h"
#include "engine/package/PackageSet.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb {
namespace {

// The package the app carries: every game finds a level it can read without a problem, and the
// pictures those levels name.
TEST(NivelesMinijuegosTest, TheAppsPackageHasAReadableLevelAndPictureForEveryGame) {
    testing::TestApp t;
    // The set must belong to the app before De is called, so that the service opens its package in
    // this set and Count can see it.
    PackageSet& loaded = t.app().Own(std::make_unique<PackageSet>());
    NivelesMinijuegos& niveles = NivelesMinijuegos::De(t.app());
    ASSERT_NE(niveles.Paquete(), nullptr);
    EXPECT_EQ(loaded.Count(), 1u) << "opened beside the other loaded packages";
    EXPECT_EQ(&NivelesMinijuegos::De(t.app()), &niveles);

    auto leer = [&](const char* tipo, auto reader) {
        const PackageRecord* r = niveles.Elegido(tipo);
        EXPECT_NE(r, nullptr) << tipo;
        // EXPECT does not stop the lambda, so this return keeps a missing level from being
        // dereferenced.
        if (!r) return;
        LectorNivel lector(r->body);
        reader(lector);
        // front() is evaluated only when the check fails, and then the list has at least one
        // entry.
        EXPECT_TRUE(lector.problemas().empty()) << tipo << ": " << lector.problemas().front();
        for (const auto& entry : lector.imagenes()) EXPECT_FALSE(niveles.Imagen(entry).isNull()) << entry;
    };
    leer(kTipoNivelSpinner, LeerNivelSpinner);
    leer(kTipoNivelMoverCirculo, LeerNivelMoverCirculo);
    leer(kTipoNivelCircularScroll, LeerNivelCircularScroll);
    leer(kTipoNivelCajaFuerte, LeerNivelCajaFuerte);
    leer(kTipoNivelTelefono, LeerNivelTelefono);
    leer(kTipoNivelPuzzle, LeerNivelPuzzle);

    // A choice of level by key; an unknown key falls back to the first level.
    const auto telefonos = niveles.Niveles(kTipoNivelTelefono);
    // Two levels are needed: choosing the second shows that the key is obeyed, since the first is
    // also the fallback.
    ASSERT_GE(telefonos.size(), 2u);
    niveles.Elegir(kTipoNivelTelefono, telefonos[1]->key);
    EXPECT_EQ(niveles.Elegido(kTipoNivelTelefono), telefonos[1]);
    niveles.Elegir(kTipoNivelTelefono, "no_such_level");
    EXPECT_EQ(niveles.Elegido(kTipoNivelTelefono), telefonos[0]);
    EXPECT_EQ(niveles.Elegido("NivelDeNadie"), nullptr);
    EXPECT_TRUE(niveles.Imagen("no/such.png").isNull());
    // A dropped set of packages (the adventure list unloads them all) gets the package back.
    loaded.UnloadAll();
    // The package held so far went with UnloadAll. Passing null makes the service let go of it,
    // and the package is then opened again.
    niveles.UsarPaquete(nullptr);
    EXPECT_NE(niveles.Paquete(), nullptr);
    EXPECT_EQ(loaded.Count(), 1u);
}

// Where a solved game goes: its level's scene, else back where it was opened from.
TEST(NivelesMinijuegosTest, ASolvedGameLeavesForItsSceneOrBack) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, LoadMode>> opened;
        std::string escena;
        std::vector<std::string> after;
    } cases[] = {
        {"named scene", {{"menu", LoadMode::Single}, {"juego", LoadMode::Single}}, "otra", {"otra"}},
        {"opened alone: back", {{"menu", LoadMode::Single}, {"juego", LoadMode::Single}}, "", {"menu"}},
        {"on top: unloaded", {{"base", LoadMode::Single}, {"juego", LoadMode::Additive}}, "", {"base"}},
        {"from nowhere: first scene", {{"juego", LoadMode::Single}}, "", {"menuPrincipal"}},
    };
    for (const auto& c : cases) {
        testing::TestApp t;
        for (const char* name : {"menu", "base", "otra", "juego", "menuPrincipal"})
            t.scenes().Register(name, [](Scene&) {});
        NivelesMinijuegos& niveles = NivelesMinijuegos::De(t.app());
        niveles.MarcarEscena("juego");
        for (const auto& [name, mode] : c.opened) {
            t.scenes().Load(name, mode);
            // Loads are queued, so each is applied before the next. Otherwise the game would not
            // be opened with the earlier scene already in place, and there would be nothing to go
            // back to.
            t.scenes().ApplyPending();
        }
        // A named scene wins over the way back. Without one, an additive game is just unloaded,
        // and a game with no scene before it goes to menuPrincipal.
        niveles.Terminar("juego", c.escena);
        t.scenes().ApplyPending();
        std::vector<std::string> open;
        for (Scene* s : t.scenes().Open()) open.push_back(s->name());
        EXPECT_EQ(open, c.after) << c.what;
    }
}

TEST(NivelesMinijuegosTest, LevelFieldsAreCheckedAndFallBackToTheirDefaults) {
    const auto body = nlohmann::json::parse(
        R"({"type": "X", "key": "k", "n": 7, "big": 70, "f": "x", "l": [1, "a"], "ok": [3, 4], "img": "../a.png", "extra": 1})");
    LectorNivel lector(body);
    EXPECT_EQ(lector.Entero("n", 0, 0, 9), 7);
    EXPECT_EQ(lector.Entero("big", 5, 0, 9), 5);
    EXPECT_EQ(lector.Real("f", 2.5, 0, 9), 2.5);
    // One bad item rejects the whole list: the valid 1 is dropped along with "a".
    EXPECT_TRUE(lector.Enteros("l", 0, 9).empty());
    EXPECT_EQ(lector.Enteros("ok", 0, 9), (std::vector<int>{3, 4}));
    EXPECT_EQ(lector.Imagen("img"), "");
    EXPECT_EQ(lector.Texto("absent", "d"), "d");
    // The four are big (70 is above 9), f (text for a number), l (a text item) and img (a path
    // that climbs out with ".."). An absent field takes its default without counting as a problem.
    EXPECT_EQ(lector.problemas().size(), 4u);
    // Depends on the reads above: a field counts as unread until it is asked for. type and key are
    // left out of the list although nothing here reads them.
    EXPECT_EQ(lector.CamposSinLeer(), std::vector<std::string>{"extra"});
}

}  // namespace
}  // namespace omb
