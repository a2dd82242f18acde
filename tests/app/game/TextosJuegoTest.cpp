// Route mapping, the clock and duration texts, the end banner, and the reading of the state reply.
#include <gtest/gtest.h>

#include "app/game/LecturaInfoJuego.h"
#include "app/game/RutasPrueba.h"
#include "app/game/TextosJuego.h"
#include "protocol/ReplyText.h"

namespace omb::juego {
namespace {

// Some letters reorder the steps: G at step 2 gives trial 3, and B at step 1 gives trial 2. Not
// every step moves, as B at 9 and G at 5 keep their number. The last two rows cover the tutorial,
// where D at step 2 gives 2, and step 0, which stays 0.
TEST(RutasPrueba, StepToTrialByRouteLetter) {
    struct Caso {
        const char* ruta;
        int paso;
        bool tutorial;
        int prueba;
    } casos[] = {
        {"B", 3, false, 1}, {"B", 9, false, 9}, {"B", 1, false, 2}, {"B", 8, false, 7}, {"C", 4, false, 2},
        {"D", 5, false, 8}, {"E", 4, false, 3}, {"F", 1, false, 3}, {"G", 2, false, 3}, {"G", 5, false, 5},
        {"A", 3, false, 3}, {"Z", 2, false, 2}, {"Q", 2, false, 2}, {"D", 2, true, 2},  {"G", 0, false, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroDePrueba(QString::fromLatin1(c.ruta), c.paso, c.tutorial), c.prueba)
            << c.ruta << " step " << c.paso << (c.tutorial ? " (tutorial)" : "");
}

// DigitosReloj returns the digits from the right: index 0 holds the units of the seconds and index
// 5 the tens of the hours. For 3725 they are 5, 0, 2, 0, 1, 0, which this puts back together as
// 01:02:05.
QString Reloj(int segundos) {
    const auto d = DigitosReloj(segundos);
    return d[5] + d[4] + ":" + d[3] + d[2] + ":" + d[1] + d[0];
}

// 36000 and 35999 sit on both sides of the point where the tens of the hours change, and a second
// less alters every digit. 600 checks the tens of the minutes alone.
TEST(TextosJuego, ClockDigits) {
    struct Caso {
        int segundos;
        const char* texto;
    } casos[] = {{36000, "10:00:00"}, {35999, "09:59:59"}, {5, "00:00:05"},
                 {3725, "01:02:05"},  {600, "00:10:00"},   {0, "00:00:00"}};
    for (const auto& c : casos) EXPECT_EQ(Reloj(c.segundos), QString::fromLatin1(c.texto)) << c.segundos;
}

// Unlike the six-digit clock, a duration may need more room for the hours: 360000 s is 100 hours
// and must come out with three digits, neither cut nor wrapped.
TEST(TextosJuego, DurationOfAFinishedStep) {
    struct Caso {
        int segundos;
        const char* texto;
    } casos[] = {{3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {35999, "09:59:59"}, {0, "00:00:00"}};
    for (const auto& c : casos) EXPECT_EQ(TextoDuracion(c.segundos), QString::fromLatin1(c.texto)) << c.segundos;
}

// The banner has two parts, returned in the order they are shown. German stands for a language
// without its own text and gets the English one.
TEST(TextosJuego, OutOfTimeBannerBySystemLanguage) {
    struct Caso {
        const char* idioma;
        const char* fuera;
        const char* deTiempo;
    } casos[] = {{"Spanish", "FUERA", "DE TIEMPO"},
                 {"Basque", "DENBORAZ", "KANPO"},
                 {"French", "HORS", "DU TEMPS"},
                 {"German", "OUT", "OF TIME"}};
    for (const auto& c : casos) {
        const auto t = FinalChungoTxts(QString::fromLatin1(c.idioma));
        EXPECT_EQ(t[0], QString::fromLatin1(c.fuera)) << c.idioma;
        EXPECT_EQ(t[1], QString::fromLatin1(c.deTiempo)) << c.idioma;
    }
}

// Uses the protocol's own writer, so the reader is tested against the format that is really
// produced. Teams go in before members, the order in which the reader meets them.
std::string Escribir(const std::vector<protocol::DataJuegoEquipos>& equipos,
                     const std::vector<protocol::DataJuegoMiEquipo>& miembros) {
    protocol::ReplyWriter w;
    w.AddAll(equipos);
    w.AddAll(miembros);
    // Finish is called on the moved writer, which gives up its content; the writer is not used
    // after this.
    return std::move(w).Finish();
}

TEST(LecturaInfoJuego, EveryRecordReadByItsMembers) {
    // The two neighbouring flags differ, false then true, so a reader that mixed them up would
    // fail the acertijomostrado check.
    protocol::DataJuegoEquipos equipo{5, 3, 4, false, true, "TIEMPO", 120, false};
    protocol::DataJuegoEquipos otro{6, 2, 0, false, false, "", 0, false};
    std::string error;

    // One team and one member.
    auto info = LeerInfoJuego(Escribir({equipo}, {{3, true}}), error);
    ASSERT_TRUE(info) << error;
    ASSERT_EQ(info->equipos.size(), 1u);
    EXPECT_EQ(info->equipos[0].id_team, 5);
    EXPECT_EQ(info->equipos[0].calleValidada, 4);
    EXPECT_TRUE(info->equipos[0].acertijomostrado);
    EXPECT_EQ(info->equipos[0].idUserUltimaModif, "TIEMPO");
    EXPECT_EQ(info->equipos[0].penalizaciones, 120);
    ASSERT_EQ(info->miembros.size(), 1u);
    EXPECT_TRUE(info->miembros[0].estoyEnPos);

    // Several of each, in reply order; a single record; nothing.
    info = LeerInfoJuego(Escribir({equipo, otro}, {{3, true}, {2, false}, {3, false}}), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->equipos.size(), 2u);
    EXPECT_EQ(info->equipos[1].id_team, 6);
    EXPECT_EQ(info->miembros.size(), 3u);
    // Teams without members are a valid reply, and so is the empty array below: success with two
    // empty lists, not an error.
    info = LeerInfoJuego(Escribir({otro}, {}), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->equipos.size(), 1u);
    info = LeerInfoJuego("[]", error);
    ASSERT_TRUE(info) << error;
    EXPECT_TRUE(info->equipos.empty());
    EXPECT_TRUE(info->miembros.empty());
}

TEST(LecturaInfoJuego, LengthDoesNotDecideTheRecordType) {
    std::string error;
    // A member piece wrapped to exactly 70 characters, and one far longer than a team record
    // would be told by: both are member records by their members.
    const std::string setenta = R"([{"pruebaActual":2,"estoyEnPos":true,"x":"abcdefghijklmno"}])";
    // The wrapper adds 10 characters to a piece of 60. The check keeps the sample at exactly 70 if
    // someone edits its text, as the case depends on that length.
    ASSERT_EQ(("{\"Items\":" + setenta + "}").size(), 70u);
    auto info = LeerInfoJuego(setenta, error);
    ASSERT_TRUE(info) << error;
    ASSERT_EQ(info->miembros.size(), 1u);
    EXPECT_EQ(info->miembros[0].pruebaActual, 2);
    // The largest 32-bit signed value also has ten digits, which lengthens the record further; the
    // extra member nota is ignored and does not turn it into a team.
    info = LeerInfoJuego(R"([{"pruebaActual":2147483647,"estoyEnPos":false,"nota":")" + std::string(60, 'n') + "\"}]",
                         error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->miembros.size(), 1u);
    EXPECT_TRUE(info->equipos.empty());
}

// A reply cut off in mid-record and one that is not JSON at all both give no result. The reason is
// left in error, so callers must test the result before reading it.
TEST(LecturaInfoJuego, BrokenReplyIsAnError) {
    std::string error;
    EXPECT_FALSE(LeerInfoJuego(R"([{"id_team":5,"pruebaActual":)", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(LeerInfoJuego("Error", error));
}

}  // namespace
}  // namespace omb::juego
