#pragma once
// `ControladorAnillo`: one ring of letters on screen. It builds a tile per letter under its
// content, turns with the player's finger on its surface, snaps to the tile nearest the centre
// band when the finger lifts, and highlights the tile on the band. A locked ring cannot be turned.
// The turning maths are `RuedaAnillo`'s; this component puts them on the tiles' layouts.
//
// Nodes below the ring's object (made by `CrearAnillo`): "Superficie" (the finger surface),
// "Contenido" (the tiles, each "Letra" with a text "Texto") and "CentroRemarcar" (the band).

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/puzzles/common/RuedaAnillo.h"
#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

namespace omb::puzzles {

// The letters of a ring: the special list split at every "/" (empty pieces kept) when it is not
// empty; otherwise the first group of `listaLetras` holding the solution letter, split at every
// "|"; otherwise none.
QStringList LetrasDelAnillo(const QString& especial, const QString& caracter, const QStringList& listaLetras);

class ControladorAnillo : public Component {
public:
    static constexpr double kEsperaGiroInicial = 0.1;  // s after building before the first turn

    QString correcto;           // the solution letter
    QString letraSeleccionada;  // the letter last centred
    int closestLetter = -1;     // the tile last centred (index into `letras`)
    QColor colorBloqueado{128, 128, 128, 255};
    QColor colorFondo{0xFB, 0xF3, 0xE4};
    QColor colorIni{0x5B, 0x4A, 0x3A};  // the letters' colour off the band
    QStringList listaLetras;            // the design's letter groups, letters separated by "|"
    std::vector<GameObject*> letras;
    GameObject* contenedor = nullptr;
    ui::TouchSurface* superficie = nullptr;
    bool activarColor = true;

    // Builds the tiles (replacing any); the first turn follows after `kEsperaGiroInicial`.
    void cargarAnillo(const QString& listaLetrasEspecial, const QString& caracter, const QString& caracterInicial);
    // The size of every tile; the ring turns by one tile height per letter.
    void TamanoCaras(double ancho, double alto);
    double AltoCara() const { return alto_; }

    void CenterOnLetter(const QString& letra);
    void CenterOnIndex(int i);
    void CenterOnFirstIndex();
    // Locks the ring on its solution letter.
    void CenterOnCorrect();
    void SnapToCenter();

    // The player's finger, y upwards in surface pixels (what the surface delivers, callable alike).
    void EmpezarArrastre(double y);
    void Arrastrar(double y);
    void TerminarArrastre() { SnapToCenter(); }

    bool Bloqueado() const { return bloqueado_; }
    bool Girando() const { return rueda_.Moviendo(); }
    // The letter on the band now (the last centred tile's text); empty without tiles.
    QString LetraMostrada() const;
    QString Letra(int tile) const;
    const RuedaAnillo& rueda() const { return rueda_; }

protected:
    void Update(double dt) override;

private:
    Task<> GiroInicial(QString caracter, QString caracterInicial);
    void MoverA(int tile);
    void Colocar();

    RuedaAnillo rueda_;
    double ancho_ = 100, alto_ = 60;
    bool bloqueado_ = false;
    bool arrastrando_ = false;
    int carga_ = 0;  // counts builds, so a rebuilt ring's first turn is its own
};

// Makes a ring under `parent` (its object named `nombre`) with its surface, content and band.
ControladorAnillo& CrearAnillo(GameObject& parent, const std::string& nombre);

}  // namespace omb::puzzles
