#include "app/puzzles/common/RuedaAnillo.h"

#include <algorithm>
#include <cmath>

namespace omb::puzzles {

void RuedaAnillo::Construir(int caras, double paso) {
    paso_ = paso > 0 ? paso : 1.0;
    posicion_.clear();
    orden_.clear();
    for (int i = 0; i < std::max(caras, 0); ++i) {
        posicion_.push_back(-i * paso_);
        orden_.push_back(i);
    }
    contenido_ = 0;
    moviendo_ = false;
    destino_ = -1;
    positiveDrag_ = false;
}

double RuedaAnillo::PosicionCara(int cara) const {
    return cara >= 0 && cara < Caras() ? posicion_[static_cast<std::size_t>(cara)] : 0.0;
}

void RuedaAnillo::EmpezarArrastre(double puntero) {
    puntero_ = puntero;
    moviendo_ = false;
}

void RuedaAnillo::Arrastrar(double puntero) {
    positiveDrag_ = puntero > puntero_;
    const double d = puntero - puntero_;
    puntero_ = puntero;
    MoverContenido(contenido_ + d);
}

void RuedaAnillo::MoverContenido(double y) {
    contenido_ = y;
    // A fast finger can move more than one face past the end in one event: one face per step,
    // as many steps as it takes.
    for (int i = 0; i < Caras() && Envolver(); ++i) {
    }
}

bool RuedaAnillo::Envolver() {
    if (Caras() < 2) return false;
    const double mitad = Vuelta() / 2;
    const int primera = orden_.front(), ultima = orden_.back();
    if (positiveDrag_) {
        if (PosicionMundo(primera) <= mitad) return false;
        posicion_[static_cast<std::size_t>(primera)] = PosicionCara(ultima) - paso_;
        std::rotate(orden_.begin(), orden_.begin() + 1, orden_.end());
    } else {
        if (PosicionMundo(ultima) >= -mitad) return false;
        posicion_[static_cast<std::size_t>(ultima)] = PosicionCara(primera) + paso_;
        std::rotate(orden_.rbegin(), orden_.rbegin() + 1, orden_.rend());
    }
    return true;
}

int RuedaAnillo::MasCercana() const {
    int mejor = -1;
    double distancia = 0;
    for (int cara : orden_) {
        const double d = std::abs(PosicionMundo(cara));
        if (mejor < 0 || d < distancia) {
            mejor = cara;
            distancia = d;
        }
    }
    return mejor;
}

bool RuedaAnillo::IrA(int cara) {
    if (cara < 0 || cara >= Caras()) return false;
    destino_ = cara;
    desde_ = contenido_;
    hasta_ = -PosicionCara(cara);
    tiempo_ = 0;
    moviendo_ = true;
    return true;
}

void RuedaAnillo::Avanzar(double dt) {
    if (!moviendo_) return;
    tiempo_ += dt;
    const double t = std::min(tiempo_ / kDuracionMovimiento, 1.0);
    const double antes = contenido_;
    const double y = t >= 1.0 ? hasta_ : desde_ + (hasta_ - desde_) * t * t;
    if (y != antes) positiveDrag_ = y > antes;
    MoverContenido(y);
    if (t >= 1.0) {
        // Faces that moved round keep the target where it was: the target face never moves round
        // on its way to the centre, so the content ends exactly on it.
        contenido_ = -PosicionCara(destino_);
        moviendo_ = false;
    }
}

}  // namespace omb::puzzles
