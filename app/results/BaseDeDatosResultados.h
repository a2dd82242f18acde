#pragma once
// `BaseDeDatosResultados`: the results area of the menu gateway, beside `BaseDeDatosInMenu` on
// "DatabaseMenus": the ranking and the library of an adventure, and the frequently asked
// questions. Each request waits at most 5 seconds and, failing, is sent again 2 seconds later
// until it succeeds; a refusal of the service (4xx) is final and hands nothing back.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/menu/hub/AreaBaseDeDatos.h"
#include "protocol/Records.h"

namespace omb {

class BaseDeDatosResultados : public AreaBaseDeDatos {
public:
    static constexpr double kTiempoLimite = 5.0;
    static constexpr double kPausaReintento = 2.0;

    static BaseDeDatosResultados* De(const App& app) { return AreaBaseDeDatos::De<BaseDeDatosResultados>(app); }

    // "ObtenerRanking": the teams of the adventure, filtered by the service when `teamName` is set.
    Task<std::optional<std::vector<protocol::DatosRanking>>> GetLeaderboard(int idAventura, QString teamName);
    // "ObtenerBiblioteca" in the stored language.
    Task<std::optional<std::vector<protocol::DatoBiblio>>> ObtenerBiblioteca(int idAventura);
    // "ObtenerPreguntasFrecuentes" in the stored language.
    Task<std::optional<std::vector<protocol::DatoPreguntasFrecuentes>>> ObtenerPreguntasFrecuentes();
    // The backend reachability check of the core ("ComprobarConexion").
    Task<bool> BackendAlcanzable();
    // Waits until the backend is reachable; each time it is not, logs "Internet Not Available",
    // calls `aviso` (the screen's "NoInternet" popup) and checks again `pausa` seconds later.
    // False when the gateway has gone meanwhile.
    static Task<bool> EsperarAlcanzable(App& app, std::function<void()> aviso, double pausa);

private:
    template <class T>
    Task<std::optional<std::vector<T>>> Pedir(net::Form form);
};

}  // namespace omb
