#pragma once
// `BaseDeDatosInMenu`: the menu-side backend gateway. Every operation method returns at once after
// starting one request step owned by this component; results reach the asking screen through its
// handler. This part holds what all operations share: the endpoint, the connectivity probes, the
// gateway's one message popup, the backend reachability check and the developer diagnostics, and
// the sign-out clearing of the stored player state. The operations of each menu area are added
// next to it, one file per area.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/backend/CartelAviso.h"
#include "app/backend/Request.h"
#include "engine/scene/App.h"
#include "engine/scene/Component.h"
#include "engine/scene/Observers.h"

namespace omb {

class Prefs;
class CredentialStore;
namespace net {
class Transport;
}

class BaseDeDatosInMenu : public Component {
public:
    using PopupTemplate = std::function<CartelAviso&(GameObject& parent)>;

    // Any well-known public HTTPS address serves as the probe target; deployments override it.
    static constexpr const char* kDefaultProbeUrl = "https://www.google.com/generate_204";

    BaseDeDatosInMenu(std::string urlDB, std::string urlCheckInternetInicial, PopupTemplate popupTemplate);

    // The gateway most recently created in this app.
    static BaseDeDatosInMenu* Instance(const App& app) { return app.Instance<BaseDeDatosInMenu>(); }

    std::string urlDB;
    std::string urlCheckInternetInicial;
    PopupTemplate popupTemplate;
    GameObject* CanvasMensajes = nullptr;  // the layer the gateway's popups go under
    Ref<ui::Text> mensajeErrorDev;          // the main menu's developer text
    Ref<ui::InputField> CuantasCheckBBDD;   // the developer screen's probe count
    bool bResponde = false;

    CartelAviso* cartelAviso() const;

    void MostrarMensaje(const QString& titulo, const QString& subtitulo, const QString& anadido, int segundos);

    void CheckInternetConnectionInicial(std::function<void(bool)> action);
    void CheckInternetConnection(bool mostrarMensaje, std::function<void(bool)> action);
    // The same probes as steps another step can await.
    Task<bool> ProbarInternet(bool mostrarMensaje);
    Task<bool> ProbarInternetInicial();

    void CheckBBDDConnection(int numIntento, std::function<void(bool)> action);
    void LoopBBDD();
    void CheckBBDD();
    void EstaConectado(int numIntento);

    // Sign-out clearing: deletes the player, team and booking state, nothing else.
    void BorrarDatosSesion();

    // The endpoint POST of every menu operation (one frame wait unless told otherwise).
    Task<net::Reply> Enviar(net::Form form, backend::PostOptions options = {});
    // Retry after a pause: waits "TiempoMensajeNoInternet" seconds (2 when absent).
    Task<> PausaReintento();
    // Failure policy "retry after a pause": sends until the exchange succeeds, pausing between
    // attempts; with `avisoNoInternet` a connection error first shows the "NoInternet" popup.
    // A refusal (4xx) is final: it is logged and handed back, not Ok, for the screen's failure.
    Task<net::Reply> EnviarReintentando(net::Form form, bool avisoNoInternet);
    // Failure policy "resend at once": sends again (after the usual frame wait) until it succeeds;
    // a refusal ends it as above.
    Task<net::Reply> EnviarReenviando(net::Form form);
    // Logs a refusal of the service, naming the operation; true when `reply` is one.
    bool RegistrarRechazo(const net::Form& form, const net::Reply& reply) const;

    void AddDevText(const QString& line);

    Prefs& prefs() const;
    CredentialStore& credentials() const;
    net::Transport& transport() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Task<bool> Probe(std::string url, double timeLimit, bool mostrarMensaje);
    Task<> CheckBBDDConnectionCo(int numIntento, std::function<void(bool)> action);
    Task<> EstaConectadoCo(int numIntento);

    Ref<CartelAviso> cartel_;
    Observers::Token sceneLoaded_;
};

}  // namespace omb
