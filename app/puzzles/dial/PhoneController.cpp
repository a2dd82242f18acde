/*
 * Runs the phone: digits from the dial or keypad collect in `marcado_`, and `Send` looks them up
 * in `dict` to show what is heard and perhaps finish the game. On the dial, `Update` follows the
 * finger, the detector on the stop calls `HuecoEnTope` to enter the digit, and `resetting` then
 * brings the dial back. When the timer runs out, `MarcarSolo` dials `desiredNumber` through the
 * same steps. `selectedButton` and `resetting` link these parts, so their order of change matters.
 */
#include "app/puzzles/dial/PhoneController.h"

#include <algorithm>
#include <cmath>

#include "app/content/dictionary/DictionaryManager.h"
#include "app/puzzles/common/NivelesMinijuegos.h"
#include "app/puzzles/common/ToquesTablero.h"
#include "app/puzzles/dial/DialMath.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"

namespace omb {

namespace {
constexpr double kRadAGrados = 57.29578;
constexpr double kPi = 3.14159265358979323846;

// What a recording says: a text key of the language file when it is one (keys have no spaces), so
// it follows the player's language; otherwise the words as the level gives them.
QString Palabras(const App& app, const std::string& grabacion) {
    const QString texto = QString::fromStdString(grabacion);
    const auto* diccionario = DictionaryManager::dictionaryInstance(app);
    // Text with a space cannot be a key, so it skips the lookup.
    if (!diccionario || texto.contains(QLatin1Char(' '))) return texto;
    return diccionario->ExisteTextoIdioma(texto) ? diccionario->GetTextValue(texto) : texto;
}

// Gives the shortest way round, in (-180, 180]: a finger going from 170 to -170 degrees differs by
// -340, which becomes 20.
double Centrado(double grados) {
    double a = std::fmod(grados, 360.0);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
}  // namespace

void PhoneController::Start() {
    // The first recording answers the two built-in numbers; later ones only through load.
    if (!clips.empty()) {
        // These assignments replace any recording `load` stored earlier under the same numbers.
        dict[dial::NumeroMarcado(desiredNumber)] = clips.front();
        dict[dial::NumeroMarcado(segundoNumero)] = clips.front();
    }
    if (rotary) rotary->SetActive(isRotary);
    if (normalTel) normalTel->SetActive(!isRotary);
    Mostrar();
}

void PhoneController::load(const std::string& numero, std::string grabacion) {
    const long long n = dial::NumeroMarcado(numero);
    if (n < 0) return;
    dict[n] = std::move(grabacion);
    // The last accepted number becomes the one to call, so callers wanting another must set
    // `desiredNumber` after loading.
    desiredNumber = numero;
}

void PhoneController::Mostrar() {
    if (phoneText) phoneText->SetText(QString::fromStdString(marcado_));
}

void PhoneController::pushText(int digito) {
    if (digito < 0 || digito > 9 || static_cast<int>(marcado_.size()) >= maxLength) return;
    marcado_ += static_cast<char>('0' + digito);
    Mostrar();
}

void PhoneController::deleteChar() {
    if (marcado_.empty()) return;
    marcado_.pop_back();
    Mostrar();
}

void PhoneController::Send() {
    const long long numero = dial::NumeroMarcado(marcado_);
    // Cleared before the lookup, so a call that reaches nothing also leaves the display empty for
    // the next try.
    marcado_.clear();
    Mostrar();
    const auto it = dict.find(numero);
    if (it == dict.end()) return;
    if (audio) audio->SetText(Palabras(app(), it->second));
    // Compared as numbers, so leading zeros make no difference. `resuelto_` keeps a repeated call
    // from starting the exit twice.
    if (numero == dial::NumeroMarcado(desiredNumber) && !resuelto_) {
        resuelto_ = true;
        if (resuelto) resuelto->gameObject().SetActive(true);
        // `self` is a parameter because a coroutine keeps its parameters in its own frame; a
        // capture would live in the temporary lambda, which is gone by the time the wait ends.
        StartTask([](PhoneController* self) -> Task<> {
            co_await WaitSeconds(kTelefonoSalidaSegundos);
            NivelesMinijuegos::De(self->app()).Terminar(self->escenaPropia, self->escena);
        }(this));
    }
}

void PhoneController::SetAngulo(double grados) {
    z_ = grados;
    if (buttonContainer) buttonContainer->SetRotation(grados);
}

void PhoneController::HuecoEnTope() {
    if (!selectedButton) return;
    pushText(selectedButton->number);
    // Letting go of the hole keeps the detector from entering the digit again next frame, and also
    // ends the turning loop in `MarcarSolo`.
    selectedButton = nullptr;
    resetting = true;
}

void PhoneController::Update(double dt) {
    if (camera) {
        // Half sizes of 1 make the board run from -1 to 1 both ways, the units in which the hole
        // radius and size are compared.
        for (const auto& t : TomarToques(*camera, 1.0, 1.0, pulsado_)) {
            const double a = std::atan2(t.y, t.x) * kRadAGrados;
            if (t.fase == ToqueTablero::Fase::Pulsa) {
                // A press cannot take a hole while the dial is returning or after the automatic
                // call has begun.
                if (isover || resetting || !isRotary) continue;
                // The hole under the finger, where it lies on the turned dial.
                for (auto* hueco : huecos) {
                    const double h = (dial::AnguloHueco(hueco->number) + z_) * kPi / 180.0;
                    if (std::hypot(t.x - kRadioAgujeros * std::cos(h), t.y - kRadioAgujeros * std::sin(h)) <=
                        kTamanoAgujero)
                        selectedButton = hueco;
                }
                if (!selectedButton) continue;
                rotDir = 1;
                angleOffset = z_ - a;
                previousAngle = a;
            } else if (selectedButton && !isover) {
                // Followed by how far the finger went round, and held by the stop: the dial turns
                // only clockwise from rest, and no further than this hole's way to the stop.
                const double hasta = dial::kAnguloTope - dial::AnguloHueco(selectedButton->number);
                // The limit is -40 degrees for digit 1 and -310 for digit 0. Adding small centred
                // steps, instead of using the finger's angle directly, lets a turn pass 180
                // degrees without jumping.
                const double z = std::clamp(z_ + Centrado(a - previousAngle), hasta, 0.0);
                previousAngle = a;
                SetAngulo(z);
                // Lifting the finger drops the hole but does not start the return; only
                // `HuecoEnTope` sets `resetting`.
                if (t.fase == ToqueTablero::Fase::Suelta) selectedButton = nullptr;
            }
        }
    }
    if (resetting) {
        SetAngulo(z_ + rotSpeed * rotDir * dt);
        if (dial::DialEnReposo(z_)) {
            // The rest test accepts a range of angles, so the dial is set to exactly 0, the value
            // `MarcarSolo` waits for.
            SetAngulo(0);
            resetting = false;
        }
    }
    if (!isover) {
        timer -= static_cast<float>(dt);
        if (timer <= 0) {
            // Set before the task starts, so the countdown launches it once and finger drags stop
            // moving the dial.
            isover = true;
            StartTask(MarcarSolo());
        }
    }
}

Task<> PhoneController::MarcarSolo() {
    // Digits the player had already entered are dropped, or they would become part of the
    // automatic number.
    marcado_.clear();
    Mostrar();
    if (isRotary) {
        rotSpeed = 150;
        for (char c : desiredNumber) {
            const int digito = c - '0';
            PhoneButtonText* hueco = nullptr;
            for (auto* h : huecos)
                if (h->number == digito) hueco = h;  // the last one in child order
            if (!hueco) continue;
            // A return begun by the player or by the previous digit must end first, since both
            // would set the angle.
            co_await WaitUntil([this] { return !resetting; });
            selectedButton = hueco;
            double giro = 0;
            // Turns half a degree clockwise per frame until the detector clears `selectedButton`.
            // Digit 1 starts 40 degrees from the stop and touches it within 11, so it is entered
            // at -29 degrees, 58 steps from rest.
            while (selectedButton == hueco) {
                SetAngulo(giro);
                giro -= 0.5;
                co_await NextFrame();
            }
            // The next digit starts only once the dial has snapped back to 0.
            co_await WaitUntil([this] { return z_ == 0.0; });
        }
    } else {
        for (char c : desiredNumber) {
            pushText(c - '0');
            co_await WaitSeconds(0.4);
        }
    }
    co_await WaitSeconds(0.25);
    // Goes through the same call as the player's, so the automatic call can also solve the game.
    Send();
}

void PhoneButtonText::pushText() {
    if (phone) phone->pushText(number);
}

// Searches this object and then its parents, stopping at the first `PhoneController`; without one,
// `Update` does nothing.
void PhoneButtonDetector::Start() {
    for (GameObject* o = &gameObject(); o && !phone; o = o->parent()) phone = o->GetComponent<PhoneController>();
}

void PhoneButtonDetector::Update(double) {
    // Needs a held hole, so a dial merely passing the stop on its way back enters nothing.
    if (phone && phone->selectedButton && dial::HuecoEnTope(phone->selectedButton->number, phone->angulo()))
        phone->HuecoEnTope();
}

}  // namespace omb
