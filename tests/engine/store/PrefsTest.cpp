/*
 * Checks Prefs, a store of ints and texts by key, first in memory and then through its file. The
 * tests with a file open a path in a TempDir, change values, save, and open the same path again,
 * so the second store knows only what reached the disk. Damage is made by rewriting the saved
 * bytes, and a crash by killing a forked child that keeps saving. The MemoryLog handed to Open
 * shows whether a file was taken silently or with a warning.
 */
#include "engine/store/Prefs.h"

#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace omb {
namespace {

using test::TempDir;

// A sequence of changes and how key "k" then looks through the three reads. No case stores -7 or
// "def", so seeing one of them means the read fell back to its default. That happens for an absent
// key and for a value of the other type alike; only HasKey tells the two apart.
struct TypedCase {
    const char* name;
    std::function<void(Prefs&)> act;
    bool has;
    int asInt;            // read with default -7
    const char* asText;   // read with default "def"
};

TEST(Prefs, TypedSemantics) {
    const TypedCase cases[] = {
        {"absent", [](Prefs&) {}, false, -7, "def"},
        {"int", [](Prefs& p) { p.SetInt("k", 42); }, true, 42, "def"},
        {"negative int", [](Prefs& p) { p.SetInt("k", -1); }, true, -1, "def"},
        {"int extremes", [](Prefs& p) { p.SetInt("k", INT32_MIN); }, true, INT32_MIN, "def"},
        {"zero int is not absent", [](Prefs& p) { p.SetInt("k", 0); }, true, 0, "def"},
        {"text", [](Prefs& p) { p.SetString("k", "hola"); }, true, -7, "hola"},
        {"empty text is a value", [](Prefs& p) { p.SetString("k", ""); }, true, -7, ""},
        {"digits stay text", [](Prefs& p) { p.SetString("k", "12"); }, true, -7, "12"},
        {"text replaces int", [](Prefs& p) { p.SetInt("k", 5); p.SetString("k", "x"); }, true, -7, "x"},
        {"int replaces text", [](Prefs& p) { p.SetString("k", "x"); p.SetInt("k", 5); }, true, 5, "def"},
        {"overwrite", [](Prefs& p) { p.SetInt("k", 1); p.SetInt("k", 2); }, true, 2, "def"},
        {"deleted", [](Prefs& p) { p.SetInt("k", 1); p.DeleteKey("k"); }, false, -7, "def"},
        {"case-sensitive", [](Prefs& p) { p.SetInt("K", 1); }, false, -7, "def"},
        {"other key deleted", [](Prefs& p) { p.SetInt("k", 3); p.SetInt("j", 4); p.DeleteKey("j"); }, true, 3, "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, without a file, so no case sees the keys of the one before.
        Prefs prefs;
        c.act(prefs);
        EXPECT_EQ(prefs.HasKey("k"), c.has);
        EXPECT_EQ(prefs.GetInt("k", -7), c.asInt);
        EXPECT_EQ(prefs.GetString("k", "def"), c.asText);
    }
}

TEST(Prefs, DeleteAllKeysAndDirtyFlag) {
    Prefs prefs;
    EXPECT_FALSE(prefs.Dirty());
    prefs.SetInt("b", 1);
    prefs.SetString("a", "x");
    prefs.SetString("c", "y");
    // The keys went in as b, a, c and come back sorted, whatever their type.
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_FALSE(prefs.Dirty());

    prefs.SetInt("b", 1);  // same value: nothing to save
    prefs.SetString("a", "x");
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.Dirty());

    // Unlike the writes above, this changes the contents, so there is something to save again.
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b", 9), 9);
}

TEST(Prefs, SaveAndReopenRoundTrip) {
    TempDir dir;
    const std::string path = dir.File("prefs.bin");
    MemoryLog log;
    {
        Prefs prefs = Prefs::Open(path, log);
        // A file that does not exist yet is no damage: the store starts empty and, as the check of
        // the log further down shows, without a warning.
        EXPECT_FALSE(prefs.HasKey("Idioma"));
        prefs.SetString("Idioma", "Spanish");
        prefs.SetString("usuario", "Añez 🚶‍♀️ 日本語");
        prefs.SetString("IdReserva", "");
        // The lengths are given because a plain literal would end at its zero byte: "nul", the
        // zero and "inside" make 10 bytes. Keys and texts must both be stored by length for this
        // to come back.
        prefs.SetString(std::string("nul\0inside", 10), std::string("a\0b", 3));
        prefs.SetInt("idEquipo", -1);
        prefs.SetInt("max", INT32_MAX);
        prefs.SetInt("min", INT32_MIN);
        prefs.SetString("PasosTutorial.Calles", std::string(100000, 'z'));
        ASSERT_TRUE(prefs.Save());
    }
    Prefs again = Prefs::Open(path, log);
    EXPECT_EQ(again.GetString("Idioma", ""), "Spanish");
    EXPECT_EQ(again.GetString("usuario", ""), "Añez 🚶‍♀️ 日本語");
    EXPECT_TRUE(again.HasKey("IdReserva"));
    EXPECT_EQ(again.GetString("IdReserva", "def"), "");
    EXPECT_EQ(again.GetString(std::string("nul\0inside", 10), ""), std::string("a\0b", 3));
    EXPECT_EQ(again.GetInt("idEquipo", 0), -1);
    EXPECT_EQ(again.GetInt("max", 0), INT32_MAX);
    EXPECT_EQ(again.GetInt("min", 0), INT32_MIN);
    EXPECT_EQ(again.GetString("PasosTutorial.Calles", "").size(), 100000u);
    EXPECT_EQ(again.GetInt("Idioma", 3), 3);  // the type survives the file too
    EXPECT_EQ(again.Size(), 8u);
    EXPECT_FALSE(again.Dirty());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Deleting everything is saved as well.
    again.DeleteAll();
    // An empty store must still replace the old file, or the eight deleted keys would return at
    // the next start.
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Prefs::Open(path, log).Size(), 0u);
}

