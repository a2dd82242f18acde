/*
 * Scripts the fake transport so that the menu runs without a server, answering for one fixed
 * player, booking and set of adventures. The helpers above `MenuOffline` build protocol records,
 * which go out as JSON arrays, or single reply words; `MenuOffline` then registers them by
 * operation name, probe address or download address. Replies are fixed and keep no state between
 * requests. The records point at one another through ids, names and addresses, so a change to one
 * usually needs the same change in the others.
 */
#include "app/backend/BaseDeDatosInMenu.h"
#include "app/content/dictionary/DictionaryManager.h"
#include "app/menu/views/MenuScenes.h"
#include "app/menu/views/start/OfflinePictures.h"
#include "engine/device/sim/SimUrlOpener.h"
#include "engine/json/JsonHelper.h"
#include "engine/net/FakeTransport.h"
#include "engine/package/PackageWriter.h"
#include "engine/scene/App.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "protocol/Replies.h"

namespace omb {

namespace {

// Where the stand-in backend says its files are. Nothing is fetched from them: the transport
// answers every address itself.
constexpr const char* kProbeServicio = "https://api.ombravela.com/probe";
// Given out by `Configuracion` and registered as a download in `MenuOffline`; sharing the constant
// keeps the address asked for and the one answered equal.
constexpr const char* kPaqueteConfiguracion = "https://cdn.ombravela.com/paquetes/configuracion.ombpack";
constexpr const char* kPaqueteConfiguracionIOS = "https://cdn.ombravela.com/paquetes/configuracion-ios.ombpack";
constexpr const char* kWeb = "https://www.ombravela.com";

// The booking of the stand-in backend: one code, three teams of one game date.
constexpr const char* kCodigoReserva = "LOBOS24";
// Shared by all three teams in `Reserva`, not just "Lobos", and repeated in the reply to joining.
constexpr int kIdPartidaLobos = 418;

// Copies exactly `size()` bytes, as a `string_view` need not end in a zero. The word goes out
// bare, not as JSON.
QByteArray Palabra(std::string_view word) {
    return QByteArray(word.data(), static_cast<qsizetype>(word.size()));
}

template <class T>
QByteArray Json(const std::vector<T>& records) {
    // A single record is still sent as an array of one, so callers wrap it in a vector.
    return QByteArray::fromStdString(json::ToJsonArray(records));
}

std::vector<protocol::DatoConfiguracion> Configuracion() {
    using protocol::kTipoEntero;
    using protocol::kTipoTexto;
    // Each value is text whatever its type, and the third field says how to read it: "3" with
    // `kTipoEntero` is a whole number.
    return {
        {"urlArchivoIdioma", kPaqueteConfiguracion, kTipoTexto, true},
        {"urlArchivoIdiomaIOS", kPaqueteConfiguracionIOS, kTipoTexto, true},
        {"urlProbarInternet", kProbeServicio, kTipoTexto, true},
        {"URLOmbravela", kWeb, kTipoTexto, true},
        {"TiempoTimeOut", "3", kTipoEntero, false},
        {"TiempoMensajeNoInternet", "2", kTipoEntero, false},
        {"IniciarAventuraGPSFueraArea", "1", kTipoEntero, true},
        {"TiempoCuentraAtrasAntes", "900", kTipoEntero, true},
        {"TiempoCuentraAtrasDespues", "1200", kTipoEntero, true},
        {"TiempoRecomprobarEquiposListos", "5", kTipoEntero, true},
        {"SegundosActualizarBBDD", "3", kTipoEntero, true},
        {"PedirValorarAPP", "1", kTipoEntero, true},
        {"Vibracion", "1", kTipoEntero, false},
    };
}


// The English name serves twice in each entry, to pick the flag and as the last field.
// `IdiomasDisponibles` in `Aventuras` lists the same words, so the spelling must match.
std::vector<protocol::Idioma> Idiomas() {
    return {
        {1, "Español", offline::BanderaBase64("Spanish"), "Spanish"},
        {2, "Euskara", offline::BanderaBase64("Basque"), "Basque"},
        {3, "Français", offline::BanderaBase64("French"), "French"},
        {4, "English", offline::BanderaBase64("English"), "English"},
    };
}

// City 1 is the one that `Aventuras` and `Reserva` refer to. The adventures reply is the same
// whichever city is asked for.
std::vector<protocol::Ciudad> Ciudades() {
    return {
        {1, 724, "Donostia / San Sebastián", 1},
        {2, 724, "Bilbao", 1},
        {3, 724, "Vitoria-Gasteiz", 0},  // not playable yet: listed, not selectable
    };
}

// What tells the stand-in's adventures apart.
struct Ficha {
    int id;
    const char* nombre;  // its package
    const char* escena;  // its header picture
    const char* titulo;
    const char* lugar;
    // The meeting point, as text, while `zona` holds numbers. In each entry of `kFichas` the point
    // lies inside its zone: 43.3237 is between 43.318 and 43.328.
    const char* latitud;
    const char* longitud;
    // Longitudes here are negative, so the lowest is the one with the larger figure: -1.995 comes
    // before -1.978.
    double zona[4];  // where it may start: latitude and longitude, lowest then highest
    int dificultad;
    int duracion;
    const char* descripcion;
    // `kFichas` fills the struct by position, so swapping two of these flags would still compile
    // and quietly change the adventures.
    bool multiidioma, escaleras, audio, perro;
    bool esTutorial;
    // The `id` of another entry, or 0 for none: adventure 1 links to 3, the entry marked as
    // tutorial.
    int tutorialEnlazado;
};

// The adventures of the city, in Spanish (the stand-in does not translate).
constexpr Ficha kFichas[] = {
    {1,
     "parte_vieja",
     "casco",
     "Secretos de la Parte Vieja",
     "Plaza de la Constitución",
     "43.3237",
     "-1.9852",
     {43.318, -1.995, 43.328, -1.978},
     3,
     90,
     "Recorred en equipo las calles de la Parte Vieja siguiendo las pistas de sus plazas, sus bares y su historia. "
     "Resolved enigmas, encontrad las calles escondidas y llegad a la meta antes que los demás equipos.",
     true,
     false,
     true,
     true,
     false,
     3},
    {2,
     "la_concha",
     "bahia",
     "La Bahía de La Concha",
     "Paseo de La Concha, 1",
     "43.3172",
     "-1.9862",
     {43.309, -2.004, 43.324, -1.979},
     2,
     75,
     "De la barandilla al Peine del Viento: una aventura junto al mar con pruebas de fotos, preguntas sobre la "
     "ciudad y un final con vistas a la isla de Santa Clara.",
     true,
     true,
     false,
     true,
     false,
     0},
    {3,
     "primeros_pasos",
     "plaza",
     "Primeros pasos",
     "Boulevard, junto al quiosco",
     "43.3226",
     "-1.9839",
     {43.315, -1.995, 43.330, -1.975},
     1,
     20,
     "Una partida corta y gratuita para aprender a jugar: validar calles, usar las pistas y resolver tu primer "
     "enigma con tu equipo.",
     true,
     false,
     true,
     false,
     true,
     0},
};

std::vector<protocol::DatoAventura> Aventuras() {
    std::vector<protocol::DatoAventura> aventuras;
    for (const Ficha& f : kFichas) {
        protocol::DatoAventura a;
        a.ID = f.id;
        a.Nombre = f.nombre;
        a.esTutorial = f.esTutorial;
        a.TutorialEnlazado = f.tutorialEnlazado;
        // The record carries the picture itself as Base64 text, so no image address needs an
        // answer.
        a.ImagenCabecera = offline::CabeceraBase64(f.escena);
        a.Dificultad = f.dificultad;
        a.Duracion = f.duracion;
        a.Titulo = f.titulo;
        a.Lugar = f.lugar;
        a.Latitud = f.latitud;
        a.Longitud = f.longitud;
        // Follows the order of `zona`: the first adventure gets 43.318 and -1.995 as minimums,
        // then 43.328 and -1.978 as maximums.
        a.LatitudMin = f.zona[0];
        a.LongitudMin = f.zona[1];
        a.LatitudMax = f.zona[2];
        a.LongitudMax = f.zona[3];
        a.Descripcion = f.descripcion;
        a.NombreBundle = f.nombre;
        a.VersionBundle = 3;
        // The package name forms the file name, so "parte_vieja" gives "parte_vieja.ombpack" here
        // and "parte_vieja-ios.ombpack" below. A name must therefore be fit for use in an address.
        a.URLDescarga = std::string("https://cdn.ombravela.com/paquetes/") + f.nombre + ".ombpack";
        a.URLDescargaIOS = std::string("https://cdn.ombravela.com/paquetes/") + f.nombre + "-ios.ombpack";
        a.URLReservar = std::string(kWeb) + "/reservar/" + f.nombre;
        a.Multiidioma = f.multiidioma;
        a.Perro = f.perro;
        a.Escaleras = f.escaleras;
        a.Audio = f.audio;
        a.Ciudad = 1;
        a.NombreCiudad = "Donostia / San Sebastián";
        a.IdiomasDisponibles = "Spanish,Basque,French,English,";
        aventuras.push_back(std::move(a));
    }
    return aventuras;
}

std::vector<protocol::DataComprobarCodigoReserva> Reserva() {
    // Fills what the teams have in common, leaving id, name, colour and player count to vary. With
    // four places each, "Lobos" has 2 taken, "Gaviotas" is full with 4 and "Txipirones" has 1.
    const auto equipo = [](int idTeam, const char* nombre, const char* color, int cuantos) {
        protocol::DataComprobarCodigoReserva e;
        e.id = kIdPartidaLobos;
        e.Ciudad = 1;
        e.id_reserva = kCodigoReserva;
        e.idTeam = idTeam;
        e.NombreEquipo = nombre;
        e.Color = color;
        e.Fecha_Reserva = "2025-06-14 11:00:00";
        e.id_aventura = 1;
        // Repeats the tutorial link of adventure 1 in `kFichas`; the two are kept equal by hand.
        e.TutorialEnlazado = 3;
        e.cuantos = cuantos;
        e.JugadoresEquipo = 4;
        return e;
    };
    return {equipo(4, "Lobos", "AZUL", 2), equipo(5, "Gaviotas", "ROJO", 4), equipo(6, "Txipirones", "VERDE", 1)};
}

// The player of the stand-in backend: "ana", captain of "Lobos".
constexpr const char* kIdUsuario = "17";
// Comes first in the member list, and `kIdUsuario` is the captain id in the team lookup. The team
// screen treats the first name as captain, so these must agree.
constexpr const char* kUsuario = "ana";

}  // namespace

// The configuration package: the language file the dictionary reads (the app's own texts).
QByteArray PaqueteConfiguracionOffline() {
    PackageWriter writer;
    (void)writer.AddEntry("textos.csv", BuiltInTextsFile().toUtf8());
    // "TextsFile" has to repeat the entry name given to `AddEntry` above, as it is what names the
    // texts file. The record list is present but empty.
    nlohmann::json root = nlohmann::json::object();
    root["texts"] = {{"TextsFile", "textos.csv"}};
    root["records"] = nlohmann::json::array();
    writer.SetRecords(root);
    auto built = writer.Build();
    // A failed build gives an empty array, not an error, so the caller has to check the size if it
    // matters.
    return built ? built.value() : QByteArray();
}

void MenuOffline(App& app) {
    // A phone set to Spanish, like the stand-in backend's texts.
    if (auto* idioma = app.TryGet<device::SimSystemLanguage>()) idioma->Set("Spanish");
    auto* transport = app.TryGet<net::FakeTransport>();
    // Without a fake transport nothing is scripted, though the language above has already been
    // set.
    if (!transport) return;
    using net::FakeTransport;
    namespace op = protocol::op;
    // Captures the transport pointer by value. The default delay is 0.15; a few calls pass a
    // longer one.
    const auto answer = [transport](std::string_view name, QByteArray body, double delay = 0.15) {
        transport->SetDefault(std::string(name), FakeTransport::Answer(std::move(body), delay));
    };

    // Online: both probes answer.
    // The start-up probe goes to the built-in address when the scene sets none.
    transport->SetDefaultGet(BaseDeDatosInMenu::kDefaultProbeUrl, FakeTransport::Answer(""));
    // This is the address `Configuracion` hands out as "urlProbarInternet", so probes still get an
    // answer once the configuration is in use.
    transport->SetDefaultGet(kProbeServicio, FakeTransport::Answer(""));

    // Start-up: configuration, then its package with download progress.
    answer(op::kCargarConfiguracion, Json(Configuracion()));
    const QByteArray paquete = PaqueteConfiguracionOffline();
    FakeTransport::Script descarga = FakeTransport::Answer(paquete, 1.2);
    const auto total = static_cast<std::int64_t>(paquete.size());
    // Each step is placed at its share of the 1.2 delay: 0.6 of a 1000-byte package reports 600
    // bytes at 0.72, and the last step falls at 1.02, before the end. The factor must follow the
    // delay given to `Answer`.
    for (const double share : {0.15, 0.35, 0.6, 0.85})
        descarga.progress.push_back({share * 1.2, static_cast<std::int64_t>(share * total), total});
    transport->SetDefaultDownload(kPaqueteConfiguracion, descarga);
    transport->SetDefaultDownload(kPaqueteConfiguracionIOS, descarga);

    // Languages, cities and the city's adventures.
    answer(op::kObtenerIdiomas, Json(Idiomas()));
    answer(op::kObtenerCiudades, Json(Ciudades()));
    answer(op::kObtenerAventuras, Json(Aventuras()), 0.4);
    answer(op::kComprobarAventuraUsuario, Palabra(protocol::reply::kNothing));
    answer(op::kCrearPartidaTutorial, Palabra(protocol::reply::kDone), 0.6);

    // The booking and joining it.
    answer(op::kComprobarCodigoReserva, Json(Reserva()));
    // Game, team 4 and code are those of "Lobos" in `Reserva`, and the reply stays so whichever
    // team was chosen.
    protocol::DataUnirseAPartidaConReserva unido{kIdPartidaLobos, 4,        1,         kCodigoReserva,
                                                 kIdUsuario,      kUsuario, "c9f1e2a7"};
    answer(op::kUnirseAPartidaConReserva, Json(std::vector{unido}));

    // The account and its team.
    answer(op::kLogin, Json(std::vector{protocol::DataLogin{kIdUsuario, kUsuario, "c9f1e2a7", "ana@ombravela.com"}}));
    // Takes the same four values as `DataLogin`, but with the second and third swapped. Both are
    // text, so a mix-up would compile.
    answer(op::kLoginPorID,
           Json(std::vector{protocol::DatoUsuario{kIdUsuario, "c9f1e2a7", kUsuario, "ana@ombravela.com"}}));
    answer(op::kModificarUsuario, Palabra(protocol::reply::kDone));
    answer(op::kBorrarUsuario, Palabra(protocol::reply::kDone));
    answer(op::kMirarSiTengoEquipo, Json(std::vector{protocol::DataTengoEquipos{"Lobos", 4, kIdUsuario}}));
    // Order matters: the first name gets the captain's badge and no remove button, the other two
    // can be removed.
    answer(op::kMiembrosEquipo,
           Json(std::vector<protocol::Miembros>{{kUsuario, "Lobos"}, {"mikel", "Lobos"}, {"june", "Lobos"}}));
    answer(op::kEditarEquipo, Palabra(protocol::reply::kDone));
    // The member list is not changed by this, so the refresh that follows a removal shows the same
    // three names again.
    answer(op::kEliminarMiembroEquipo, Palabra(protocol::reply::kDone));
    answer(op::kSalirDeEquipo, Palabra(protocol::reply::kDone));
    answer(op::kEstaPartidaActiva, Json(std::vector{protocol::DataEstaPartidaActiva{false, false}}));
}

}  // namespace omb
