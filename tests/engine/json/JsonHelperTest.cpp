/*
 * Checks a JSON reader and writer for records that list their own members: kMembers pairs each
 * JSON name with a member pointer, FromJson turns text into a result with ok(), error and items,
 * and ToJson and ToJsonArray write records back. Reading is lenient inside a record, where a
 * missing or unusable member keeps its default, but strict about the whole, where broken text or a
 * non-object element gives an error and no items.
 */
#include "engine/json/JsonHelper.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Rec {
    int ID = 0;
    std::string Nombre;
    double Lat = 0.0;
    bool Activo = false;
    static constexpr auto kMembers =
        std::make_tuple(omb::json::Member("ID", &Rec::ID), omb::json::Member("Nombre", &Rec::Nombre),
                        omb::json::Member("Lat", &Rec::Lat), omb::json::Member("Activo", &Rec::Activo));
};

using omb::json::FromJson;
using omb::json::ToJson;

TEST(JsonHelper, ReadsRecordsByMemberNameIgnoringUnknownAndKeepingZeroForMissing) {
    const auto parsed = FromJson<Rec>(R"([{"ID":7,"Nombre":"Lobos","Extra":[1,2],"Lat":43.5,"Activo":true},{"Nombre":"Ñu"}])");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].ID, 7);
    EXPECT_EQ(parsed.items[0].Nombre, "Lobos");
    EXPECT_DOUBLE_EQ(parsed.items[0].Lat, 43.5);
    EXPECT_TRUE(parsed.items[0].Activo);
    EXPECT_EQ(parsed.items[1].ID, 0);
    EXPECT_EQ(parsed.items[1].Nombre, "Ñu");
    EXPECT_FALSE(parsed.items[1].Activo);
}

TEST(JsonHelper, WrongTypesAndOutOfRangeNumbersLeaveZero) {
    // A bad member costs only itself, so ok() stays true. 99999999999 exceeds the 32-bit maximum
    // of 2147483647 and leaves 0 instead of a truncated number, while 3.0 has no fraction and is
    // read as 3.
    const auto parsed = FromJson<Rec>(R"([{"ID":"12","Nombre":5,"Lat":"x","Activo":"yes"},{"ID":99999999999},{"ID":3.0}])");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.items[0].ID, 0);
    EXPECT_EQ(parsed.items[0].Nombre, "");
    EXPECT_EQ(parsed.items[1].ID, 0);
    EXPECT_EQ(parsed.items[2].ID, 3);
}

TEST(JsonHelper, MalformedRepliesAreErrorsNotCrashes) {
    // The last case opens with a complete array, so a reader that stopped at its closing bracket
    // would wrongly accept it.
    const char* cases[] = {"", "[]]", "[", "done", "[1,2]", "{\"ID\":1}", "[{\"ID\":1},3]", "[{]", "\xff\xfe",
                           "[\"\xc3\x28\"]", "}{", "[{\"a\":1}]} , {\"b\":"};
    for (const char* c : cases) {
        const auto parsed = FromJson<Rec>(c);
        EXPECT_FALSE(parsed.ok()) << "accepted: " << c;
        EXPECT_TRUE(parsed.items.empty());
    }
    EXPECT_TRUE(FromJson<Rec>("[]").ok());
}

TEST(JsonHelper, RoundTripsCompactAndPretty) {
    const std::vector<Rec> recs{{1, "a\"b", 1.25, true}, {2, "", 0.0, false}};
    const std::string compact = ToJson(recs);
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(compact.rfind("{\"Items\":[", 0), 0u);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    const std::string pretty = ToJson(recs, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    // The envelope text is an object; its Items array is what a reply carries.
    const auto inner = omb::json::ToJsonArray(recs);
    const auto back = FromJson<Rec>(inner);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].Nombre, "a\"b");
    EXPECT_DOUBLE_EQ(back.items[0].Lat, 1.25);
}

TEST(JsonHelper, GarbageNeverCrashes) {
    std::mt19937 rng(1234);
    // The final two bytes form one UTF-8 letter but are picked separately, so broken sequences
    // turn up as well.
    const std::string alphabet = "[]{}\":,0123456789.-eE truefalsn\\u\x01\xc3\xa9";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> len(0, 200);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const int n = len(rng);
        for (int k = 0; k < n; ++k) s.push_back(alphabet[pick(rng)]);
        (void)FromJson<Rec>(s);
    }
    EXPECT_FALSE(FromJson<Rec>(std::string(100000, '[')).ok());
}

}  // namespace
