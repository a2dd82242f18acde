/*
 * Sets up the device services, default server replies and dictionary, then loads the menu scene
 * and keeps pointers to its controllers. Tests derive from MenuFixture, queue one-off replies with
 * Answer or Fail, advance time with Frames, and inspect the result through Posted, Popups, Shown
 * and Listas. Services and defaults must be in place before the scene is loaded, because its
 * start-up uses them at once. Each load composes the scene again and refreshes the pointers.
 */
#pragma once
// The real menu scene ("menuPrincipal", composed by its scene builder) as the account screens see
// it, headless, with the virtual clock, a scripted transport and simulated device services. The
// start-up sequence runs but stays quiet: online, no configuration, and a configuration package
// that never arrives.

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/CartelAviso.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/adventures/SelectorNivel.h"
#include "app/menu/booking/BaseDeDatosReserva.h"
#include "app/menu/booking/PantallaCodigoReserva.h"
#include "app/menu/common/PlataformaMenu.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/hub/DispositivoMenu.h"
#include "app/menu/hub/PantallaMenuPrincipal.h"
#include "app/menu/login/BaseDeDatosCuenta.h"
#include "app/menu/login/PantallaLogin.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/menu/startup/ControladorCargarJuego.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "app/menu/teams/PantallaEquipos.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/json/JsonHelper.h"
#include "engine/package/PackageSet.h"
#include "tests/support/TestApp.h"

namespace omb::menutest {

inline constexpr const char* kUrl = "https://api.test/ombravela";
inline constexpr const char* kProbe = "https://probe.test/";

// The device service the menu asks for keep-awake and network reachability, simulated.
struct DispositivoSimulado final : DispositivoMenu {
    // Records the last request made by the menu, so a test can read it through device.
    bool pantallaEncendida = false;
    // Starts online; a test can set it to false through device to take the network away.
    bool red = true;
    void MantenerPantallaEncendida(bool on) override { pantallaEncendida = on; }
    bool HayRed() const override { return red; }
};

// SetUp finishes with the menu scene already loaded, so a derived test can use the controller
// pointers from its first line.
struct MenuFixture : ::testing::Test {
    testing::TestApp t;
    DispositivoSimulado* device = nullptr;
    device::SimUrlOpener* opener = nullptr;

    PackageSet packages;
    device::SimPermissions permisos;
    // Built from the clock of t and from permisos, so it must stay declared after both: members
    // are initialised in declaration order.
    device::SimLocationService ubicacion{t.clock(), permisos};
    PlataformaMenu plataforma;

    // These point into the current scene, which owns the objects. Componer assigns them again on
    // each load, so a copy taken before a reload must not be used after it.
    ScriptUIMenuPrincipal* menuUi = nullptr;
    ScriptUILogin* login = nullptr;
    ScriptUIEquipos* teams = nullptr;
    ControladorCodigoReserva* booking = nullptr;
    ControladorCargarJuego* loadingWindow = nullptr;
    SelectorNivel* carousel = nullptr;
    int escenasCargadas = 0;

    void SetUp() override {
        auto owned = std::make_unique<DispositivoSimulado>();
        // The raw pointer is taken before the move, because the app owns the service afterwards.
        // The same is done with the URL opener below.
        device = owned.get();
        t.app().Own<DispositivoMenu>(std::move(owned));
        auto urls = std::make_unique<device::SimUrlOpener>();
        opener = urls.get();
        t.app().Own<device::UrlOpener>(std::move(urls));
        // These services are members of the fixture and the app is only given access to them, in
        // contrast with the two owned ones above.
        t.app().Provide(packages);
        t.app().Provide<device::Permissions>(permisos);
        t.app().Provide<device::LocationService>(ubicacion);
        t.app().Provide(plataforma);
        t.prefs().SetString("Idioma", "English");
        // Lives in the persistent scene and not in the menu scene, which is composed anew on each
        // load. The language is fixed to English so that popup texts can be compared.
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(BuiltInTextsFile(), [] {
            return QStringLiteral("English");
        });
        t.prefs().SetString("urlProbarInternet", kProbe);
        t.transport().SetDefaultGet(kProbe, net::FakeTransport::Answer(""));
        t.transport().SetDefaultGet(BaseDeDatosInMenu::kDefaultProbeUrl, net::FakeTransport::Answer(""));
        // Defaults answer whenever a test has queued nothing for that function. An empty array
        // lets the start-up requests finish without giving the menu any data.
        t.transport().SetDefault("CargarConfiguracion", net::FakeTransport::Answer("[]"));
        t.transport().SetDefault("ObtenerCiudades", net::FakeTransport::Answer("[]"));
        t.transport().SetDefault("ComprobarAventuraUsuario", net::FakeTransport::Answer("[]"));
        t.transport().SetDefault("ObtenerAventuras", net::FakeTransport::Answer("[]"));
        t.transport().SetDefaultDownload("", net::FakeTransport::NeverAnswers());
        t.scenes().Register(kPrimeraEscena, [this](Scene& s) { Componer(s); });
        // A scene with a single root is enough for the menu to have somewhere to go when it opens
        // the map.
        t.scenes().Register("Map", [](Scene& s) { s.AddRoot("Mapa"); });
        t.scenes().Load(kPrimeraEscena);
        // Load only requests the change; this carries it out, so Componer has run and the pointers
        // are set when SetUp returns.
        t.scenes().ApplyPending();
    }

