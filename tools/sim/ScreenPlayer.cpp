#include <QString>
#include <cmath>
#include <map>
#include <random>

#include "app/backend/CartelAviso.h"
#include "app/backend/ClavesPrefs.h"
#include "app/game/BaseDeDatosInGame.h"
#include "app/game/ControlPrueba.h"
#include "app/game/IMapaJuego.h"
#include "app/game/controlBaseJuego.h"
#include "app/map/MapMath.h"
#include "engine/device/sim/SimLocationService.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Node.h"
#include "tools/sim/Player.h"
#include "tools/sim/riddles/Fingers.h"
#include "tools/sim/riddles/Hands.h"

namespace omb::sim {

namespace {

// What this player has decided and done on one step.
struct StepPlan {
    double streetAt = -1;  // when the street is chosen
    bool streetSent = false;
    bool walking = false;
    device::GeoPoint stop{};  // where the walk ends
    double riddleAt = -1;
    RiddleIntent riddle;
    double quizAt = -1;
    bool quizAnswered = false;
};

class ScreenPlayer final : public Player {
public:
    ScreenPlayer(std::uint32_t seed, Habits habits) : random_(seed), habits_(habits), hands_(MakeRiddleHands()) {}

    void Play(App& app) override {
        fingers_.Frame();
        auto* base = app.scenes().Find<controlBaseJuego>(kObjetoControlBaseJuego);
        if (!base || !base->aventuraIniciada || !base->baseDeDatosInGame) return;
        Prefs& prefs = app.Get<Prefs>();
        const int step = claves::Leer(prefs, claves::kPosMiEquipo);
        StepPlan& plan = plans_[step];
        const double now = app.Now();
        ClosePopups(app, now);
        if (claves::Leer(prefs, claves::kQuizMostrado) == 1)
            Quiz(*base, plan, now);
        else if (claves::Leer(prefs, claves::kAcertijomostrado) == 1)
            Riddle(app, *base, plan, now);
        else
            Street(app, *base, plan, now);
    }

private:
    double Between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    void Street(App& app, controlBaseJuego& base, StepPlan& plan, double now) {
        auto* pantalla = app.scenes().Find<ControlPrueba>(kObjetoControladorPrueba);
        if (!pantalla || !pantalla->pruebaInicializada || !base.pruebaEscritableActual || !base.buscandoDondeIr) return;
        if (!pantalla->calleValidada) {
            if (plan.streetAt < 0) plan.streetAt = now + Between(habits_.streetThinkMin, habits_.streetThinkMax);
            if (now < plan.streetAt || plan.streetSent) return;
            if (pantalla->miPrueba && pantalla->miPrueba->tipoJuego == TipoJuego::Palabras) {
                // The word board validates the street itself once every row reads its word.
                PlayWordBoard(*pantalla, fingers_);
                return;
            }
            // The street list: turned to the right street, then validate pressed (refused while the
            // list has not come yet, or the gauge refills after a wrong street).
            if (pantalla->soluciones.isEmpty() || !pantalla->ElegirCalle(pantalla->soluciones.front())) return;
            if (pantalla->calleSelecionada != pantalla->soluciones.front() || pantalla->ValorGauge() < 1) return;
            auto* validar = pantalla->n.botonValidar;
            plan.streetSent = validar && validar->Click();
            return;
        }
        // The street is found on this screen: open the map (arrival is measured on it) and walk.
        const auto& prueba = *base.pruebaEscritableActual;
        if (prueba.coordenadas.texto.trimmed().isEmpty()) return;
        if (!base.MapaAbierto() && base.n.botonMapa) base.n.botonMapa->Click();  // refused while hidden
        // The target is hidden again when the map's first tile comes: the centre button shows it.
        if (base.MapaAbierto() && base.mapa() && base.mapa()->MapaCargado() && !TargetShown(base) &&
            base.n.botonCentrar)
            if (auto* centrar = base.n.botonCentrar->GetComponent<ui::Button>()) centrar->Click();
        auto* location = app.TryGet<device::SimLocationService>();
        const auto target = map::ParseLatLng(prueba.coordenadas.texto);
        if (!location || !target) return;
        if (plan.walking) return;  // there, or on the way: waits at the spot for the team
        plan.walking = true;
        const device::GeoPoint from = location->Position();
        const device::GeoPoint to{target->latitud, target->longitud};
        const double metres = device::DistanceMeters(from, to);
        const double shortBy = Between(habits_.stopShortMin, habits_.stopShortMax);
        const double f = metres > shortBy ? (metres - shortBy) / metres : 0.0;
        plan.stop = {from.latitude + (to.latitude - from.latitude) * f,
                     from.longitude + (to.longitude - from.longitude) * f};
        location->FollowRoute({from, plan.stop}, habits_.walkingSpeed);
    }

