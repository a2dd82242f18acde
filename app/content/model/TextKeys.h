#pragma once
// The text keys under which the dictionary holds the content's texts. Ids are written in decimal.

#include "app/content/model/ContentRecords.h"

#include <QString>
#include <vector>

namespace omb::textkeys {

QString TituloAventura();                    // "Titulo_Aventura": the adventure's title
QString CartelInicioAventura();              // "CartelInicio_Aventura": subtitle of the start card
QString Pista(int idPrueba);                 // id + "_Pista": main clue ("&" separates lines)
QString PistaNumero(int idPrueba, int n);    // id + "_Pista_UNO" / "_Pista_DOS" / "_Pista_TRES" for n = 1..3
QString NombreFoto(int idPrueba);            // id + "_NombreFoto": the trial's character
QString ExplicacionCalle(int idPrueba);      // id + "_ExplicacionCalle" (optional)
QString SabiasQueCalle(int idPrueba);        // id + "_SabiasQueCalle" (optional)
QString PistaAcertijo(int idPrueba);         // "PistaAcertijo_" + id: the riddle's text clue (optional)
QString ExplicacionAcertijoAR(int idPrueba); // id + "_ExplicacionAcertijo": a camera riddle's explanation
QString Juego(int idAcertijo);               // "Juego_" + id: the puzzle's statement
QString ExplicacionAcertijo(int idAcertijo); // id + "_ExplicacionAcertijo": the puzzle's explanation (optional)
QString BonusPregunta(int idBonus);          // "Bonus_pregunta_" + id
// "Bonus_" + letter + "_" + id. The four answers ("Bonus_A_" + id ... "Bonus_D_" + id) and the
// answer text recorded in statistics are both built this way, so they are the same keys.
QString BonusRespuesta(QChar letra, int idBonus);
QString BonusRespuestaCorrecta(int idBonus); // "Bonus_respuesta_" + id: explanation of the right answer (optional)

// Every key an adventure's records use, with who uses it. Optional keys may be absent; required
// ones must have a non-empty text in every language the adventure is offered in.
struct UsedKey {
    QString key;
    bool required;
    std::string record;  // e.g. PruebaSO "p1" (IdPrueba 101)
};
std::vector<UsedKey> KeysOf(const AventuraSO& aventura);

}  // namespace omb::textkeys
