#pragma once
// The menu scene as the account screens see it: the gateway object with its core and the three
// area components, the main menu, login, team and booking screens from their screen designs, and
// stand-ins for the other engineer's pieces (loading window, carousel with its adventure list,
// adventure cards) that record what they were asked. Headless, virtual clock, scripted transport.

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/CartelAviso.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/booking/BaseDeDatosReserva.h"
#include "app/menu/booking/PantallaCodigoReserva.h"
#include "app/menu/hub/ConexionesMenu.h"
#include "app/menu/hub/DispositivoMenu.h"
#include "app/menu/hub/PantallaMenuPrincipal.h"
#include "app/menu/login/BaseDeDatosCuenta.h"
#include "app/menu/login/PantallaLogin.h"
#include "app/menu/teams/BaseDeDatosEquipos.h"
#include "app/menu/teams/PantallaEquipos.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "tests/support/TestApp.h"

namespace omb::menutest {

inline constexpr const char* kUrl = "https://api.test/ombravela";
inline constexpr const char* kProbe = "https://probe.test/";

struct DispositivoFalso final : DispositivoMenu {
    bool pantallaEncendida = false;
    bool red = true;
    void MantenerPantallaEncendida(bool on) override { pantallaEncendida = on; }
    bool HayRed() const override { return red; }
};

struct VentanaCargaFalsa final : Component, IVentanaCarga {
    int cerrada = 0;
    void CerrarVentanaCarga(bool) override {
        ++cerrada;
        gameObject().SetActive(false);
    }
};

// The carousel side: card panels and the adventure list request.
struct CarruselFalso final : Component, ISelectorNivel, IListaAventuras {
    std::vector<bool> paneles;
    int listas = 0;
    void MostrarPanelesCompletos(bool estado) override { paneles.push_back(estado); }
    void ObtenerAventuras(ControladorCodigoReserva& reserva) override {
        ++listas;
        reserva.gameObject().SetActive(false);  // the list is drawn; the booking controller goes
    }
};

struct FichaFalsa final : Component, IFichaAventura {
    int comprobaciones = 0;
    void ComprobarAventuraUsuario() override { ++comprobaciones; }
};

struct MenuFixture : ::testing::Test {
    testing::TestApp t;
    DispositivoFalso* device = nullptr;
    device::SimUrlOpener* opener = nullptr;

    ScriptUIMenuPrincipal* menuUi = nullptr;
    ScriptUILogin* login = nullptr;
    ScriptUIEquipos* teams = nullptr;
    ControladorCodigoReserva* booking = nullptr;
    VentanaCargaFalsa* loadingWindow = nullptr;
    CarruselFalso* carousel = nullptr;
    int escenasCargadas = 0;

    void SetUp() override {
        auto owned = std::make_unique<DispositivoFalso>();
        device = owned.get();
        t.app().Own<DispositivoMenu>(std::move(owned));
        auto urls = std::make_unique<device::SimUrlOpener>();
        opener = urls.get();
        t.app().Own<device::UrlOpener>(std::move(urls));
        t.prefs().SetString("Idioma", "English");
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(BuiltInTextsFile(), [] {
            return QStringLiteral("English");
        });
        t.prefs().SetString("urlProbarInternet", kProbe);
        t.transport().SetDefaultGet(kProbe, net::FakeTransport::Answer(""));
        // The gateway's own start-up, when it runs, stays quiet: online, no configuration, and a
        // configuration package that never arrives.
        t.transport().SetDefaultGet(BaseDeDatosInMenu::kDefaultProbeUrl, net::FakeTransport::Answer(""));
        t.transport().SetDefault("CargarConfiguracion", net::FakeTransport::Answer("[]"));
        t.transport().SetDefaultDownload("", net::FakeTransport::NeverAnswers());
        t.scenes().Register(kPrimeraEscena, [this](Scene& s) { Componer(s); });
        t.scenes().Register("Map", [](Scene& s) { s.AddRoot("Mapa"); });
        t.scenes().Load(kPrimeraEscena);
        t.scenes().ApplyPending();
    }

