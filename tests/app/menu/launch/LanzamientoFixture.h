/*
 * Provides the common ground for the launch tests. Building an Escena provides the simulated
 * services, fills the preferences and default replies, and loads the menu scene, whose builder
 * Componer creates the card, the screens and the gateways. Tests then queue replies with Answer,
 * move the clock with Frames or For, and read results through Posted, Popups and Shown. Replies
 * and services have to be in place before the frame that uses them.
 */
#pragma once
// A headless menu scene with one adventure card equipped with its start, and the launch screens
// (ready check, countdown, scheduled-game window, too-late panel) from their screen designs, on
// the virtual clock with a scripted backend and simulated location.

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/CartelAviso.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/content/dictionary/TextManager.h"
#include "app/menu/adventures/DatosBloqueAventura.h"
#include "app/menu/adventures/LoadAssetBundle.h"
#include "app/menu/adventures/PantallaAventuras.h"
#include "app/menu/common/PlataformaMenu.h"
#include "app/menu/launch/BaseDeDatosLanzamiento.h"
#include "app/menu/launch/ControladorCuentAtras.h"
#include "app/menu/launch/ControladorEquiposListos.h"
#include "app/menu/launch/ControladorInicioPartida.h"
#include "app/menu/launch/EscenaJuego.h"
#include "app/menu/launch/InicioAventura.h"
#include "app/menu/launch/PantallaLanzamiento.h"
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

namespace omb::launchtest {

inline constexpr const char* kUrl = "https://api.test/ombravela";
inline constexpr const char* kProbe = "https://probe.test/";
inline constexpr const char* kJugador = "u7";
inline constexpr int kPartida = 42;

struct Escena {
    // The registered scene builder captures this object's address, so a copy would leave it
    // pointing at the original.
    Escena(const Escena&) = delete;
    Escena& operator=(const Escena&) = delete;
    testing::TestApp t;
    device::SimPermissions permisos;
    // Built from the clock and the permissions, so t and permisos must stay declared above it.
    device::SimLocationService ubicacion{t.clock(), permisos};
    PlataformaMenu plataforma;
    PantallasLanzamiento pantallas;
    // Both pointers are null until Componer runs during the constructor. The scene owns the
    // objects, so they must not be deleted here.
    LoadAssetBundle* ficha = nullptr;
    InicioAventura* inicio = nullptr;

    Escena() {
        t.app().Provide<device::Permissions>(permisos);
        t.app().Provide<device::LocationService>(ubicacion);
        t.app().Provide(plataforma);
        t.prefs().SetString("Idioma", "English");
        t.prefs().SetString("idUsuario", kJugador);
        t.prefs().SetInt("IdPartida", kPartida);
        t.prefs().SetString("urlProbarInternet", kProbe);
        // The connection probe succeeds unless a test queues a failure; a queued reply is used
        // first, and then this default again.
        t.transport().SetDefaultGet(kProbe, net::FakeTransport::Answer(""));
        // An empty list changes no setting, so the stored preferences count until a test queues
        // its own reply.
        t.transport().SetDefault("ConsultarConfiguracion", net::FakeTransport::Answer("[]"));
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(BuiltInTextsFile(), [] {
            return QStringLiteral("English");
        });
        // The builder must be registered before Load asks for the scene by name, and the services
        // above must be provided by then.
        t.scenes().Register("menuPrincipal", [this](Scene& s) { Componer(s); });
        RegistrarEscenaJuego(t.app());
        t.scenes().Load("menuPrincipal");
        Frames(1);
    }

    void Componer(Scene& s) {
        auto& canvas = s.AddRoot("Canvas");
        auto& mensajes = canvas.AddChild("CanvasMensajes");
        auto& panel = canvas.AddChild("panelSelectorNivel");
        auto& card = BuildTarjetaAventura(panel);
        // The screens come first because the card's start is equipped with them on the next lines.
        pantallas = BuildPantallasLanzamiento(canvas, &mensajes);
        ficha = card.gameObject().GetComponent<LoadAssetBundle>();
        inicio = &EquiparFicha(*ficha, pantallas);
        auto& db = canvas.AddChild("DatabaseMenus");
        auto& gw = db.AddComponent<BaseDeDatosInMenu>(
            kUrl, "", [](GameObject& parent) -> CartelAviso& { return CrearCartelAviso(parent, 0); });
        gw.CanvasMensajes = &mensajes;
        // Present but disabled, so the startup gateway does not run its own work during launch
        // tests.
        db.AddComponent<BaseDeDatosInicio>().SetEnabled(false);
        db.AddComponent<BaseDeDatosLanzamiento>();
    }

    // ---- helpers --------------------------------------------------------------------------
    void Answer(const char* fn, QByteArray body, double delay = 0) {
        // Replies for one function are used in the order queued, one per request; delay is in
        // seconds of virtual time.
        t.transport().Queue(fn, net::FakeTransport::Answer(std::move(body), delay));
    }
    std::vector<net::Form> Posted(const char* fn) {
        std::vector<net::Form> forms;
        for (const auto& r : t.transport().PostedWith(fn)) forms.push_back(r.form);
        return forms;
    }
    // Use Frames to let replies and coroutines settle, and For when a wait in seconds has to pass.
    void Frames(int n = 4) { t.loop().RunFrames(n); }
    void For(double seconds) { t.loop().RunFor(seconds); }
    QString Text(const char* key) { return TextManager::SetText(t.app(), key); }
    // Titles of the popups still open. One that is closed or waiting to be destroyed can still be
    // found in the scene, so it is filtered out here.
    QStringList Popups() {
        QStringList titles;
        for (auto* popup : t.scenes().FindAll<CartelAviso>())
            if (!popup->Closed() && !popup->gameObject().destroyPending() && popup->titulo)
                titles << popup->titulo->text();
        return titles;
    }
    // Null counts as not shown, so the result of a failed Find can be passed directly. An object
    // under a hidden parent is not shown either.
    static bool Shown(const GameObject* object) { return object && object->activeInHierarchy(); }
    template <class C>
    static bool Shown(const C* component) {
        return component && component->gameObject().activeInHierarchy();
    }
};

// Keeps the fields in the order written, which matters because tests compare whole forms and pick
// fields by index.
inline net::Form F(std::initializer_list<std::pair<const char*, std::string>> fields) {
    net::Form form;
    for (const auto& [name, value] : fields) form.emplace_back(name, value);
    return form;
}

}  // namespace omb::launchtest

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
