/*
 * Runs the menu scene on a TestApp so that tests can drive it step by step without a device or a
 * network. Construction provides the simulated services, creates the dictionary in the persistent
 * scene and registers the scene's builder, but the scene has no objects until Cargar is called.
 * Stored preferences and scripted replies that the start-up has to see therefore go in between
 * those two steps. After loading, the accessors look objects up anew on each call, and the static
 * helpers produce the payloads and the expected texts that tests compare against.
 */
#pragma once
// The real menu scene ("menuPrincipal", composed by its scene builder), headless, with simulated
// device services, for the menu's start-up, language, city and adventure tests.

#include <QBuffer>
#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/backend/BaseDeDatosInMenu.h"
#include "app/backend/CartelAviso.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/menu/adventures/BaseDeDatosAventuras.h"
#include "app/menu/adventures/PantallaAventuras.h"
#include "app/menu/booking/ControladorCodigoReserva.h"
#include "app/menu/cities/ListaCiudades.h"
#include "app/menu/common/PlataformaMenu.h"
#include "app/menu/languages/ListaIdiomas.h"
#include "app/menu/scene/EscenaMenuPrincipal.h"
#include "app/menu/startup/BaseDeDatosInicio.h"
#include "app/menu/startup/PantallaCarga.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/device/sim/SimPermissions.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/json/JsonHelper.h"
#include "engine/package/PackageSet.h"
#include "engine/package/PackageWriter.h"
#include "tests/support/TestApp.h"

namespace omb::testing {

// The .test domain is reserved for testing, so these addresses belong to no real host; replies
// come from what a test scripts on the fake transport for the same constants.
inline constexpr const char* kUrlDB = "https://api.test/ombravela";
inline constexpr const char* kProbeInicial = "https://probe.test/inicial";
inline constexpr const char* kUrlPaquete = "https://cdn.test/config.ombpack";

struct OpcionesEscena {
    // Construir applies this by disabling the BaseDeDatosInicio component, not by removing it, so
    // inicio() still finds it and its methods can be called directly.
    bool arranque = true;  // false: the start-up area is there but does not run its sequence
    AjustesAventuras aventuras{};
};

class EscenaMenu {
public:
    explicit EscenaMenu(OpcionesEscena opciones = {}) : opciones_(std::move(opciones)) {
        auto& app = t.app();
        // The services go in before the dictionary is added and the scene is registered, so code
        // that looks them up while being built finds them. The callbacks below capture this, so an
        // EscenaMenu has to stay at the address where it was constructed.
        app.Provide(packages);
        app.Provide<device::Permissions>(permisos);
        app.Provide<device::LocationService>(ubicacion);
        app.Provide<device::UrlOpener>(urls);
        app.Provide(plataforma);
        // Simulated permission requests are pumped from the frame loop, which is why tests run a
        // frame or two after a request that a policy answers.
        pumpPermisos_ = t.loop().OnUpdate([this] { permisos.Pump(); });
        t.scenes().persistent().AddRoot("Diccionario").AddComponent<DictionaryManager>(BuiltInTextsFile(), [this] {
            return sistema;
        });
        t.scenes().Register("menuPrincipal", [this](Scene& s) { Construir(s); });
    }

    void Cargar() {
        // Load leaves the change pending; applying it here makes the scene's objects available as
        // soon as Cargar returns, before any frame has run.
        t.scenes().Load("menuPrincipal");
        t.scenes().ApplyPending();
    }

    TestApp t;
    PackageSet packages;
    device::SimPermissions permisos;
    // Built from the clock of t and from permisos, so both must stay declared above it.
    device::SimLocationService ubicacion{t.clock(), permisos};
    device::SimUrlOpener urls;
    PlataformaMenu plataforma;
    QString sistema = QStringLiteral("English");

    // These accessors dereference the result without testing it, so they are for use after Cargar,
    // once the named object exists.
    BaseDeDatosInMenu& gateway() { return *BaseDeDatosInMenu::Instance(t.app()); }
    BaseDeDatosInicio& inicio() { return *Find<BaseDeDatosInicio>("DatabaseMenus"); }
    ControladorCargarJuego& ventana() { return *Find<ControladorCargarJuego>(ControladorCargarJuego::kObjeto); }
    ListaIdiomas& idiomas() { return *Find<ListaIdiomas>("dListaIdiomas"); }
    SelectorNivel& selector() { return *Find<SelectorNivel>(SelectorNivel::kObjeto); }
    // The adventure request and the booking code controller are two components of one object, so
    // both lookups use the same object name.
    PeticionAventuras& peticion() { return *Find<PeticionAventuras>(ControladorCodigoReserva::kObjeto); }
    ControladorCodigoReserva& reserva() { return *Find<ControladorCodigoReserva>(ControladorCodigoReserva::kObjeto); }
    ListaCiudades& ciudades() { return *Find<ListaCiudades>(ListaCiudades::kObjeto); }
    VentanaTutorial& tutorial() { return *Find<VentanaTutorial>(VentanaTutorial::kObjeto); }
    GameObject& objeto(std::string_view name) { return *t.scenes().Find(name); }
    // Takes the parents into account: an object whose own flag is on still counts as hidden under
    // an inactive parent. Tests that mean the object's own flag read activeSelf() instead.
    bool visible(std::string_view name) { return objeto(name).activeInHierarchy(); }