TEST(Prefs, DamagedFileStartsFromDefaultsAndIsKeptAside) {
    TempDir dir;
    const std::string path = dir.File("prefs.bin");
    MemoryLog quiet;
    {
        Prefs prefs = Prefs::Open(path, quiet);
        prefs.SetString("Idioma", "Basque");
        prefs.SetInt("Ciudad", 4);
        ASSERT_TRUE(prefs.Save());
    }
    // The bytes of a valid file, from which the cases below are made, so that each differs from a
    // readable file in one way only.
    const std::string good = TempDir::Slurp(path);

    struct Damage {
        const char* name;
        std::function<std::string(std::string)> make;
    };
    // A file of no bytes counts as damaged, unlike a missing one. The flipped bit leaves the
    // length as it was, so only a check of the contents can notice it, while the stray byte leaves
    // every saved byte intact and must be noticed by the length or layout.
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in the header", [](std::string s) { return s.substr(0, 10); }},
        {"cut before the checksum", [](std::string s) { return s.substr(0, s.size() - 4); }},
        {"cut by one byte", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"flipped bit in a value", [](std::string s) { s[s.size() - 6] ^= 0x01; return s; }},
        {"stray byte appended", [](std::string s) { return s + "x"; }},
        {"other format", [](std::string) { return std::string("{\"Idioma\":\"Basque\"}\n"); }},
        {"future version", [](std::string s) { s[8] = 9; return s; }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        const std::string bad = d.make(good);
        TempDir::Spit(path, bad);
        // Clears the copy kept by the previous case, so the one compared below was made by this
        // Open.
        std::filesystem::remove(path + ".corrupt");
        MemoryLog log;
        Prefs prefs = Prefs::Open(path, log);
        EXPECT_EQ(prefs.Size(), 0u);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Prefs file unusable"));
        // The damaged bytes are kept unchanged under the new name and the old name is free, which
        // makes this a move and not a copy.
        EXPECT_EQ(TempDir::Slurp(path + ".corrupt"), bad);
        EXPECT_FALSE(std::filesystem::exists(path));

        // The app goes on and its next save is a good file; the damaged copy stays aside.
        prefs.SetInt("Ciudad", 2);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs::Open(path, log).GetInt("Ciudad", 0), 2);
        EXPECT_EQ(TempDir::Slurp(path + ".corrupt"), bad);
    }
}

TEST(Prefs, FailedSaveWarnsAndKeepsTheData) {
    TempDir dir;
    // A regular file stands where the path needs a folder, so the folder can't be created and the
    // save has to fail. Open still gives a usable store.
    TempDir::Spit(dir.File("notAFolder"), "x");
    MemoryLog log;
    Prefs prefs = Prefs::Open(dir.File("notAFolder/prefs.bin"), log);
    prefs.SetString("Idioma", "French");
    // A failed save must leave the store dirty. If the flag were cleared here, SaveIfDirty would
    // take the change for saved and it would be lost without another attempt.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Prefs save failed: "));
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(prefs.GetString("Idioma", ""), "French");
    EXPECT_FALSE(prefs.SaveIfDirty());  // still pending, still tried
}

TEST(Prefs, SaveCreatesAMissingFolder) {
    TempDir dir;
    MemoryLog log;
    // Neither "a" nor "a/b" exists, so the save has to make both levels.
    const std::string path = dir.File("a/b/prefs.bin");
    Prefs prefs = Prefs::Open(path, log);
    prefs.SetInt("x", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs::Open(path, log).GetInt("x", 0), 1);
}

