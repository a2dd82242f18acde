#pragma once
// The phone: a number dialled on a rotary dial or on a keypad and sent; a number that answers
// plays what it answers (shown as its words). When its time runs out the phone dials its own
// number by itself. Reaching the level's number solves it: after the answer has been heard, the
// scene its level names is loaded (or back). World: the board is the square [-1, 1] x [-1, 1],
// the rotary dial centred on 0.

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

inline constexpr const char* kEscenaTelefono = "JuegoTelefono";
inline constexpr double kRadioAgujeros = 0.68;  // where the finger holes lie on the dial
inline constexpr double kTamanoAgujero = 0.13;  // a hole's radius
inline constexpr double kTelefonoSalidaSegundos = 4.0;

class PhoneButtonText;

class PhoneController : public Component {
public:
    std::map<long long, std::string> dict;  // number → what it answers
    int maxLength = 9;
    ui::Text* phoneText = nullptr;
    ui::Text* audio = nullptr;  // what is heard
    bool isRotary = true;
    PhoneButtonText* selectedButton = nullptr;
    ui::Layout* buttonContainer = nullptr;
    std::vector<std::string> clips;
    bool resetting = false;
    std::string desiredNumber = "943000000";
    std::string segundoNumero = "1813";
    double angleOffset = 0;
    double screenPos[3] = {0, 0, 0};
    double previousAngle = 0;
    GameObject* rotary = nullptr;
    GameObject* normalTel = nullptr;
    ui::TouchSurface* camera = nullptr;
    float timer = 50;
    bool isover = false;
    int rotDir = 1;
    float rotSpeed = 90;

    ui::Text* resuelto = nullptr;
    std::string escena;
    std::string escenaPropia = kEscenaTelefono;

    void pushText(int digito);
    void deleteChar();
    void Send();
    void load(const std::string& numero, std::string grabacion);

    double angulo() const { return z_; }
    void SetAngulo(double grados);
    const std::string& marcado() const { return marcado_; }
    bool Resuelto() const { return resuelto_; }
    // Called by the finger stop: the selected hole reached it.
    void HuecoEnTope();
    std::vector<PhoneButtonText*> huecos;

protected:
    void Start() override;
    void Update(double dt) override;

private:
    Task<> MarcarSolo();
    void Mostrar();

    double z_ = 0;
    std::string marcado_;
    bool pulsado_ = false;
    bool resuelto_ = false;
};

// One finger hole of the rotary dial, or one key of the keypad: its digit.
class PhoneButtonText : public Component {
public:
    PhoneController* phone = nullptr;
    int number = 0;
    // The keypad key pressed.
    void pushText();
};

// The finger stop: tells the phone when the selected hole reaches it.
class PhoneButtonDetector : public Component {
public:
    PhoneController* phone = nullptr;

protected:
    void Start() override;
    void Update(double dt) override;
};

}  // namespace omb
