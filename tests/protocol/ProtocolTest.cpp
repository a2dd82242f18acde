/*
 * Pins the protocol code down with literal values: the table of form operations, name and e-mail
 * rules, JSON reply text, dates, durations and form encoding. The cases share no state and can run
 * in any order. The reply cases write records as JSON text and read them back with JsonHelper, one
 * of them after cutting the text the way SplitLikeTheApp does, so a change in the writer shows up
 * as a wrong record or a wrong number of pieces.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/json/JsonHelper.h"
#include "protocol/DateTime.h"
#include "protocol/Form.h"
#include "protocol/Operations.h"
#include "protocol/Records.h"
#include "protocol/ReplyText.h"
#include "protocol/Text.h"
#include "tests/protocol/EmailCases.h"

namespace {

using namespace omb::protocol;

TEST(Operations, EveryFormNamesFunctionNameOnceAndNoFieldTwice) {
    std::set<std::string_view> names;
    for (const auto& operation : kOperations) {
        EXPECT_TRUE(names.insert(operation.name).second) << "operation listed twice: " << operation.name;
        // Compares addresses: the lookup must return the table's own entry, not merely one with
        // the same name.
        EXPECT_EQ(FindOperation(operation.name), &operation);
        std::set<std::string_view> fields;
        int functionNames = 0;
        for (const auto& f : operation.fields) {
            EXPECT_TRUE(fields.insert(f.name).second) << operation.name << " repeats " << f.name;
            EXPECT_GT(f.maxLength, 0u) << operation.name << "." << f.name;
            if (f.name == field::kFunctionName) ++functionNames;
        }
        EXPECT_EQ(functionNames, 1) << operation.name;
    }
    // Adding or removing an operation means changing this number as well.
    EXPECT_EQ(names.size(), 45u);
    EXPECT_EQ(FindOperation("login"), nullptr);  // names are case-sensitive
}

TEST(Operations, FieldOrderIsTheOrderTheAppSends) {
    const auto* operation = FindOperation(op::kAddPenalizacionBonus);
    ASSERT_NE(operation, nullptr);
    std::vector<std::string_view> order;
    for (const auto& f : operation->fields) order.push_back(f.name);
    // An exact comparison, so moving a field in the table fails here even when the set of fields
    // stays the same.
    EXPECT_EQ(order, (std::vector<std::string_view>{"IdPartida", "bonusActivo", "penalizacion", "functionName",
                                                    "idRemitente"}));
}

TEST(Operations, SenderRulesNameFieldsOfTheirForm) {
    for (const auto& operation : kOperations) {
        const SenderRule& rule = operation.sender;
        if (rule.scope == SenderScope::None) continue;
        SCOPED_TRACE(std::string(operation.name));
        // Stops at the first field with that name and judges its kind; a field of the right name
        // but the wrong kind counts as missing.
        const auto has = [&](std::string_view name, FieldKind kind) {
            for (const auto& f : operation.fields)
                if (f.name == name) return f.kind == kind;
            return false;
        };
        EXPECT_TRUE(has(field::kIdRemitente, FieldKind::Text));
        EXPECT_TRUE(has(rule.idField, FieldKind::Integer));
        // An empty playerField means the rule names no player, so there is nothing to look up.
        if (!rule.playerField.empty()) {
            EXPECT_TRUE(has(rule.playerField, FieldKind::Text));
        }
    }
}

TEST(Names, TrimmedLengthCountsCharactersBetweenBlanks) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
        std::size_t chars;
    };
    // Blanks inside a name stay and count: "Lobos  Grises" is 5 + 2 + 6 = 13. The emoji row gives
    // 2, so characters are code points and not UTF-16 units, which would give 3.
    const Case cases[] = {
        {"Lobos", "Lobos", 5},
        {"  Lobos  Grises \t\n", "Lobos  Grises", 13},
        {"Ñandúes", "Ñandúes", 7},                            // 9 bytes
        {"\xc2\xa0\xe3\x80\x80Osos\xe2\x80\xa8", "Osos", 4},  // no-break, ideographic, line separator
        {"   ", "", 0},
        {"", "", 0},
        {"例え", "例え", 2},
        {"😀x", "😀x", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimName(c.text), c.trimmed) << c.text;
        EXPECT_EQ(TrimmedNameLength(c.text), c.chars) << c.text;
    }
    // The longest name fits the field in any script.
    std::string longest;
    // This emoji takes four bytes in UTF-8, the most a character can need, so the text is as long
    // in bytes as an allowed name can get.
    for (std::size_t i = 0; i < limit::kNombreEquipoChars; ++i) longest += "😀";
    EXPECT_EQ(TrimmedNameLength(longest), limit::kNombreEquipoChars);
    const auto* edit = FindOperation(op::kEditarEquipo);
    ASSERT_NE(edit, nullptr);
    for (const auto& f : edit->fields)
        if (f.name == field::kNombreEquipo) {
            // The field limit has to hold the byte size, four times the character limit, not the
            // character count.
            EXPECT_GE(f.maxLength, longest.size());
        }
}

TEST(Email, SharedTable) {
    for (const auto& c : omb::test::kEmailCases) EXPECT_EQ(IsEmailAddress(c.email), c.valid) << c.email;
}

// The app's reading of "GetInfoJuego" and "TiempoPartidaAnterior": cut at every "},{", make each
// piece a one-element array again and read it through the envelope.
std::vector<std::string> SplitLikeTheApp(const std::string& reply) {
    // For "[{a},{b},{c}]" the cut leaves "[{a", "b" and "c}]"; the loop below restores the lost
    // braces, giving "[{a}]", "[{b}]" and "[{c}]".
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto at = reply.find("},{", start);
        pieces.push_back(reply.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 3;
    }
    // A reply without a separator is a single piece that still has both its brackets, so it must
    // not be patched.
    if (pieces.size() > 1) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i == 0)
                pieces[i] += "}]";
            else if (i + 1 == pieces.size())
                pieces[i] = "[{" + pieces[i];
            else
                pieces[i] = "[{" + pieces[i] + "}]";
        }
    }
    // Puts 9 characters before the piece and 1 after it; callers that want the bare array back
    // strip exactly these.
    for (auto& p : pieces) p = "{\"Items\":" + p + "}";
    return pieces;
}

TEST(ReplyText, TextsWithBracesSurviveTheAppsCutting) {
    DataJuegoEquipos team;
    team.id_team = 7;
    team.pruebaActual = 3;
    team.calleValidada = 4;
    // Holds both "},{" and "[{". Written unescaped, it would add a cut in the middle of the team
    // record and yield more than three pieces.
    team.idUserUltimaModif = "a},{\"b\":[{x}]";
    team.penalizaciones = -15;
    // The largest 32-bit integer makes the member record long, which tests the upper length bound
    // checked below.
    DataJuegoMiEquipo member{2147483647, true};
    ReplyWriter writer;
    writer.Add(team);
    writer.Add(member);
    writer.Add(DataJuegoMiEquipo{1, false});
    const std::string reply = std::move(writer).Finish();
    // The search starts at 1 to pass over the reply's own opening "[{".
    EXPECT_EQ(reply.find("[{", 1), std::string::npos);
    const auto pieces = SplitLikeTheApp(reply);
    ASSERT_EQ(pieces.size(), 3u);
    // The app tells records apart by the wrapped length: 21..69 a member, 71 or more a team.
    EXPECT_GE(pieces[0].size(), 71u);
    EXPECT_GE(pieces[1].size(), 21u);
    EXPECT_LE(pieces[1].size(), 69u);
    // Drops the 9 envelope characters in front and the 1 behind, hence the size minus 10.
    const auto readTeam = omb::json::FromJson<DataJuegoEquipos>(pieces[0].substr(9, pieces[0].size() - 10));
    ASSERT_TRUE(readTeam.ok()) << readTeam.error << " in " << pieces[0];
    EXPECT_EQ(readTeam.items.at(0).idUserUltimaModif, team.idUserUltimaModif);
    EXPECT_EQ(readTeam.items.at(0).penalizaciones, -15);
    EXPECT_EQ(readTeam.items.at(0).calleValidada, 4);
    const auto readMember = omb::json::FromJson<DataJuegoMiEquipo>(pieces[1].substr(9, pieces[1].size() - 10));
    ASSERT_TRUE(readMember.ok()) << readMember.error;
    EXPECT_EQ(readMember.items.at(0).pruebaActual, 2147483647);
    EXPECT_TRUE(readMember.items.at(0).estoyEnPos);
}

TEST(ReplyText, RecordsRoundTripThroughTheAppsReader) {
    DatoAventura a;
    a.ID = 1;
    // Quotes, a newline, a tab and a bare control byte must be escaped in JSON, while ñ is plain
    // UTF-8; the title has to come back unchanged.
    a.Titulo = "Secretos de la Parte Vieja \"ñ\"\n\t\x01";
    a.LatitudMin = 43.3211;
    a.LongitudMax = -1.98;
    a.Multiidioma = true;
    a.IdiomasDisponibles = "Spanish,Basque,";
    const std::string text = ToReplyArray(std::vector<DatoAventura>{a, DatoAventura{}});
    // Matching at position 0 fixes the key order and shows that empty strings and false values are
    // written out, not left out.
    EXPECT_EQ(text.rfind("[{\"ID\":1,\"Nombre\":\"\",\"esTutorial\":false,", 0), 0u) << text;
    const auto back = omb::json::FromJson<DatoAventura>(text);
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].Titulo, a.Titulo);
    EXPECT_DOUBLE_EQ(back.items[0].LatitudMin, 43.3211);
    EXPECT_DOUBLE_EQ(back.items[0].LongitudMax, -1.98);
    EXPECT_TRUE(back.items[0].Multiidioma);
    EXPECT_EQ(back.items[0].IdiomasDisponibles, "Spanish,Basque,");
    EXPECT_EQ(ToReplyArray(std::vector<Ciudad>{}), "[]");
}

TEST(ReplyText, BrokenUtf8BecomesReplacementCharacter) {
    std::string out;
    // C3 announces a second byte that 28 is not, so C3 alone is replaced and "(" survives. ED A0
    // 80 would be a surrogate, and each of its three bytes is replaced. The last four bytes are a
    // valid emoji and pass through.
    AppendJsonString(out, "ok\xC3\x28 \xED\xA0\x80 \xF0\x9F\x98\x80");
    EXPECT_EQ(out, "\"ok\xEF\xBF\xBD( \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x98\x80\"");
}

TEST(DateTime, LocalDateTimeFormRoundTripsAndRefusesImpossibleDates) {
    const auto t = ParseDateTime("2025-06-01 18:30:05");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, 1748795405);  // 16:30:05 UTC, Madrid summer time
    EXPECT_EQ(FormatDateTime(*t), "2025-06-01 18:30:05");
    // Midnight UTC in January reads 01:00, one hour ahead, against two hours in the June case
    // above.
    EXPECT_EQ(FormatDateTime(1735689600), "2025-01-01 01:00:00");
    for (const char* bad : {"2025-02-30 10:00:00", "2025-13-01 10:00:00", "2025-06-01T18:30:05", "2025-06-01 24:00:00",
                            "2025-6-01 18:30:05", "", "2025-06-01 18:30:05 "})
        EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

TEST(DateTime, DurationForms) {
    EXPECT_EQ(FormatGameDuration(3725), "01:02:05");
    EXPECT_EQ(FormatGameDuration(35999), "09:59:59");
    EXPECT_EQ(FormatGameDuration(36000), "10:00:00");
    EXPECT_EQ(FormatGameDuration(360000), "100:00:00");
    // Here hours are not padded, unlike FormatGameDuration, and a negative time is shown as zero.
    // 4065 is 3600 + 7 * 60 + 45.
    EXPECT_EQ(FormatTimeFinal(4065), "1:07:45");
    EXPECT_EQ(FormatTimeFinal(-5), "0:00:00");
    EXPECT_EQ(ParseDuration("01:02:05"), 3725);
    EXPECT_EQ(ParseDuration("1:07:45"), 4065);
    EXPECT_EQ(ParseDuration("100:00:00"), 360000);
    // Minutes and seconds stop at 59 and take two digits, hours need at least one digit, and
    // nothing may precede or follow the three parts.
    for (const char* bad : {"1:60:00", "1:00:60", ":00:00", "01:02:5", "01-02-05", "x1:00:00", "", "1:00:00:00"})
        EXPECT_FALSE(ParseDuration(bad).has_value()) << bad;
}

TEST(Form, EncodesInOrderWithFormEscapes) {
    // A blank becomes "+", so a real plus has to travel as %2B; í is escaped byte by byte as
    // %C3%AD.
    EXPECT_EQ(EncodeForm({{"functionName", "Login"}, {"usuario", "Ana María"}, {"password", "a&b=c+%"}}),
              "functionName=Login&usuario=Ana+Mar%C3%ADa&password=a%26b%3Dc%2B%25");
}

}  // namespace
