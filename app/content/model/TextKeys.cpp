/*
 * Spells the dictionary keys of the content's texts from fixed words and decimal record ids, and
 * collects the ones an adventure uses. KeysOf walks from the adventure to its trials and from each
 * trial to its puzzle and bonus, calling the key builders on the way, so a spelling changed in a
 * builder changes in the list too. Each entry also says whether the text is required and which
 * record asks for it.
 */
#include "app/content/model/TextKeys.h"

#include "app/content/model/ContentPackage.h"

#include <set>

namespace omb::textkeys {

namespace {
QString Id(int id) { return QString::number(id); }
}  // namespace

QString TituloAventura() { return QStringLiteral("Titulo_Aventura"); }
QString CartelInicioAventura() { return QStringLiteral("CartelInicio_Aventura"); }
QString Pista(int idPrueba) { return Id(idPrueba) + QStringLiteral("_Pista"); }
QString PistaNumero(int idPrueba, int n) {
    static constexpr const char* kNumbers[] = {"_Pista_UNO", "_Pista_DOS", "_Pista_TRES"};
    // Outside 1..3 the result is a null string; the check also keeps n - 1 within the table.
    if (n < 1 || n > 3) return {};
    return Id(idPrueba) + QLatin1String(kNumbers[n - 1]);
}
QString NombreFoto(int idPrueba) { return Id(idPrueba) + QStringLiteral("_NombreFoto"); }
QString ExplicacionCalle(int idPrueba) { return Id(idPrueba) + QStringLiteral("_ExplicacionCalle"); }
QString SabiasQueCalle(int idPrueba) { return Id(idPrueba) + QStringLiteral("_SabiasQueCalle"); }
QString PistaAcertijo(int idPrueba) { return QStringLiteral("PistaAcertijo_") + Id(idPrueba); }
QString ExplicacionAcertijoAR(int idPrueba) { return Id(idPrueba) + QStringLiteral("_ExplicacionAcertijo"); }
QString Juego(int idAcertijo) { return QStringLiteral("Juego_") + Id(idAcertijo); }
QString ExplicacionAcertijo(int idAcertijo) { return Id(idAcertijo) + QStringLiteral("_ExplicacionAcertijo"); }
QString BonusPregunta(int idBonus) { return QStringLiteral("Bonus_pregunta_") + Id(idBonus); }
QString BonusRespuesta(QChar letra, int idBonus) {
    return QStringLiteral("Bonus_") + letra + QLatin1Char('_') + Id(idBonus);
}
QString BonusRespuestaCorrecta(int idBonus) { return QStringLiteral("Bonus_respuesta_") + Id(idBonus); }

std::vector<UsedKey> KeysOf(const AventuraSO& aventura) {
    std::vector<UsedKey> keys;
    // Addresses of the trials, puzzles and bonuses already listed. One set serves all three types,
    // since it compares addresses and not ids.
    std::set<const void*> done;
    const std::string adventure = DescribeRecord(kTypeAventura, aventura.key, "ID", aventura.ID);
    keys.push_back({TituloAventura(), true, adventure});
    keys.push_back({CartelInicioAventura(), true, adventure});
    std::vector<const PruebaSO*> pruebas = aventura.Pruebas;
    // The two lists may name the same trial; after the join it is still listed once, because of
    // done.
    pruebas.insert(pruebas.end(), aventura.PruebasOrdenLineal.begin(), aventura.PruebasOrdenLineal.end());
    for (const PruebaSO* p : pruebas) {
        if (!done.insert(p).second) continue;
        const std::string trial = DescribeRecord(kTypePrueba, p->key, "IdPrueba", p->IdPrueba);
        const int id = p->IdPrueba;
        keys.push_back({Pista(id), true, trial});
        for (int n = 1; n <= 3; ++n) keys.push_back({PistaNumero(id, n), true, trial});
        keys.push_back({NombreFoto(id), true, trial});
        keys.push_back({ExplicacionCalle(id), false, trial});
        keys.push_back({SabiasQueCalle(id), false, trial});
        keys.push_back({PistaAcertijo(id), false, trial});
        // A trial without a puzzle needs its explanation under its own id; with a puzzle the
        // explanation goes under IdAcertijo and is optional.
        if (!p->juego) keys.push_back({ExplicacionAcertijoAR(id), true, trial});
        // A puzzle shared by two trials gives its keys at the first of them and is skipped at the
        // second.
        if (const JuegoSO* j = p->juego; j && done.insert(j).second) {
            const std::string puzzle = DescribeRecord(kTypeJuego, j->key, "IdAcertijo", j->IdAcertijo);
            keys.push_back({Juego(j->IdAcertijo), true, puzzle});
            keys.push_back({ExplicacionAcertijo(j->IdAcertijo), false, puzzle});
        }
        if (const TableBonus* b = p->bonus; b && done.insert(b).second) {
            const std::string bonus = DescribeRecord(kTypeBonus, b->key, "IdBonus", b->IdBonus);
            keys.push_back({BonusPregunta(b->IdBonus), true, bonus});
            for (const QChar letter : QStringLiteral("ABCD")) keys.push_back({BonusRespuesta(letter, b->IdBonus), true, bonus});
            keys.push_back({BonusRespuestaCorrecta(b->IdBonus), false, bonus});
        }
    }
    return keys;
}

}  // namespace omb::textkeys