    void Componer(Scene& s) {
        ++escenasCargadas;
        auto& canvas = s.AddRoot("Canvas");
        canvas.AddComponent<ui::Layout>();
        auto& messages = canvas.AddChild("CanvasMensajes");
        auto& db = canvas.AddChild("DatabaseMenus");
        auto& gw = db.AddComponent<BaseDeDatosInMenu>(
            kUrl, "", [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); });
        gw.CanvasMensajes = &messages;
        db.AddComponent<BaseDeDatosCuenta>();
        db.AddComponent<BaseDeDatosEquipos>();
        db.AddComponent<BaseDeDatosReserva>();

        auto& carouselObject = canvas.AddChild("panelSelectorNivel");
        carouselObject.AddComponent<ui::Layout>();
        carousel = &carouselObject.AddComponent<CarruselFalso>();
        auto& loading = canvas.AddChild("panelCargarAventuras", false);
        loadingWindow = &loading.AddComponent<VentanaCargaFalsa>();

        menuUi = &BuildMenuPrincipal(canvas);
        login = &BuildPanelLogin(canvas, menuUi);
        teams = &BuildPanelEquipos(canvas, &canvas);
        booking = &BuildPanelCodigoReserva(canvas);
        booking->panelSelectorNivel = &carouselObject;
        menuUi->panelAjustes = &login->gameObject();
        menuUi->panelEquipo = &teams->gameObject();
        menuUi->panelCodigoReserva = &booking->gameObject();
        menuUi->panelCodigoPartidaText = booking->inputCodigoReserva;
        menuUi->panelSelectorNivel = &carouselObject;
        menuUi->panelCargarAventuras = &loading;
    }

    // ---- helpers --------------------------------------------------------------------------
    void Answer(const char* fn, QByteArray body, double delay = 0) {
        t.transport().Queue(fn, net::FakeTransport::Answer(std::move(body), delay));
    }
    void Fail(const char* fn) { t.transport().Queue(fn, net::FakeTransport::Fail(net::Outcome::ConnectionError)); }
    std::vector<net::Form> Posted(const char* fn) {
        std::vector<net::Form> forms;
        for (const auto& r : t.transport().PostedWith(fn)) forms.push_back(r.form);
        return forms;
    }
    void Frames(int n = 3) { t.loop().RunFrames(n); }
    QString Text(const char* key) { return TextManager::SetText(t.app(), key); }
    // Titles of the popups on screen, oldest first.
    QStringList Popups() {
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
    bool Shown(GameObject* object) { return object && object->activeInHierarchy(); }
    ui::Button& Button(GameObject& under, const char* path) {
        GameObject* object = under.Find(path);
        if (!object) object = under.FindInTree(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<ui::Button>();
    }
    // Adventure cards as the carousel draws them: tagged, with ranking and library panels.
    std::vector<FichaFalsa*> Fichas(int n) {
        std::vector<FichaFalsa*> cards;
        auto& parent = Obj("panelSelectorNivel");
        for (int i = 0; i < n; ++i) {
            auto& card = parent.AddChild("Ficha" + std::to_string(i));
            card.SetTag(kTagFichaAventura);
            card.AddChild("panelRanking", false);
            card.AddChild("panelBiblioteca", false);
            cards.push_back(&card.AddComponent<FichaFalsa>());
        }
        return cards;
    }
    void SignedIn(const char* id = "u17", const char* name = "ana", const char* credential = "k-17") {
        t.prefs().SetInt("Logueado", 1);
        t.prefs().SetString("idUsuario", id);
        t.prefs().SetString("usuario", name);
        t.credentials().Write("password", credential);
    }
};

inline net::Form F(std::initializer_list<std::pair<const char*, std::string>> fields) {
    net::Form form;
    for (const auto& [name, value] : fields) form.emplace_back(name, value);
    return form;
}

}  // namespace omb::menutest