    // Explanations stay until closed (and hold the team's progress on this phone meanwhile): read
    // for a moment, then closed. Looked for twice a second: a look walks every open scene.
    void ClosePopups(App& app, double now) {
        if (now < nextPopupLook_) return;
        nextPopupLook_ = now + 0.5;
        std::map<const CartelExplicacion*, double> seen;
        for (auto* popup : app.scenes().FindAll<CartelExplicacion>()) {
            if (popup->Closed() || popup->gameObject().destroyPending() || !popup->gameObject().activeInHierarchy())
                continue;
            const auto it = popupsSeen_.find(popup);
            const double since = it == popupsSeen_.end() ? now : it->second;
            seen[popup] = since;
            if (now - since < habits_.readSeconds) continue;
            if (GameObject* close = popup->gameObject().Find(CartelAviso::kBotonCerrar))
                if (auto* button = close->GetComponent<ui::Button>()) button->Click();
        }
        popupsSeen_ = std::move(seen);
    }

    static bool TargetShown(controlBaseJuego& base) {
        GameObject* marker = base.n.camaraMapa ? base.n.camaraMapa->Find("Mapa/MapsOmbravela/DondeIr") : nullptr;
        return marker && marker->activeSelf();
    }

    // The riddle is played on its screen by the hand for its kind, once thought over.
    void Riddle(App& app, controlBaseJuego& base, StepPlan& plan, double now) {
        if (base.buscandoDondeIr) return;
        if (plan.riddleAt < 0) {
            plan.riddleAt = now + Between(habits_.riddleThinkMin, habits_.riddleThinkMax);
            plan.riddle.giveUp = Chance(habits_.giveUpChance);
            plan.riddle.wrongFirst = Chance(habits_.wrongCheckChance);
        }
        if (now < plan.riddleAt) return;
        GameObject* riddle = OpenRiddle(app);
        if (!riddle) return;
        for (auto& hand : hands_)
            if (hand->Play(app, *riddle, fingers_, plan.riddle)) return;
    }

    // The quiz is answered on its screen: a press on one of the four answers, right by chance.
    void Quiz(controlBaseJuego& base, StepPlan& plan, double now) {
        const TableBonus* bonus = base.quizActual;
        const bool shown = base.n.panelQuiz && base.n.panelQuiz->activeInHierarchy();
        if (!bonus || !shown || plan.quizAnswered) return;
        if (plan.quizAt < 0) plan.quizAt = now + Between(habits_.quizThinkMin, habits_.quizThinkMax);
        if (now < plan.quizAt) return;
        const auto right = static_cast<int>(QStringLiteral("ABCD").indexOf(bonus->correcta));
        int pick = std::uniform_int_distribution<int>(0, 3)(random_);
        if (right >= 0 && Chance(habits_.rightAnswerChance))
            pick = right;
        else if (right >= 0 && pick == right)
            pick = (pick + 1) % 4;
        auto* button = base.n.respuestasQuiz[static_cast<std::size_t>(pick)];
        plan.quizAnswered = button && button->Click();
    }

    std::mt19937 random_;
    Habits habits_;
    std::vector<std::unique_ptr<RiddleHand>> hands_;
    Fingers fingers_;
    std::map<int, StepPlan> plans_;
    std::map<const CartelExplicacion*, double> popupsSeen_;
    double nextPopupLook_ = 0;
};

}  // namespace

std::unique_ptr<Player> MakeScreenPlayer(std::uint32_t seed, Habits habits) {
    return std::make_unique<ScreenPlayer>(seed, habits);
}

}  // namespace omb::sim
