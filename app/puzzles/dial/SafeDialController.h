#pragma once
// The safe dial: a dial numbered 0 to 99 turned by the finger; the number under the mark is
// entered one by one until the combination is complete; then the scene its level names is loaded
// (or back). World: the board is the square [-1, 1] x [-1, 1], the dial centred on 0.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb {

inline constexpr const char* kEscenaCajaFuerte = "JuegoCajaFuerte";
inline constexpr double kCajaFuerteRadio = 1.0;
inline constexpr double kCajaFuerteSalidaSegundos = 2.0;

class SafeDialController : public Component {
public:
    ui::TouchSurface* col = nullptr;
    double screenPos[3] = {0, 0, 0};
    double angleOffset = 0;
    int selectedNum = 0;
    ui::Text* text = nullptr;
    ui::Text* combText = nullptr;
    ui::Text* hintText = nullptr;
    std::vector<int> desiredCombination;
    std::vector<int> combination;
    bool isOver = false;
    bool Draggin = false;
    int currentIndex = 0;
    float timer = 10;

    ui::Layout* dial = nullptr;  // turns with the dial
    ui::Text* abierta = nullptr;
    std::string escena;
    std::string escenaPropia = kEscenaCajaFuerte;

    void addNum();
    void nextNum();
    void end();
    void load(std::vector<int> combinacion);

    double angulo() const { return z_; }
    // Turns the dial to `grados` and shows the number under the mark.
    void SetAngulo(double grados);
    bool Abierta() const { return abierta_; }

protected:
    void Start() override;
    void Update(double dt) override;

private:
    Task<> Resolver();
    Task<> Salir();
    Task<> Vaciar();
    bool Completa() const;

    double z_ = 0;
    bool pulsado_ = false;
    bool abierta_ = false;
    bool vaciando_ = false;
};

}  // namespace omb