    template <class T>
    T* Find(std::string_view name) {
        return t.scenes().Find<T>(name);
    }
    template <class T>
    T& Nodo(std::string_view path) {
        // Looks the node up by its full path inside the menu scene, which tells apart nodes that
        // share a short name such as "Titulo". A wrong path or a missing component throws with the
        // path in the message, so the test fails with a readable reason.
        auto* object = t.scenes().Get("menuPrincipal")->FindPath(path);
        if (!object) throw std::runtime_error("no node " + std::string(path));
        auto* node = object->GetComponent<T>();
        if (!node) throw std::runtime_error("no component on " + std::string(path));
        return *node;
    }
    // Live popups (the gateway's and the screens' own), oldest first.
    std::vector<CartelAviso*> popups() {
        std::vector<CartelAviso*> live;
        // A popup that has been closed can still turn up in the search, so it is filtered out here
        // and does not count as live.
        for (auto* popup : t.scenes().FindAll<CartelAviso>())
            if (!popup->Closed()) live.push_back(popup);
        return live;
    }
    QString tituloPopup() {
        const auto live = popups();
        // Gives an empty text both when no popup is live and when the newest one has no title.
        return live.empty() || !live.back()->titulo ? QString() : live.back()->titulo->text();
    }
    static QString Texto(const QString& key, const char* language = "English");

    // The online probe answers; the backend answers "CargarConfiguracion" with `configuracion` and
    // the package address serves a configuration package whose language file is `textos`.
    void EnLinea() { t.transport().SetDefaultGet(kProbeInicial, net::FakeTransport::Answer("")); }
    // The name of the entry and the value under "TextsFile" must stay equal, because that value is
    // what points to the language file inside the package. The record list is present but empty.
    static QByteArray PaqueteConfiguracion(const QString& textos) {
        PackageWriter writer;
        (void)writer.AddEntry("textos.csv", textos.toUtf8());
        nlohmann::json root = nlohmann::json::object();
        root["texts"] = {{"TextsFile", "textos.csv"}};
        root["records"] = nlohmann::json::array();
        writer.SetRecords(root);
        return writer.Build().value();
    }

    // Records as the backend sends them: a bare JSON array.
    template <class T>
    static QByteArray Json(const std::vector<T>& records) {
        return QByteArray::fromStdString(json::ToJsonArray(records));
    }

    // A plain PNG picture of that size, as the backend sends pictures (Base64).
    static std::string ImagenBase64(int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so it is filled before it is encoded.
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png.toBase64().toStdString();
    }

    // Every adventure card the carousel shows, in page order.
    std::vector<DatosBloqueAventura*> tarjetas() { return selector().Tarjetas(); }

private:
    // The real menu scene, as the app builds it; only the gateway's addresses are the tests' own.
    void Construir(Scene& s) {
        AjustesEscenaMenu ajustes;
        ajustes.urlDB = kUrlDB;
        ajustes.urlCheckInternetInicial = kProbeInicial;
        ajustes.aventuras = opciones_.aventuras;
        ConstruirMenuPrincipal(s, ajustes);
        // The component is switched off while the scene is still being composed, before a frame
        // can run its sequence.
        if (!opciones_.arranque)
            if (auto* area = s.FindPath("canvasPrincipal/DatabaseMenus")->GetComponent<BaseDeDatosInicio>())
                area->SetEnabled(false);
    }

    OpcionesEscena opciones_;
    // Declared last and so destroyed first: the frame callback is dropped before the permissions
    // it pumps and before the loop that calls it.
    std::unique_ptr<FrameLoop::Registration> pumpPermisos_;
};

// Finds the language's column in the header line, then returns that cell of the first row whose
// key matches, with "[]" turned into a line break. For a header KEY;Spanish;English, "English" is
// column 2. An unknown language gives index -1 and thus an empty cell, and an unknown key gives an
// empty text, the same as tituloPopup() without a popup, so pass keys that exist.
inline QString EscenaMenu::Texto(const QString& key, const char* language) {
    const auto file = BuiltInTextsFile();
    const auto header = file.section('\n', 0, 0).split(';');
    const auto column = header.indexOf(QString::fromLatin1(language));
    for (const auto& line : file.split('\n'))
        if (line.section(';', 0, 0) == key)
            return line.split(';').value(column).replace(QStringLiteral("[]"), QStringLiteral("\n"));
    return {};
}

}  // namespace omb::testing

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
