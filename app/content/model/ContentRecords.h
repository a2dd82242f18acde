#pragma once
// The content records of an adventure, read-only once loaded. A ContentPackage owns them; every
// part of the game holds plain pointers into it and keeps the ContentPackage (a shared_ptr) alive
// for as long as it shows them. Texts are not in the records: they are found in the dictionary
// under the keys built by TextKeys.h.

#include "app/content/model/Coordinates.h"
#include "engine/package/Package.h"

#include <QByteArray>
#include <QChar>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace omb {

// How a trial's street is validated (PruebaSO) or how a riddle canvas is laid out (JuegoSO).
enum class TipoJuego : int { Lista = 0, Cryptex = 1, Palabras = 2 };

// A picture, texture or video carried by the package; empty when the author set none. Readers test
// IsEmpty() and skip what needs a missing item.
class MediaRef {
public:
    MediaRef() = default;
    MediaRef(std::shared_ptr<const Package> package, std::string entry) : package_(std::move(package)), entry_(std::move(entry)) {}

    bool IsEmpty() const { return entry_.empty(); }
    explicit operator bool() const { return !IsEmpty(); }
    const std::string& Entry() const { return entry_; }

    // Pictures and textures: decoded on first use, then kept by the package.
    PackageResult<QImage> Image() const;
    PackageResult<QByteArray> Bytes() const;
    // Videos: the item as a file in `folder` (for players that want a path).
    PackageResult<std::string> FilePath(const std::string& folder) const;

private:
    std::shared_ptr<const Package> package_;
    std::string entry_;
};
using Picture = MediaRef;
using Texture = MediaRef;
using Video = MediaRef;

struct JuegoSO;
struct TableBonus;

// Augmented-reality image target.
class ImageData {
public:
    const Texture& texture() const { return m_Texture; }
    void texture(Texture value) { m_Texture = std::move(value); }
    const QString& name() const { return m_Name; }
    void name(QString value) { m_Name = std::move(value); }
    float width() const { return m_Width; }
    void width(float value) { m_Width = value; }

    Texture m_Texture;  // the target image
    QString m_Name;     // the target's name
    float m_Width = 0;  // real-world width, as the tracker expects it
};

// A trial. Defaults are those of a newly authored record.
struct PruebaSO {
    int IdPrueba = 0;                 // prefix/suffix of the trial's text keys; "prueba" of "ObtenerCalles"
    QString nombre;                   // internal name, sent with statistics and "GuardarNombrePrueba"
    Picture imagenPrueba;             // main clue as a picture, the clue text its caption
    int tiempoUno = 90;               // s from the trial screen's start to clue 1
    int tiempoDos = 60;               // s from clue 1 to clue 2
    int tiempoTres = 90;              // s from clue 2 to clue 3
    TipoJuego tipoJuego = TipoJuego::Lista;  // Palabras = letter arrangement; anything else = street list
    QStringList solucion;             // accepted street names, compared exactly; [0] is what the reveal shows
    QStringList secuenciaPalabras;    // letter arrangement: per row, the letters as first laid out
    QStringList solucionPalabras;     // letter arrangement: per row, the solution word
    bool mostrarEjemplo = false;      // letter arrangement: play the demonstration
    CoordinateText coordenadas;       // target; empty = no map target (arrived once the street is validated)
    Picture imagenExplicacion;        // street explanation card
    Picture imagenSabiasQue;          // did-you-know card
    QString acertijo;                 // puzzle scene name ("AcertijoCryptex", "juegoDosHuecos", ...)
    float tiempoPistaAcertijo = 90;   // s to the riddle's text clue; 0 = none
    CoordinateText coordenadasAcertijo;  // what the riddle's map clue shows
    Picture ImagenMapa;               // map clue picture when coordenadasAcertijo is empty
    float tiempoActivarBotonMapa = 180;  // s before the riddle's map clue unlocks
    Picture imagenVuforia;            // what the camera search looks for (its hint)
    Texture imagen360;                // panorama of the 360-degree search
    Video videoVuforia;               // not used by the game
    std::vector<float> tiemposMoverObjeto;  // 360 search: energy levels at which the spot moves
    Picture imagenExplicacionAcertijo;  // riddle explanation card of a camera trial
    Video videoPresentacion;          // introduction video of the trial
    Picture foto;                     // portrait of the trial's character
    Video videoExtra;                 // after the riddle; on the last trial, the in-time ending
    Video videoExtraError;            // last trial only: the over-time ending
    const JuegoSO* juego = nullptr;   // the puzzle; none = a camera (augmented-reality) riddle
    const TableBonus* bonus = nullptr;  // the bonus quiz; none = no quiz

    std::string key;                  // the record's key in its package (for messages)
};

// A puzzle.
struct JuegoSO {
    int IdAcertijo = 0;               // "Juego_" + id (statement), id + "_ExplicacionAcertijo"
    Picture imagen;                   // statement picture, or the jigsaw's picture
    TipoJuego tipoJuego = TipoJuego::Lista;  // riddle canvas: Palabras = word game, otherwise cryptex
    QStringList listaLetrasEspecial;  // cryptex: per ring, letters separated by "/"; empty = design groups
    QStringList secuenciaExtra;       // cryptex: per ring, the solution letter when the ring is given
    QStringList solucionExtra;        // cryptex: per ring, the correct letter; its length = ring count
    QList<QChar> secuencia;           // two blanks: per ring, the fixed letter or '*' for a blank
    QList<QChar> solucion;            // two blanks: per ring, the correct letter
    int cantidadPiezasCorrectasAlInicio = 0;  // jigsaw: pieces placed when it opens
    int tiempoPenalizacion = 0;       // s added per wrong check
    int tiempoSuperarAuto = 0;        // s until give-up is possible; 0 = the game's default
    Picture imagenExplicacionAcertijo;  // explanation card

    std::string key;
};

// A bonus quiz.
struct TableBonus {
    int IdBonus = 0;                  // suffix of the bonus text keys
    QString correcta;                 // "A", "B", "C" or "D"
    Picture imagen;                   // question picture (picture layout)
    Video videoBonusOK;               // played when the team moves on
    Video videoBonusError;            // not used by the game
    int segundosSumarAcierto = 0;     // s taken off for a right answer
    Picture imagenExplicacionBonus;   // explanation card

    std::string key;
};

// An adventure.
struct AventuraSO {
    int ID = 0;                       // matched against the stored "Aventura"
    int VersionBundle = 0;            // compared with the version the backend announces
    bool EsTutorial = false;          // trials in list order whatever the route letter
    int horaMaxima = 0;               // s, the game's time budget
    std::optional<QString> textosIdioma;  // the adventure's language file; none = nothing to merge
    Video VideoIntroAventura;
    Picture CartelInicioAventura_Imagen;
    int DistanciaGPS = 0;             // m, arrival radius; 0 keeps "DistanciaSaltaGPS"
    std::vector<const PruebaSO*> Pruebas;  // trial number n is element n - 1
    std::vector<const PruebaSO*> PruebasOrdenLineal;  // the same trials in linear order (route "Z")
    std::vector<ImageData> ImagenesAR;
    CoordinateText LatitudLongitud;   // initial map centre

    std::string key;
    std::string textosIdiomaEntry;    // entry of textosIdioma in the package (for messages)
};

// Stand-alone configuration of the 360-degree search scene.
struct ConfigPruebas {
    const AventuraSO* aventura = nullptr;
    int pruebaEnLaQueEstoy = 0;       // trial number
};

}  // namespace omb
