#pragma once
// `RuedaAnillo`: the maths of a ring, an endless wheel of faces turned along one axis. No drawing:
// the faces are positions along the axis (y upwards, 0 = the ring's centre band), the content is
// the offset that turning moves, and the view projects the faces onto a cylinder.
//
// Faces are `paso` apart (face height plus spacing). Whenever the content moves, the face at the
// leading end of the movement that left the wheel's span moves round to the other end, so the
// faces always form one band around the centre; that band is what makes the wheel endless.
// Snapping moves the content so a face sits on the centre, easing in over `kDuracionMovimiento`.

#include <vector>

namespace omb::puzzles {

class RuedaAnillo {
public:
    static constexpr double kDuracionMovimiento = 0.5;  // s of a snap or a turn to a face

    // `caras` faces, the first on the centre, the others below it (the band forms with the first
    // movement).
    void Construir(int caras, double paso);
    int Caras() const { return static_cast<int>(posicion_.size()); }
    double Paso() const { return paso_; }
    // The length of the band of faces: one full turn of the wheel.
    double Vuelta() const { return paso_ * Caras(); }

    double Contenido() const { return contenido_; }
    // Where face `cara` sits in the content, and on the ring (content + face).
    double PosicionCara(int cara) const;
    double PosicionMundo(int cara) const { return contenido_ + PosicionCara(cara); }
    // The faces in sibling order: the first is the top of the band.
    const std::vector<int>& Orden() const { return orden_; }
    bool ArrastrePositivo() const { return positiveDrag_; }

    // The player's finger: where it went down, then each position it moves to.
    void EmpezarArrastre(double puntero);
    void Arrastrar(double puntero);
    // The face nearest the centre; on a tie the first in sibling order. -1 without faces.
    int MasCercana() const;

    // Eases the content so face `cara` sits on the centre; false for a face that does not exist.
    bool IrA(int cara);
    bool Moviendo() const { return moviendo_; }
    int Destino() const { return destino_; }
    // Advances a running movement by `dt` seconds.
    void Avanzar(double dt);

private:
    void MoverContenido(double y);
    // Moves at most one face round (the leading one); true when one moved.
    bool Envolver();

    std::vector<double> posicion_;  // per face, its place in the content
    std::vector<int> orden_;        // sibling order
    double paso_ = 1.0;
    double contenido_ = 0.0;
    double puntero_ = 0.0;
    bool positiveDrag_ = false;
    bool moviendo_ = false;
    int destino_ = -1;
    double desde_ = 0.0, hasta_ = 0.0, tiempo_ = 0.0;
};

}  // namespace omb::puzzles