// Known results from outside the code. A checksum that was wrong in the same way for writing and
// reading would pass the round trip, but not this; 0xCBF43926 is the usual check value for the
// digits 1 to 9.
TEST(Prefs, ChecksumIsStandardCrc32) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Prefs, InMemoryStoreSavesNothing) {
    Prefs prefs;
    prefs.SetInt("x", 1);
    EXPECT_FALSE(prefs.Persistent());
    // Without a file a save has nothing to write, yet it succeeds and clears the dirty flag, so
    // callers need no special case.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_EQ(prefs.GetInt("x", 0), 1);
}

// Fills the store with one generation: every value tells which generation wrote it.
void WriteGeneration(Prefs& prefs, int gen) {
    // Generation 2 stores k3 as 2003. As i stays below 500, no two generations share a number, and
    // a file mixed from two of them is noticed. The blob's letter repeats after 26 generations,
    // but "gen" and the numbers do not.
    prefs.SetInt("gen", gen);
    prefs.SetString("blob", std::string(1 << 20, static_cast<char>('a' + gen % 26)));
    for (int i = 0; i < 500; ++i) prefs.SetInt("k" + std::to_string(i), gen * 1000 + i);
}

// Returns the generation found, or -1 with a failure when the file is not one whole generation.
int CheckGeneration(const Prefs& prefs) {
    const int gen = prefs.GetInt("gen", -1);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns an int. The caller looks at HasFailure instead.
    EXPECT_GE(gen, 0);
    EXPECT_EQ(prefs.GetString("blob", ""), std::string(1 << 20, static_cast<char>('a' + gen % 26)));
    for (int i = 0; i < 500; ++i) EXPECT_EQ(prefs.GetInt("k" + std::to_string(i), -1), gen * 1000 + i);
    return gen;
}

// Each round forks a child that saves one generation after another, kills it, and opens what is
// left. The file must then hold one whole generation, no older than the one seen in the round
// before.
TEST(Prefs, FileSurvivesAKillDuringSave) {
    TempDir dir;
    const std::string path = dir.File("prefs.bin");
    MemoryLog log;
    double saveSeconds = 0;
    {
        Prefs prefs = Prefs::Open(path, log);
        WriteGeneration(prefs, 0);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(prefs.Save());
        // The measured time sets the range of the delays: a save of 10 ms gives 0 to 12100
        // microseconds, a fifth more than the save plus 100.
        saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Kills are spread over one save's duration (however fast this build is); a kill that finds
    // the temporary file still there landed inside the write. Go on until several did.
    std::uniform_int_distribution<unsigned> delayMicros(0, static_cast<unsigned>(saveSeconds * 1.2e6) + 100);
    std::mt19937 random(12345);
    int lastSeen = 0, killsInsideWrite = 0, round = 0;
    // Stops after four kills inside a write, or after 200 rounds on a machine where they are rare.
    // The check at the end asks for one, since without it the test would have proved nothing.
    for (; round < 200 && killsInsideWrite < 4; ++round) {
        // The child begins above the last generation seen, so an older file can be told from a
        // newer one by its number.
        const int first = lastSeen + 1;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            MemoryLog childLog;
            Prefs prefs = Prefs::Open(path, childLog);
            for (int gen = first;; ++gen) {
                WriteGeneration(prefs, gen);
                // Tell the parent a save is starting so the kill lands inside one.
                if (::write(ready[1], "s", 1) != 1 || !prefs.Save()) ::_exit(3);
            }
        }
        ::close(ready[1]);
        // A second mark arrives only after the first save has returned, so two marks put the kill
        // in or after a save that replaces a file this same child wrote.
        const int savesBeforeKill = std::uniform_int_distribution<int>(1, 2)(random);
        char mark = 0;
        // Blocks until the child reports a save. The parent has closed its own write end, so if
        // the child dies early the read returns 0 and the test fails instead of hanging.
        for (int i = 0; i < savesBeforeKill; ++i) ASSERT_EQ(::read(ready[0], &mark, 1), 1);
        ::usleep(delayMicros(random));
        ::kill(child, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        // Waits until the child is really gone; only then is the folder still and fit to be
        // examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        if (std::filesystem::exists(path + ".tmp")) ++killsInsideWrite;

        MemoryLog after;
        const Prefs prefs = Prefs::Open(path, after);
        // The message is built only when the check fails, and then there is a first entry to show.
        EXPECT_TRUE(after.Entries().empty()) << "round " << round << ": " << after.Entries().front().line;
        const int gen = CheckGeneration(prefs);
        EXPECT_GE(gen, lastSeen);  // the old or a newer whole generation, never a step back
        lastSeen = gen;
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
        // One broken file is enough; further rounds would start from it and only repeat the
        // failure.
        if (HasFailure()) return;
    }
    EXPECT_GE(killsInsideWrite, 1) << "no kill landed inside a save in " << round << " rounds";
}

}  // namespace
}  // namespace omb
