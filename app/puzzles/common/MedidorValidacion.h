#pragma once
// `MedidorValidacion`: the validation gauge of the riddles with a check button. It refills over
// `maxTime` seconds from `kMinimo`; a check is taken only with the gauge exactly full, so a wrong
// check (which drops it back to `kMinimo`) delays the next one by `maxTime` - `kMinimo` seconds.

#include <algorithm>

namespace omb::puzzles {

class MedidorValidacion {
public:
    static constexpr double kMinimo = 0.16;

    explicit MedidorValidacion(double segundos = 3.0) : maxTime(segundos) {}

    double maxTime;
    double activeTime = 0.0;

    // One frame of `dt` seconds; returns the gauge value.
    double Update(double dt) {
        if (activeTime < maxTime) {
            activeTime += dt;
            const double t = maxTime > 0 ? std::clamp(activeTime / maxTime, 0.0, 1.0) : 1.0;
            valor_ = kMinimo + (1.0 - kMinimo) * t;
        } else {
            activeTime = maxTime;
            valor_ = 1.0;
        }
        return valor_;
    }
    // A wrong check: back to the bottom.
    void Fallo() {
        valor_ = kMinimo;
        activeTime = kMinimo;
    }
    double Valor() const { return valor_; }
    bool Lleno() const { return valor_ == 1.0; }

private:
    double valor_ = kMinimo;
};

}  // namespace omb::puzzles
