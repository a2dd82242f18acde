#pragma once
// Every stored-preference key the app reads or writes, named once with its type and its default.
// Code reads and writes them through Leer / Guardar / Existe / Borrar, never by a spelled key.
// A reader that has a default of its own (the carousel reads "Ciudad" as 1) passes it explicitly.

#include <string>
#include <string_view>

#include "engine/store/Prefs.h"

namespace omb::claves {

struct ClaveEntero {
    std::string_view nombre;
    int porDefecto = 0;
};
struct ClaveTexto {
    std::string_view nombre;
    std::string_view porDefecto;
};

// Connection, remote configuration and timing.
inline constexpr ClaveTexto kUrlDB{"urlDB", ""};
inline constexpr ClaveTexto kUrlProbarInternet{"urlProbarInternet", ""};  // empty: the built-in probe address
inline constexpr ClaveEntero kTiempoTimeOut{"TiempoTimeOut", 3};
inline constexpr ClaveEntero kTiempoMensajeNoInternet{"TiempoMensajeNoInternet", 2};
inline constexpr ClaveTexto kUrlArchivoIdioma{"urlArchivoIdioma", ""};
inline constexpr ClaveTexto kUrlArchivoIdiomaIOS{"urlArchivoIdiomaIOS", ""};
inline constexpr ClaveTexto kURLOmbravela{"URLOmbravela", ""};
inline constexpr ClaveEntero kIniciarAventuraGPSFueraArea{"IniciarAventuraGPSFueraArea", 1};
inline constexpr ClaveEntero kTiempoCuentraAtrasAntes{"TiempoCuentraAtrasAntes", 900};
inline constexpr ClaveEntero kTiempoCuentraAtrasDespues{"TiempoCuentraAtrasDespues", 1200};
inline constexpr ClaveEntero kSegundosActualizarBBDD{"SegundosActualizarBBDD", 3};
inline constexpr ClaveEntero kTiempoRecomprobarEquiposListos{"TiempoRecomprobarEquiposListos", 5};
inline constexpr ClaveEntero kTiempoCuentaAtrasCambioAvisos{"TiempoCuentaAtrasCambioAvisos", 10};
inline constexpr ClaveEntero kTiempoCuentraAtrasRecomprobar{"TiempoCuentraAtrasRecomprobar", 10};
inline constexpr ClaveEntero kModoPrueba{"ModoPrueba", 0};
inline constexpr ClaveEntero kInDevMode{"InDevMode", 0};

// Language and first run.
inline constexpr ClaveTexto kIdioma{"Idioma", ""};
inline constexpr ClaveEntero kIdiomaSeleccionado{"IdiomaSeleccionado", 0};  // read by presence
inline constexpr ClaveEntero kPanelesAvisos{"PanelesAvisos", 0};
inline constexpr ClaveEntero kNotifRanking{"NotifRanking", 0};
inline constexpr ClaveEntero kNotifBiblio{"NotifBiblio", 0};
inline constexpr ClaveEntero kPedirValorarAPP{"PedirValorarAPP", 1};  // teams at the end before asking for a rating

// Player and team. The re-login credential is not here: it lives in the credential store.
inline constexpr ClaveEntero kLogueado{"Logueado", 0};
inline constexpr ClaveTexto kIdUsuario{"idUsuario", ""};
inline constexpr ClaveTexto kUsuario{"usuario", ""};
inline constexpr ClaveTexto kEmail{"email", ""};
inline constexpr ClaveEntero kTelefono{"telefono", 0};
inline constexpr ClaveEntero kIdEquipo{"idEquipo", 0};  // 0 or less: no team (-1 after leaving)
inline constexpr ClaveTexto kNombreEquipo{"nombreEquipo", ""};
inline constexpr ClaveEntero kCapitanDelEquipo{"CapitanDelEquipo", 0};
inline constexpr ClaveTexto kIdCapitan{"id_Capitan", ""};

// Booking and game launch.
inline constexpr ClaveTexto kIdReserva{"IdReserva", ""};  // upper case, trimmed
inline constexpr ClaveEntero kIdPartida{"IdPartida", 0};
inline constexpr ClaveEntero kCiudad{"Ciudad", 0};
inline constexpr ClaveEntero kAventura{"Aventura", 0};

// The game's starting state, written by the launch for the game scene.
inline constexpr ClaveEntero kPosMiEquipo{"PosMiEquipo", 1};
inline constexpr ClaveEntero kRutaMiEquipo{"RutaMiEquipo", 0};     // the team's 0-based place in the team list
inline constexpr ClaveTexto kRutaMiEquipo2{"RutaMiEquipo2", "A"};  // the route letter
inline constexpr ClaveTexto kColorMiEquipo{"ColorMiEquipo", ""};
inline constexpr ClaveEntero kCuantosEquipos{"CuantosEquipos", 0};
inline constexpr ClaveEntero kIdEquiposOtros[] = {{"idEquipo2", 0}, {"idEquipo3", 0}, {"idEquipo4", 0}};
inline constexpr ClaveTexto kColorEquiposOtros[] = {
    {"ColorEquipo2", "AZUL"}, {"ColorEquipo3", "ROJO"}, {"ColorEquipo4", "VERDE"}};
inline constexpr ClaveEntero kTiempoDePartida{"tiempoDePartida", 0};
inline constexpr ClaveEntero kPenalizaciones{"penalizaciones", 0};
inline constexpr ClaveEntero kCalleValidada{"calleValidada", 0};
inline constexpr ClaveEntero kAcertijomostrado{"acertijomostrado", 0};
inline constexpr ClaveEntero kQuizMostrado{"quizMostrado", 0};

// Game progress and tutorial state the session clearing and the reset touch.
inline constexpr ClaveTexto kPruebaActual{"pruebaActual", ""};
inline constexpr ClaveTexto kHoraInicioPartida{"horaInicioPartida", ""};
inline constexpr ClaveEntero kTiempoTotalDePartida{"TiempoTotalDePartida", 0};
inline constexpr ClaveEntero kCuantosEnPruebaActual{"cuantosEnPruebaActual", 0};
inline constexpr ClaveEntero kCuantosEnPos{"cuantosEnPos", 0};
inline constexpr ClaveTexto kFechaInicioTutorial{"FechaInicioTutorial", ""};
inline constexpr ClaveEntero kPasosTutorialCalles{"PasosTutorial.Calles", 0};
inline constexpr ClaveEntero kPasosTutorialPistas{"PasosTutorial.Pistas", 0};
inline constexpr ClaveEntero kPasosTutorialCryptex{"PasosTutorial.Cryptex", 0};
inline constexpr ClaveEntero kPasosTutorialCryptexComprobar{"PasosTutorial.CryptexComprobar", 0};
inline constexpr ClaveEntero kPasosTutorialBonus{"PasosTutorial.Bonus", 0};
inline constexpr ClaveEntero kPasosTutorialRuta{"PasosTutorial.Ruta", 0};

// The game scene: what this device has shown, the team's counts and the other teams' steps.
inline constexpr ClaveEntero kEnElSitio{"EnElSitio", 0};
inline constexpr ClaveEntero kInicioAventuraMostrado{"InicioAventuraMostrado", 0};
inline constexpr ClaveTexto kQueJuego{"QueJuego", ""};  // the open puzzle's scene
inline constexpr ClaveEntero kPosEquiposOtros[] = {{"PosEquipo2", 0}, {"PosEquipo3", 0}, {"PosEquipo4", 0}};
inline constexpr ClaveTexto kCoordenadasPruebas{"coordenadasPruebas", "43.2020;02.3030"};
inline constexpr ClaveEntero kTiempoMostrarSabiasQueEnPrueba{"TiempoMostrarSabiasQueEnPrueba", 10};

// The city map.
inline constexpr ClaveEntero kDistanciaSaltaGPS{"DistanciaSaltaGPS", 25};  // m, the arrival radius
inline constexpr ClaveEntero kMostrarFueraLimites{"MostrarFueraLimites", 1};
inline constexpr ClaveTexto kUrlMapaTeselas{"urlMapaTeselas", ""};  // tile template, {z}/{x}/{y}; empty: the drawn plan
inline constexpr ClaveTexto kUrlMapaRutas{"urlMapaRutas", ""};      // walking routes, {from};{to}; empty: straight line

// Developer mode. The list action shows these keys, in this order, under "PARTIDA"; the keys
// named elsewhere in this header are listed through their constants.
struct ClaveListada {
    constexpr ClaveListada(std::string_view n, bool t) : nombre(n), texto(t) {}
    constexpr ClaveListada(const ClaveEntero& c)
        : nombre(c.nombre), texto(false) {}  // NOLINT(google-explicit-constructor)
    constexpr ClaveListada(const ClaveTexto& c)
        : nombre(c.nombre), texto(true) {}  // NOLINT(google-explicit-constructor)
    std::string_view nombre;
    bool texto;  // read as text (default empty), else as an integer (default 0)
};
inline constexpr ClaveListada kListaPartida[] = {kIdReserva,
                                                 kIdPartida,
                                                 kAventura,
                                                 kIdUsuario,
                                                 kRutaMiEquipo,
                                                 kPosMiEquipo,
                                                 kPruebaActual,
                                                 kCuantosEnPruebaActual,
                                                 kCuantosEnPos,
                                                 kEnElSitio,
                                                 kCalleValidada,
                                                 kAcertijomostrado,
                                                 kQuizMostrado,
                                                 {"QueJuego", false},
                                                 kIdEquipo,
                                                 kIdEquiposOtros[0],
                                                 kIdEquiposOtros[1],
                                                 kIdEquiposOtros[2],
                                                 kPosEquiposOtros[0],
                                                 kPosEquiposOtros[1],
                                                 kPosEquiposOtros[2],
                                                 kPenalizaciones,
                                                 kTiempoDePartida,
                                                 kInicioAventuraMostrado,
                                                 kInDevMode,
                                                 {"TutoEmpezado", false},
                                                 {"PasosTutorial.1", false},
                                                 {"tutorial", false},
                                                 kFechaInicioTutorial,
                                                 {"equipo", false},
                                                 kLogueado,
                                                 kUsuario,
                                                 kEmail,
                                                 kTelefono,
                                                 kNombreEquipo,
                                                 kCapitanDelEquipo,
                                                 kIdCapitan,
                                                 kHoraInicioPartida,
                                                 kTiempoTotalDePartida,
                                                 kSegundosActualizarBBDD,
                                                 kMostrarFueraLimites,
                                                 kModoPrueba,
                                                 kIdioma,
                                                 kPanelesAvisos,
                                                 {"ayudaBotonCentrar", false},
                                                 kFechaInicioTutorial,
                                                 kPasosTutorialCalles,
                                                 kPasosTutorialPistas,
                                                 kPasosTutorialCryptex,
                                                 kPasosTutorialCryptexComprobar,
                                                 kPasosTutorialBonus,
                                                 kPasosTutorialRuta,
                                                 {"Vibracion", false}};

inline int Leer(const Prefs& prefs, const ClaveEntero& clave) {
    return prefs.GetInt(clave.nombre, clave.porDefecto);
}
inline int Leer(const Prefs& prefs, const ClaveEntero& clave, int porDefecto) {
    return prefs.GetInt(clave.nombre, porDefecto);
}
inline std::string Leer(const Prefs& prefs, const ClaveTexto& clave) {
    return prefs.GetString(clave.nombre, clave.porDefecto);
}
inline std::string Leer(const Prefs& prefs, const ClaveTexto& clave, std::string_view porDefecto) {
    return prefs.GetString(clave.nombre, porDefecto);
}
inline void Guardar(Prefs& prefs, const ClaveEntero& clave, int valor) {
    prefs.SetInt(clave.nombre, valor);
}
inline void Guardar(Prefs& prefs, const ClaveTexto& clave, std::string_view valor) {
    prefs.SetString(clave.nombre, valor);
}
template <class Clave>
bool Existe(const Prefs& prefs, const Clave& clave) {
    return prefs.HasKey(clave.nombre);
}
template <class Clave>
void Borrar(Prefs& prefs, const Clave& clave) {
    prefs.DeleteKey(clave.nombre);
}

}  // namespace omb::claves
