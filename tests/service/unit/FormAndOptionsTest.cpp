// The form parser's rules and the service's command line, case by case.
#include <gtest/gtest.h>

#include "service/http/Form.h"
#include "service/main/Options.h"
#include "service/store/NameKey.h"

namespace omb::service {
namespace {

// Calls the form parser, the integer parser, the name key and the command-line parser directly,
// with no running service. The form tests compare tables of inputs with the decoded pairs or a
// refusal, then probe each limit from both sides. The command-line tests go through Parse, which
// replaces the process environment with a map, so the result does not depend on the machine. They
// reuse ok, error and cl from call to call, so each group of checks refers to the latest Parse.
struct FormCase {
    const char* id;
    std::string body;
    bool ok;
    // Expected in the order of the body, not sorted, and compared only when ok is true.
    std::vector<Form::Pair> pairs;
};

TEST(FormParser, Cases) {
    // Pieces are split before escapes are decoded, so p=a%26b%3D stays one pair with the value
    // "a&b=". The refused sequences differ: %E2%82 stops after two bytes of three, %E0%80%AF
    // spells a slash in three bytes, and %F4%90%80%80 is U+110000, one past the last code point.
    const std::vector<FormCase> cases = {
        {"plain pairs in order", "b=2&a=1", true, {{"b", "2"}, {"a", "1"}}},
        {"plus is a blank, escapes decode", "n=Ana+Mar%C3%ADa&p=a%26b%3D", true, {{"n", "Ana María"}, {"p", "a&b="}}},
        {"empty value and missing equals sign", "a=&b", true, {{"a", ""}, {"b", ""}}},
        {"empty pieces are skipped", "&a=1&&b=2&", true, {{"a", "1"}, {"b", "2"}}},
        {"an empty body is an empty form", "", true, {}},
        {"equals signs after the first belong to the value", "a=b=c", true, {{"a", "b=c"}}},
        {"lower-case escapes", "a=%c3%b1", true, {{"a", "ñ"}}},
        {"a name without letters", "=1", false, {}},
        {"a name given twice", "a=1&a=2", false, {}},
        {"a truncated escape", "a=%C", false, {}},
        {"a non-hex escape", "a=%G1", false, {}},
        {"a broken sequence", "a=%E2%82", false, {}},
        {"an overlong form", "a=%E0%80%AF", false, {}},
        {"beyond U+10FFFF", "a=%F4%90%80%80", false, {}},
        {"a NUL", "a=%00", false, {}},
        {"a NUL in a name", "a%00=1", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // New for each case, so neither pairs nor an error text can carry over from the case
        // before.
        Form form;
        std::string error;
        EXPECT_EQ(ParseForm(c.body, form, error), c.ok) << error;
        if (c.ok)
            EXPECT_EQ(form.Pairs(), c.pairs);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(FormParser, Limits) {
    // In order: pairs, bytes in a name, bytes in a value. The first call sits exactly on all three
    // limits with 3 pairs, the name bbbb and the value 12345; each call after it goes one over a
    // single limit.
    const FormLimits limits{3, 4, 5};
    Form form;
    std::string error;
    EXPECT_TRUE(ParseForm("a=12345&bbbb=1&c=1", form, error, limits));
    EXPECT_FALSE(ParseForm("a=123456", form, error, limits));
    EXPECT_FALSE(ParseForm("bbbbb=1", form, error, limits));
    EXPECT_FALSE(ParseForm("a=1&b=1&c=1&d=1", form, error, limits));
}

TEST(FormParser, IntegersAreWholeDecimal32BitNumbers) {
    int v = 0;
    // Holds both ends of the 32-bit range; leading zeros are allowed.
    for (const char* good : {"0", "-1", "2147483647", "-2147483648", "007"}) EXPECT_TRUE(ParseInt32(good, v)) << good;
    // 2147483648 is one past the largest value. Blanks count as errors rather than being trimmed,
    // which matters because a plus sign in a form decodes to a blank.
    for (const char* bad : {"", "+1", " 1", "1 ", "2147483648", "1e3", "0x10", "1.0", "--1"})
        EXPECT_FALSE(ParseInt32(bad, v)) << bad;
}

TEST(NameKeys, CaseAndBlanksDoNotMatter) {
    // Outer blanks are dropped and letters lowered, including accented ones that take two bytes in
    // UTF-8, so lowering ASCII alone would not be enough.
    EXPECT_EQ(NameKey("  ANA MARÍA "), NameKey("ana maría"));
    EXPECT_EQ(NameKey("ÑANDÚ ÇA"), "ñandú ça");
    EXPECT_EQ(NameKey("ŁÓDŹ"), "łódź");
    EXPECT_NE(NameKey("ana"), NameKey("anna"));
}

// Runs one command line against a made-up environment. The CommandLine is returned even when
// parsing fails, so callers look at ok before they use it.
CommandLine Parse(std::vector<const char*> args, const std::map<std::string, std::string>& env, bool& ok,
                  std::string& error) {
    // The parser expects argv[0] to be the program's name. args is a copy, so the caller's list
    // keeps its flag in front.
    args.insert(args.begin(), "ombravela-service");
    CommandLine cl;
    // The lookup behaves like getenv: nullptr for a variable that is not set. The pointers it
    // returns lead into env and last only as long as that map.
    ok = ParseCommandLine(
        static_cast<int>(args.size()), args.data(),
        [&](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        cl, error);
    return cl;
}

TEST(CommandLine, FlagsEnvironmentAndDefaults) {
    bool ok = false;
    std::string error;
    auto cl = Parse({}, {}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(cl.service.http.address, "127.0.0.1");
    EXPECT_EQ(cl.service.http.port, 8080);
    EXPECT_EQ(cl.service.database.kind, StoreAddress::Kind::Sqlite);
    EXPECT_EQ(cl.service.database.target, "ombravela.db");
    EXPECT_FALSE(cl.service.logRequests);

    // Covers both spellings, "--threads=3" and a flag followed by its value, and takes the workers
    // from the environment. The brackets only separate the IPv6 address from the port: "[::]:9000"
    // becomes "::" and 9000.
    cl = Parse({"--listen", "[::]:9000", "--postgres", "postgresql://u@h/db", "--threads=3", "--log-level", "debug"},
               {{"OMB_WORKERS", "6"}}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(cl.service.http.address, "::");
    EXPECT_EQ(cl.service.http.port, 9000);
    EXPECT_EQ(cl.service.database.kind, StoreAddress::Kind::Postgres);
    EXPECT_EQ(cl.service.database.target, "postgresql://u@h/db");
    EXPECT_EQ(cl.service.http.threads, 3u);
    EXPECT_EQ(cl.service.workers, 6u);
    EXPECT_TRUE(cl.service.logRequests);

    cl = Parse({"--smtp", "relay.example:2525"}, {}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(cl.service.mail.relayHost, "relay.example");
    EXPECT_EQ(cl.service.mail.relayPort, 2525);
    cl = Parse({}, {{"OMB_SMTP", "localhost"}}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(cl.service.mail.relayHost, "localhost");
    // No port was given, so the default of 25 applies.
    EXPECT_EQ(cl.service.mail.relayPort, 25);

    // cl still comes from the OMB_SMTP call, which sets neither of these, so both checks see
    // defaults.
    EXPECT_EQ(cl.clockSpeed, 1u);
    EXPECT_FALSE(cl.service.http.reusePort);
    cl = Parse({"--clock-speed", "60", "--reuse-port", "on"}, {}, ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(cl.clockSpeed, 60u);
    EXPECT_TRUE(cl.service.http.reusePort);

    // The limits a system unit sets through its environment file.
    cl = Parse({},
               {{"OMB_MAX_CONNECTIONS", "500"},
                {"OMB_CLIENT_TIMEOUT", "12"},
                {"OMB_MAX_BODY", "4096"},
                {"OMB_DRAIN_SECONDS", "7"},
                {"OMB_SQLITE_SYNC", "normal"},
                {"OMB_MAIL_FROM", "juego@example.org"}},
               ok, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(cl.service.http.connectionLimit, 500u);
    EXPECT_EQ(cl.service.http.clientTimeoutSeconds, 12u);
    EXPECT_EQ(cl.service.http.maxBodyBytes, 4096u);
    EXPECT_EQ(cl.service.drainSeconds, 7u);
    EXPECT_FALSE(cl.service.store.sqliteFullSync);
    EXPECT_EQ(cl.service.mail.from, "juego@example.org");
    cl = Parse({}, {{"OMB_MAX_BODY", "lots"}}, ok, error);
    EXPECT_FALSE(ok);
    // The message names the flag even though the bad value came from OMB_MAX_BODY.
    EXPECT_NE(error.find("--max-body"), std::string::npos) << error;

    // A flag wins over the environment.
    cl = Parse({"--db", "sqlite:/tmp/x.db"}, {{"OMB_DB", "postgres:host=db"}}, ok, error);
    ASSERT_TRUE(ok);
    // The "sqlite:" prefix selects the kind and is removed from the target.
    EXPECT_EQ(cl.service.database.target, "/tmp/x.db");

    // Includes values just outside a range, such as 0 and 3601 for the clock speed and a port
    // above 65535, as well as a flag without its value and "sqlite:" with no path behind it.
    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{{"--listen", "8080"},
                                                                              {"--listen", "h:99999"},
                                                                              {"--threads", "0"},
                                                                              {"--workers", "x"},
                                                                              {"--log-level", "loud"},
                                                                              {"--sqlite-sync", "off"},
                                                                              {"--nope", "1"},
                                                                              {"--db"},
                                                                              {"--db", "sqlite:"},
                                                                              {"--smtp", "relay:port"},
                                                                              {"--clock-speed", "0"},
                                                                              {"--clock-speed", "fast"},
                                                                              {"--clock-speed", "3601"},
                                                                              {"--reuse-port", "yes"}}) {
        // Only ok matters here, and Parse assigns it on each call, so an earlier result cannot
        // hide a wrongly accepted line.
        Parse(bad, {}, ok, error);
        EXPECT_FALSE(ok) << bad[0];
    }
}

}  // namespace
}  // namespace omb::service