    void Componer(Scene& s) {
        // Counts the compositions, so a test can tell that the menu was loaded again; it is 1
        // after SetUp.
        ++escenasCargadas;
        AjustesEscenaMenu ajustes;
        ajustes.urlDB = kUrl;
        ConstruirMenuPrincipal(s, ajustes);
        // The paths have to match those made by ConstruirMenuPrincipal. Results are used without a
        // check, so renaming an object there means changing it here.
        menuUi = s.FindPath("canvasPrincipal/controladorMenuPrincipal")->GetComponent<ScriptUIMenuPrincipal>();
        login = s.FindPath("canvasPrincipal/controladorMenuLogin")->GetComponent<ScriptUILogin>();
        teams = s.FindPath("canvasPrincipal/controladorMenuEquipos")->GetComponent<ScriptUIEquipos>();
        booking = s.FindPath("canvasPrincipal/ControladorCodigoReserva")->GetComponent<ControladorCodigoReserva>();
        loadingWindow = s.FindPath("canvasPrincipal/panelCargarAventuras")->GetComponent<ControladorCargarJuego>();
        carousel = s.FindPath("canvasPrincipal/panelSelectorNivel")->GetComponent<SelectorNivel>();
    }

    // ---- helpers --------------------------------------------------------------------------
    void Answer(const char* fn, QByteArray body, double delay = 0) {
        // A queued reply is used once, and several for the same function are taken in the order
        // they were queued.
        t.transport().Queue(fn, net::FakeTransport::Answer(std::move(body), delay));
    }
    void Fail(const char* fn) { t.transport().Queue(fn, net::FakeTransport::Fail(net::Outcome::ConnectionError)); }
    // Returns the forms in the order they were posted, so a test can check both their number and
    // their content.
    std::vector<net::Form> Posted(const char* fn) {
        std::vector<net::Form> forms;
        for (const auto& r : t.transport().PostedWith(fn)) forms.push_back(r.form);
        return forms;
    }
    void Frames(int n = 3) { t.loop().RunFrames(n); }
    QString Text(const char* key) { return TextManager::SetText(t.app(), key); }
    // Titles of the popups on screen, oldest first.
    QStringList Popups() {
        // Leaves out popups that are closed or about to be destroyed but still present in the
        // scene, so the result matches what a player would see.
        QStringList titles;
        for (auto* popup : t.scenes().FindAll<CartelAviso>())
            if (!popup->Closed() && !popup->gameObject().destroyPending() && popup->titulo)
                titles << popup->titulo->text();
        return titles;
    }
    GameObject& Obj(const char* name) {
        GameObject* found = t.scenes().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool Shown(const char* name) { return Obj(name).activeInHierarchy(); }
    // Accepts null and reports it as not shown, while the overload by name expects the object to
    // exist.
    bool Shown(GameObject* object) { return object && object->activeInHierarchy(); }
    // Tries the text as a path first and then as a name anywhere below, so "BotonComprobar" is
    // found however deep it sits.
    ui::Button& Button(GameObject& under, const char* path) {
        GameObject* object = under.Find(path);
        if (!object) object = under.FindInTree(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<ui::Button>();
    }
    // Adventure list requests sent by "go to the adventure list" (each logs before it posts).
    int Listas() {
        // Counts log lines since the start of the test, not since the last call. A test with
        // several rounds has to compare against an earlier count. Changing the log text breaks
        // every test that uses this.
        int n = 0;
        for (const auto& entry : t.log().Entries())
            if (entry.level == LogLevel::Info && entry.line.starts_with("obtener aventuras: ")) ++n;
        return n;
    }
    // Real adventure cards, drawn by the carousel from a list reply of `n` adventures (ids 1..n).
    std::vector<LoadAssetBundle*> Fichas(int n) {
        // The list passes through the real JSON and the real carousel, so the cards are built just
        // as they are from a server reply. Fichas(2) gives the ids 1 and 2 with the titles
        // "Aventura 1" and "Aventura 2".
        std::vector<protocol::DatoAventura> list;
        for (int i = 1; i <= n; ++i) {
            protocol::DatoAventura a;
            a.ID = i;
            a.Titulo = "Aventura " + std::to_string(i);
            list.push_back(a);
        }
        EXPECT_TRUE(carousel->PintarAventuras(QByteArray::fromStdString(json::ToJsonArray(list))));
        Frames(3);  // their status replies are in
        std::vector<LoadAssetBundle*> cards;
        for (auto* card : carousel->Tarjetas()) cards.push_back(card->gameObject().GetComponent<LoadAssetBundle>());
        return cards;
    }
    // Status requests sent for the adventure of a card.
    int Comprobaciones(const LoadAssetBundle& card) {
        // Form values are text, so the id is converted before comparing: a card with ID 2 matches
        // the value "2".
        int n = 0;
        for (const auto& form : Posted("ComprobarAventuraUsuario"))
            for (const auto& [name, value] : form)
                if (name == "id_aventura" && value == std::to_string(card.datoAventura.ID)) ++n;
        return n;
    }
    // Only writes the stored session and sends nothing, so the menu notices it the next time it
    // reads the preferences. The credential goes to the credential store and not to the
    // preferences, as the menu expects to find it.
    void SignedIn(const char* id = "u17", const char* name = "ana", const char* credential = "k-17") {
        t.prefs().SetInt("Logueado", 1);
        t.prefs().SetString("idUsuario", id);
        t.prefs().SetString("usuario", name);
        t.credentials().Write("password", credential);
    }
};

// Builds an expected form. Fields keep the order given, and that order counts when forms are
// compared, so it must be the order in which the code posts them.
inline net::Form F(std::initializer_list<std::pair<const char*, std::string>> fields) {
    net::Form form;
    for (const auto& [name, value] : fields) form.emplace_back(name, value);
    return form;
}

}  // namespace omb::menutest
