#pragma once
// The operation handlers, one group per area, and the dispatcher that checks a form against
// its operation's field list before calling the handler.
//
// A handler sees a form whose fields are all present (unless optional), no longer than their
// limits and well-formed for their kind; it answers with the operation's own words or records.

#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "service/http/Form.h"
#include "service/ops/Reply.h"
#include "service/store/PositionBuffer.h"
#include "service/store/StateCache.h"
#include "service/store/Store.h"

namespace omb::service {

using Handler = Reply (*)(const Form&, Store&, const Clock&);

// nullptr for an unknown name.
Handler FindHandler(std::string_view operation);

struct Dispatched {
    Reply reply;
    std::string operation;  // as named in the form, shortened for logs
};

// Checks the form and runs its operation. Refusals and failures are logged here; a store
// failure is answered "Error" with status 500 and never shows its details.
Dispatched Dispatch(const Form& form, Store& store, const Clock& clock, Log& log);

// The state poll answered from the copy of the state, without the database, on the caller's
// thread: nullopt when the form is not a well-formed poll or the copy does not hold its game,
// for the workers to answer as usual.
std::optional<Reply> PollFromCopy(const Form& form, const StateCache& cache, PositionBuffer& positions,
                                  const Clock& clock);

// Whole seconds since the epoch.
inline std::int64_t NowSeconds(const Clock& clock) {
    return clock.WallMillis() / 1000;
}

namespace ops {
// Configuration, languages, connection check (Config.cpp)
Reply CargarConfiguracion(const Form&, Store&, const Clock&);
Reply ConsultarConfiguracion(const Form&, Store&, const Clock&);
Reply ObtenerIdiomas(const Form&, Store&, const Clock&);
Reply ComprobarConexion(const Form&, Store&, const Clock&);
// Accounts (Accounts.cpp)
Reply Login(const Form&, Store&, const Clock&);
Reply LoginPorID(const Form&, Store&, const Clock&);
Reply ModificarUsuario(const Form&, Store&, const Clock&);
Reply BorrarUsuario(const Form&, Store&, const Clock&);
// Teams (Teams.cpp)
Reply MirarSiTengoEquipo(const Form&, Store&, const Clock&);
Reply MiembrosEquipo(const Form&, Store&, const Clock&);
Reply EditarEquipo(const Form&, Store&, const Clock&);
Reply EliminarMiembroEquipo(const Form&, Store&, const Clock&);
Reply SalirDeEquipo(const Form&, Store&, const Clock&);
// Bookings and tutorial games (Booking.cpp)
Reply ComprobarCodigoReserva(const Form&, Store&, const Clock&);
Reply UnirseAPartidaConReserva(const Form&, Store&, const Clock&);
Reply CrearPartidaTutorial(const Form&, Store&, const Clock&);
// Adventure list and game launch (Launch.cpp)
Reply ObtenerAventuras(const Form&, Store&, const Clock&);
Reply ComprobarAventuraUsuario(const Form&, Store&, const Clock&);
Reply EstaPartidaActiva(const Form&, Store&, const Clock&);
Reply ResumeGame(const Form&, Store&, const Clock&);
Reply SetPartidaActivaProg(const Form&, Store&, const Clock&);
// Ready check and countdown (Ready.cpp)
Reply EstoyListo(const Form&, Store&, const Clock&);
Reply ComprobarEquiposListos(const Form&, Store&, const Clock&);
Reply ComenzarCuentaAtras(const Form&, Store&, const Clock&);
Reply ObtenerCuantaAtras(const Form&, Store&, const Clock&);
// In-game (Game.cpp)
Reply GetInfoJuego(const Form&, Store&, const Clock&);
// The poll's reply to `player` (another member's id in a change is not shown).
Reply GameStateReply(GameView view, const std::string& player);
Reply ActualizaPrueba(const Form&, Store&, const Clock&);
Reply ActualizaPruebaPlayer(const Form&, Store&, const Clock&);
Reply EstoyEnElSitio(const Form&, Store&, const Clock&);
Reply EstadoAcertijo(const Form&, Store&, const Clock&);
Reply EstadoAcertijoTerminado(const Form&, Store&, const Clock&);
Reply EstadoQuiz(const Form&, Store&, const Clock&);
Reply CalleValidada(const Form&, Store&, const Clock&);
Reply AddPenalizacion(const Form&, Store&, const Clock&);
Reply AddPenalizacionBonus(const Form&, Store&, const Clock&);
Reply GuardarNombrePrueba(const Form&, Store&, const Clock&);
Reply GuardarEstadistica(const Form&, Store&, const Clock&);
Reply GuardarTraza(const Form&, Store&, const Clock&);
Reply ObtenerCalles(const Form&, Store&, const Clock&);
// Results and lists (Results.cpp)
Reply TiempoPartidaAnterior(const Form&, Store&, const Clock&);
Reply ObtenerRanking(const Form&, Store&, const Clock&);
Reply ObtenerBiblioteca(const Form&, Store&, const Clock&);
Reply ObtenerCiudades(const Form&, Store&, const Clock&);
Reply ObtenerConsejos(const Form&, Store&, const Clock&);
Reply ObtenerPreguntasFrecuentes(const Form&, Store&, const Clock&);
}  // namespace ops

}  // namespace omb::service
