/*
 * Plain value types for what the service answers, with C++ member names equal to the JSON names. A
 * struct holds its data with defaults and ends in kMembers, a compile-time tuple that pairs each
 * JSON name with a pointer to its member, so the types need no parsing or writing code of their
 * own. ResumeGame, GetInfoJuego and TiempoPartidaAnterior answer with more than one type, and the
 * reader has to choose the right struct for each object. Numbers start at zero, flags at false and
 * strings empty, so a fresh record has defined values throughout.
 */
#pragma once
// Reply records: flat data classes named after their reply, members in the order the app lists
// them. kMembers maps each to its JSON member name (engine/json/JsonHelper.h), so the app reads
// and the service writes the very same definition.

#include <string>
#include <tuple>

#include "engine/json/JsonHelper.h"
#include "protocol/Operations.h"

namespace omb::protocol {

using omb::json::Member;

// "CargarConfiguracion", "ConsultarConfiguracion". Tipo: 1 integer, 2 text.
struct DatoConfiguracion {
    std::string Clave;
    // Text for both types: an integer setting is written as digits, such as "35" with Tipo 1, and
    // has to be converted by the reader.
    std::string Valor;
    // The default 0 is neither kTipoEntero nor kTipoTexto, so a record in which no type was filled
    // in can be told from both.
    int Tipo = 0;
    bool ComprobarSiempre = false;
    // kMembers has to stand below the fields: the initializer of a static member can name the
    // members declared before it and no later ones. A field that is left out of the tuple still
    // compiles but has no JSON name, so add both together. Being static, it takes no space in an
    // object. The same holds for each record below.
    static constexpr auto kMembers = std::make_tuple(
        Member("Clave", &DatoConfiguracion::Clave), Member("Valor", &DatoConfiguracion::Valor),
        Member("Tipo", &DatoConfiguracion::Tipo), Member("ComprobarSiempre", &DatoConfiguracion::ComprobarSiempre));
};
inline constexpr int kTipoEntero = 1;
inline constexpr int kTipoTexto = 2;

// "Login". `password` is the re-login credential.
struct DataLogin {
    std::string id;
    std::string username;
    std::string password;
    std::string email;
    static constexpr auto kMembers =
        std::make_tuple(Member("id", &DataLogin::id), Member("username", &DataLogin::username),
                        Member("password", &DataLogin::password), Member("email", &DataLogin::email));
};

// "LoginPorID".
struct DatoUsuario {
    std::string id;
    // password stands before username here and after it in DataLogin. All four members are
    // strings, so a brace list copied from one record to the other compiles with the two swapped.
    std::string password;
    std::string username;
    std::string email;
    static constexpr auto kMembers =
        std::make_tuple(Member("id", &DatoUsuario::id), Member("password", &DatoUsuario::password),
                        Member("username", &DatoUsuario::username), Member("email", &DatoUsuario::email));
};

// "ModificarUsuario".
struct DataUpdateUser {
    std::string idUsuario;
    // The reply says pass and name where the ModificarUsuario form says password and usuario, so
    // the field constants do not fit the reply.
    std::string pass;
    std::string name;
    std::string email;
    std::string telefono;
    static constexpr auto kMembers =
        std::make_tuple(Member("idUsuario", &DataUpdateUser::idUsuario), Member("pass", &DataUpdateUser::pass),
                        Member("name", &DataUpdateUser::name), Member("email", &DataUpdateUser::email),
                        Member("telefono", &DataUpdateUser::telefono));
};

// "MirarSiTengoEquipo".
struct DataTengoEquipos {
    std::string name;
    int id = 0;
    std::string id_capitan;
    static constexpr auto kMembers =
        std::make_tuple(Member("name", &DataTengoEquipos::name), Member("id", &DataTengoEquipos::id),
                        Member("id_capitan", &DataTengoEquipos::id_capitan));
};

// "MiembrosEquipo": the captain first.
struct Miembros {
    // No member marks the captain, so the order of the records is the sole sign of who it is and
    // must survive copying or sorting.
    std::string username;
    std::string nombreEquipo;
    static constexpr auto kMembers =
        std::make_tuple(Member("username", &Miembros::username), Member("nombreEquipo", &Miembros::nombreEquipo));
};

// "ComprobarCodigoReserva": one entry per team of the scheduled play.
struct DataComprobarCodigoReserva {
    int id = 0;  // the team's game id ("IdPartida")
    int Ciudad = 0;
    std::string id_reserva;
    // The team itself, as opposed to id, which is the game of that team. Both are int, so the
    // compiler does not catch one used for the other.
    int idTeam = 0;
    std::string NombreEquipo;
    std::string Color;
    std::string Fecha_Reserva;
    bool partidaEmpezada = false;
    bool partidaTerminada = false;
    int id_aventura = 0;
    int TutorialEnlazado = 0;
    int cuantos = 0;
    int JugadoresEquipo = 0;
    static constexpr auto kMembers = std::make_tuple(
        Member("id", &DataComprobarCodigoReserva::id), Member("Ciudad", &DataComprobarCodigoReserva::Ciudad),
        Member("id_reserva", &DataComprobarCodigoReserva::id_reserva),
        Member("idTeam", &DataComprobarCodigoReserva::idTeam),
        Member("NombreEquipo", &DataComprobarCodigoReserva::NombreEquipo),
        Member("Color", &DataComprobarCodigoReserva::Color),
        Member("Fecha_Reserva", &DataComprobarCodigoReserva::Fecha_Reserva),
        Member("partidaEmpezada", &DataComprobarCodigoReserva::partidaEmpezada),
        Member("partidaTerminada", &DataComprobarCodigoReserva::partidaTerminada),
        Member("id_aventura", &DataComprobarCodigoReserva::id_aventura),
        Member("TutorialEnlazado", &DataComprobarCodigoReserva::TutorialEnlazado),
        Member("cuantos", &DataComprobarCodigoReserva::cuantos),
        Member("JugadoresEquipo", &DataComprobarCodigoReserva::JugadoresEquipo));
};

// "UnirseAPartidaConReserva".
struct DataUnirseAPartidaConReserva {
    int idPartida = 0;
    int idTeam = 0;
    int idAventura = 0;
    std::string id_reserva;
    std::string idUsuario;
    std::string name;
    std::string pass;
    static constexpr auto kMembers = std::make_tuple(Member("idPartida", &DataUnirseAPartidaConReserva::idPartida),
                                                     Member("idTeam", &DataUnirseAPartidaConReserva::idTeam),
                                                     Member("idAventura", &DataUnirseAPartidaConReserva::idAventura),
                                                     Member("id_reserva", &DataUnirseAPartidaConReserva::id_reserva),
                                                     Member("idUsuario", &DataUnirseAPartidaConReserva::idUsuario),
                                                     Member("name", &DataUnirseAPartidaConReserva::name),
                                                     Member("pass", &DataUnirseAPartidaConReserva::pass));
};

// "ObtenerAventuras".
struct DatoAventura {
    int ID = 0;
    std::string Nombre;
    bool esTutorial = false;
    int TutorialEnlazado = 0;
    std::string ImagenCabecera;
    int Dificultad = 0;
    int Duracion = 0;
    std::string Titulo;
    std::string Lugar;
    // Latitud and Longitud are text, as in DatoBiblio, while the four bounds below are
    // floating-point numbers. Code that compares a position with the bounds has to convert these
    // two first.
    std::string Latitud;
    std::string Longitud;
    // With the four bounds at their defaults the box shrinks to the single point 0, 0, so an
    // unfilled record contains practically no position.
    double LatitudMin = 0.0;
    double LongitudMin = 0.0;
    double LatitudMax = 0.0;
    double LongitudMax = 0.0;
    std::string Descripcion;
    std::string NombreBundle;
    int VersionBundle = 0;
    std::string URLDescarga;
    std::string URLDescargaIOS;
    std::string URLReservar;
    bool Multiidioma = false;
    bool Perro = false;
    bool Escaleras = false;
    bool Audio = false;
    int Ciudad = 0;
    std::string NombreCiudad;
    // Language identifiers separated by ","; may end with ",".
    std::string IdiomasDisponibles;
    // Splitting IdiomasDisponibles at "," must allow for the closing comma: "Spanish,English,"
    // gives an empty third part, which is no language.
    static constexpr auto kMembers = std::make_tuple(
        Member("ID", &DatoAventura::ID), Member("Nombre", &DatoAventura::Nombre),
        Member("esTutorial", &DatoAventura::esTutorial), Member("TutorialEnlazado", &DatoAventura::TutorialEnlazado),
        Member("ImagenCabecera", &DatoAventura::ImagenCabecera), Member("Dificultad", &DatoAventura::Dificultad),
        Member("Duracion", &DatoAventura::Duracion), Member("Titulo", &DatoAventura::Titulo),
        Member("Lugar", &DatoAventura::Lugar), Member("Latitud", &DatoAventura::Latitud),
        Member("Longitud", &DatoAventura::Longitud), Member("LatitudMin", &DatoAventura::LatitudMin),
        Member("LongitudMin", &DatoAventura::LongitudMin), Member("LatitudMax", &DatoAventura::LatitudMax),
        Member("LongitudMax", &DatoAventura::LongitudMax), Member("Descripcion", &DatoAventura::Descripcion),
        Member("NombreBundle", &DatoAventura::NombreBundle), Member("VersionBundle", &DatoAventura::VersionBundle),
        Member("URLDescarga", &DatoAventura::URLDescarga), Member("URLDescargaIOS", &DatoAventura::URLDescargaIOS),
        Member("URLReservar", &DatoAventura::URLReservar), Member("Multiidioma", &DatoAventura::Multiidioma),
        Member("Perro", &DatoAventura::Perro), Member("Escaleras", &DatoAventura::Escaleras),
        Member("Audio", &DatoAventura::Audio), Member("Ciudad", &DatoAventura::Ciudad),
        Member("NombreCiudad", &DatoAventura::NombreCiudad),
        Member("IdiomasDisponibles", &DatoAventura::IdiomasDisponibles));
};

// "ComprobarAventuraUsuario".
struct DatoAventuraUsuario {
    std::string id_reserva;
    int id = 0;
    std::string Fecha_Reserva;
    bool partidaEmpezada = false;
    bool partidaTerminada = false;
    bool esTutorial = false;
    // PartidaAsociada and the three members that follow describe a second game in the way id,
    // Fecha_Reserva, partidaEmpezada and partidaTerminada describe the first, so take care not to
    // mix the two sets.
    int PartidaAsociada = 0;
    std::string FechaPartidaAsociada;
    bool PartidaAsociadaEmpezada = false;
    bool PartidaAsociadaTerminada = false;
    bool Bloquear = false;
    static constexpr auto kMembers =
        std::make_tuple(Member("id_reserva", &DatoAventuraUsuario::id_reserva), Member("id", &DatoAventuraUsuario::id),
                        Member("Fecha_Reserva", &DatoAventuraUsuario::Fecha_Reserva),
                        Member("partidaEmpezada", &DatoAventuraUsuario::partidaEmpezada),
                        Member("partidaTerminada", &DatoAventuraUsuario::partidaTerminada),
                        Member("esTutorial", &DatoAventuraUsuario::esTutorial),
                        Member("PartidaAsociada", &DatoAventuraUsuario::PartidaAsociada),
                        Member("FechaPartidaAsociada", &DatoAventuraUsuario::FechaPartidaAsociada),
                        Member("PartidaAsociadaEmpezada", &DatoAventuraUsuario::PartidaAsociadaEmpezada),
                        Member("PartidaAsociadaTerminada", &DatoAventuraUsuario::PartidaAsociadaTerminada),
                        Member("Bloquear", &DatoAventuraUsuario::Bloquear));
};

// "EstaPartidaActiva".
struct DataEstaPartidaActiva {
    // Two flags give the state: both false is not started, partidaEmpezada alone is running. Test
    // partidaTerminada before treating a started game as running.
    bool partidaEmpezada = false;
    bool partidaTerminada = false;
    static constexpr auto kMembers =
        std::make_tuple(Member("partidaEmpezada", &DataEstaPartidaActiva::partidaEmpezada),
                        Member("partidaTerminada", &DataEstaPartidaActiva::partidaTerminada));
};

// "ResumeGame", first object: the player's team.
struct DataIniMiEquipo {
    // The ResumeGame reply mixes three record types, and the type follows from the place: index 0
    // is this one, index 1 is DataIniTiempos, and from 2 on each is a DataIniEquipos. A game with
    // three teams thus gives 2 + 3 = 5 objects.
    int id_team = 0;
    std::string Ruta;
    std::string Color;
    int pruebaActual = 0;
    // A bool here but an int in DataJuegoEquipos, where 4 means validated. Copying that int into
    // this member would be wrong: 2, a clue shown, would turn into true.
    bool calleValidada = false;  // the street of the current step has been found
    bool quizMostrado = false;
    bool acertijomostrado = false;
    int penalizaciones = 0;
    bool partidaEmpezada = false;
    bool partidaTerminada = false;
    static constexpr auto kMembers = std::make_tuple(
        Member("id_team", &DataIniMiEquipo::id_team), Member("Ruta", &DataIniMiEquipo::Ruta),
        Member("Color", &DataIniMiEquipo::Color), Member("pruebaActual", &DataIniMiEquipo::pruebaActual),
        Member("calleValidada", &DataIniMiEquipo::calleValidada),
        Member("quizMostrado", &DataIniMiEquipo::quizMostrado),
        Member("acertijomostrado", &DataIniMiEquipo::acertijomostrado),
        Member("penalizaciones", &DataIniMiEquipo::penalizaciones),
        Member("partidaEmpezada", &DataIniMiEquipo::partidaEmpezada),
        Member("partidaTerminada", &DataIniMiEquipo::partidaTerminada));
};

// "ResumeGame", second object: the times, in the date-time form of DateTime.h.
struct DataIniTiempos {
    // The form is zero-padded and runs from year to second, so comparing two of these strings also
    // orders them in time as long as the local clock is not set back. A difference in seconds
    // needs ParseDateTime.
    std::string Fecha_Reserva;
    std::string Fecha_Mostrar;
    std::string hora_inicio;
    // Sent beside hora_inicio so that elapsed time can be taken without the device's clock:
    // 18:20:00 less 18:00:00 gives 1200 s.
    std::string horaNow;
    static constexpr auto kMembers = std::make_tuple(Member("Fecha_Reserva", &DataIniTiempos::Fecha_Reserva),
                                                     Member("Fecha_Mostrar", &DataIniTiempos::Fecha_Mostrar),
                                                     Member("hora_inicio", &DataIniTiempos::hora_inicio),
                                                     Member("horaNow", &DataIniTiempos::horaNow));
};

// "ResumeGame", further objects: every team of the game.
struct DataIniEquipos {
    std::string name;
    // The teams include the player's own, which is the record whose id equals id_team in
    // DataIniMiEquipo.
    int id = 0;
    std::string Ruta;
    std::string Color;
    static constexpr auto kMembers =
        std::make_tuple(Member("name", &DataIniEquipos::name), Member("id", &DataIniEquipos::id),
                        Member("Ruta", &DataIniEquipos::Ruta), Member("Color", &DataIniEquipos::Color));
};

// "ComprobarEquiposListos".
struct EquiposListos {
    int id = 0;
    int id_team = 0;
    std::string NombreEquipo;
    std::string Color;
    // Ready players out of JugadoresTotales, as 3 of 4. Both start at 0, so a plain equality test
    // also succeeds on a record with no players.
    int JugadoresListos = 0;
    int JugadoresTotales = 0;
    bool CuentaAtrasEmpezada = false;
    bool EquipoObligatorioEspera = false;
    static constexpr auto kMembers =
        std::make_tuple(Member("id", &EquiposListos::id), Member("id_team", &EquiposListos::id_team),
                        Member("NombreEquipo", &EquiposListos::NombreEquipo), Member("Color", &EquiposListos::Color),
                        Member("JugadoresListos", &EquiposListos::JugadoresListos),
                        Member("JugadoresTotales", &EquiposListos::JugadoresTotales),
                        Member("CuentaAtrasEmpezada", &EquiposListos::CuentaAtrasEmpezada),
                        Member("EquipoObligatorioEspera", &EquiposListos::EquipoObligatorioEspera));
};

// "ObtenerCuantaAtras".
struct DataCuentaAtras {
    // Time left is Fecha_Reserva less Hora_Server, both on the service's clock: 20:00:00 less
    // 19:58:30 gives 90 s. Using the device's time in place of Hora_Server would bring its clock
    // error and time zone into the countdown.
    std::string Fecha_Reserva;
    std::string Hora_Server;
    static constexpr auto kMembers = std::make_tuple(Member("Fecha_Reserva", &DataCuentaAtras::Fecha_Reserva),
                                                     Member("Hora_Server", &DataCuentaAtras::Hora_Server));
};

// "ObtenerConsejos". ColorFondo: six or eight hexadecimal digits without "#".
struct DatoConsejo {
    std::string Consejo;
    std::string Imagen;
    std::string ColorFondo;
    static constexpr auto kMembers =
        std::make_tuple(Member("Consejo", &DatoConsejo::Consejo), Member("Imagen", &DatoConsejo::Imagen),
                        Member("ColorFondo", &DatoConsejo::ColorFondo));
};

// "ObtenerIdiomas". IdiomaCor is the language identifier (the English name of the language).
struct Idioma {
    int ID = 0;
    std::string IDIOMA;
    std::string BANDERA;
    // This text, not the numeric ID, is the kind of identifier that IdiomasDisponibles in
    // DatoAventura lists.
    std::string IdiomaCor;
    static constexpr auto kMembers =
        std::make_tuple(Member("ID", &Idioma::ID), Member("IDIOMA", &Idioma::IDIOMA),
                        Member("BANDERA", &Idioma::BANDERA), Member("IdiomaCor", &Idioma::IdiomaCor));
};

// "GetInfoJuego": one per team of the game.
struct DataJuegoEquipos {
    // GetInfoJuego has two kinds of record, this one per team and DataJuegoMiEquipo per member of
    // the player's team, so their numbers can differ.
    int id_team = 0;
    int pruebaActual = 0;
    // Test for 4 and not for nonzero: 2 says that the second clue was shown while the street is
    // not yet validated.
    int calleValidada = 0;  // 0 nothing, 1..3 highest clue shown, 4 street validated
    bool quizMostrado = false;
    bool acertijomostrado = false;
    std::string idUserUltimaModif;
    int penalizaciones = 0;
    bool partidaTerminada = false;
    static constexpr auto kMembers = std::make_tuple(Member("id_team", &DataJuegoEquipos::id_team),
                                                     Member("pruebaActual", &DataJuegoEquipos::pruebaActual),
                                                     Member("calleValidada", &DataJuegoEquipos::calleValidada),
                                                     Member("quizMostrado", &DataJuegoEquipos::quizMostrado),
                                                     Member("acertijomostrado", &DataJuegoEquipos::acertijomostrado),
                                                     Member("idUserUltimaModif", &DataJuegoEquipos::idUserUltimaModif),
                                                     Member("penalizaciones", &DataJuegoEquipos::penalizaciones),
                                                     Member("partidaTerminada", &DataJuegoEquipos::partidaTerminada));
};
inline constexpr int kCalleValidadaMax = limits::kPistaMostradaMax;

// "GetInfoJuego": one per member of the player's team.
struct DataJuegoMiEquipo {
    // No player id comes with the record, so an entry does not tell whose it is; it serves for
    // counting, such as how many members have reached a step.
    int pruebaActual = 0;
    bool estoyEnPos = false;
    static constexpr auto kMembers = std::make_tuple(Member("pruebaActual", &DataJuegoMiEquipo::pruebaActual),
                                                     Member("estoyEnPos", &DataJuegoMiEquipo::estoyEnPos));
};

// "ObtenerCalles": the streets of the adventure's city.
struct DatoCalle {
    int ID = 0;
    int Ciudad = 0;
    std::string Nombre;
    bool Visible = false;
    static constexpr auto kMembers =
        std::make_tuple(Member("ID", &DatoCalle::ID), Member("Ciudad", &DatoCalle::Ciudad),
                        Member("Nombre", &DatoCalle::Nombre), Member("Visible", &DatoCalle::Visible));
};

// "TiempoPartidaAnterior", first element: the adventure.
struct aventuraDatos {
    // time_final in the elements that follow is hours:MM:SS, so the units must be matched first:
    // 90 minutes is 5400 s, or 1:30:00 in that form.
    int duracion = 0;  // minutes
    std::string Nombre;
    std::string URLValorar;
    bool esTutorial = false;
    static constexpr auto kMembers = std::make_tuple(
        Member("duracion", &aventuraDatos::duracion), Member("Nombre", &aventuraDatos::Nombre),
        Member("URLValorar", &aventuraDatos::URLValorar), Member("esTutorial", &aventuraDatos::esTutorial));
};

// "TiempoPartidaAnterior", further elements: the teams in ranking order.
struct tiempoFinal {
    // Rank is the place in the reply, as no member holds it: after the leading aventuraDatos at
    // index 0, index 1 is the first team. Sorting the records again loses it.
    std::string name;
    int id = 0;
    std::string time_final;  // FormatTimeFinal
    int pruebaActual = 0;
    bool partidaEmpezada = false;
    bool partidaTerminada = false;
    static constexpr auto kMembers = std::make_tuple(Member("name", &tiempoFinal::name), Member("id", &tiempoFinal::id),
                                                     Member("time_final", &tiempoFinal::time_final),
                                                     Member("pruebaActual", &tiempoFinal::pruebaActual),
                                                     Member("partidaEmpezada", &tiempoFinal::partidaEmpezada),
                                                     Member("partidaTerminada", &tiempoFinal::partidaTerminada));
};

// "ObtenerRanking".
struct DatosRanking {
    // Unlike in tiempoFinal, the rank is a member here, so a row keeps its position when the list
    // is filtered or cut.
    int posicion = 0;
    std::string name;
    int id_team = 0;
    std::string time_final;
    // A marker and not a rank, despite its name: 1 on a row with posicion 7 means the player's
    // team is seventh.
    int miPosicion = 0;  // 1 on the rows of the requesting player's team
    static constexpr auto kMembers =
        std::make_tuple(Member("posicion", &DatosRanking::posicion), Member("name", &DatosRanking::name),
                        Member("id_team", &DatosRanking::id_team), Member("time_final", &DatosRanking::time_final),
                        Member("miPosicion", &DatosRanking::miPosicion));
};

// "ObtenerBiblioteca". The app's own picture member is not part of the reply.
struct DatoBiblio {
    std::string Titulo;
    std::string URL;
    std::string DATO;
    // Text as in DatoAventura, and empty by default, so convert before any arithmetic and allow
    // for a missing value.
    std::string Latitud;
    std::string Longitud;
    std::string IMAGEN;
    static constexpr auto kMembers =
        std::make_tuple(Member("Titulo", &DatoBiblio::Titulo), Member("URL", &DatoBiblio::URL),
                        Member("DATO", &DatoBiblio::DATO), Member("Latitud", &DatoBiblio::Latitud),
                        Member("Longitud", &DatoBiblio::Longitud), Member("IMAGEN", &DatoBiblio::IMAGEN));
};

// "ObtenerCiudades".
struct Ciudad {
    int ID = 0;
    int PAIS = 0;
    std::string CIUDAD;
    // Held as an int, like miPosicion in DatosRanking and unlike the bool flags of other records,
    // with 0 as the default.
    int Habilitada = 0;
    static constexpr auto kMembers =
        std::make_tuple(Member("ID", &Ciudad::ID), Member("PAIS", &Ciudad::PAIS), Member("CIUDAD", &Ciudad::CIUDAD),
                        Member("Habilitada", &Ciudad::Habilitada));
};

// "ObtenerPreguntasFrecuentes".
struct DatoPreguntasFrecuentes {
    std::string Pregunta;
    std::string Respuesta;
    static constexpr auto kMembers = std::make_tuple(Member("Pregunta", &DatoPreguntasFrecuentes::Pregunta),
                                                     Member("Respuesta", &DatoPreguntasFrecuentes::Respuesta));
};

}  // namespace omb::protocol
