/*
 * Tests the "check" subcommand through RunCommandLine, which walks a save file and reports whether
 * the walk used up its bytes exactly. Check runs the command with captured streams, and Parsed
 * reads its JSON output. CheckTest makes damaged saves from the demo save's original bytes and
 * from the layout that WalkSave found in them. The tests expect exit status 0 for an exact save, 1
 * for a walk that stops early or leaves bytes over, and 2 for usage or file errors, and they check
 * both the JSON object and the plain-text line.
 */
#include "app/command_line.h"
#include "save/save_layout.h"
#include "tests/support/demo_game.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <sstream>

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Checked {
    int status;
    std::string out, err;
};

// JSON output is the default so most tests can compare structured fields. Passing false gives the
// one-line text report instead.
Checked Check(const fs::path& save, bool json = true) {
    std::vector<std::string> args = {"check", save.string()};
    if (json) args.push_back("--json");
    std::ostringstream out, err;
    const int status = RunCommandLine(args, "/nonexistent", out, err);
    return {status, out.str(), err.str()};
}

Json Parsed(const Checked& c) {
    // The third argument turns off exceptions, so output that is not JSON becomes a discarded
    // value. That records a non-fatal failure that prints the raw output, rather than throwing out
    // of the test.
    Json document = Json::parse(c.out, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << "not JSON: " << c.out;
    return document;
}

// Member order matters: game is declared first, so the demo save exists when demo reads it, and
// layout is walked from those untouched bytes.
class CheckTest : public ::testing::Test {
protected:
    // The demo save with its bytes changed by edit, written as the save.
    fs::path Damaged(const std::function<void(std::string&)>& edit) {
        // Each call starts again from the original demo bytes, so one case's edit never carries
        // into the next. The save file itself is overwritten each time.
        std::string bytes = demo;
        edit(bytes);
        game.WriteSave(bytes);
        return game.SaveFile();
    }
    testing::DemoGame game;
    const std::string demo = testing::ReadHostFile(game.SaveFile());
    const SaveLayout layout = WalkSave(demo, [] {});
};

// An exact save reports null for both stopped_at and field. The text form gives the version and
// the byte count.
TEST_F(CheckTest, AWholeSaveIsExact) {
    const Checked json = Check(game.SaveFile());
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Parsed(json), Json({{"exact", true}, {"version", 1174}, {"size", demo.size()}, {"stopped_at", nullptr}, {"field", nullptr}}));
    const Checked table = Check(game.SaveFile(), false);
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out, "exact (version 1174, " + std::to_string(demo.size()) + " bytes)\n");
}

TEST_F(CheckTest, ADamagedSaveNamesTheOffsetAndTheFieldWhereTheWalkStopped) {
    ASSERT_TRUE(layout.Exact);
    // Writes a 4-byte integer in host byte order at a byte offset of the copy.
    const auto put = [](std::string& bytes, std::size_t at, std::int32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit;
        std::int64_t stoppedAt;
        std::string field;
    };
    const auto numStacks = static_cast<std::size_t>(layout.NumStacksPos());
    // The cut case: resize(6) keeps the four magic bytes and two bytes of the version, so the walk
    // stops at byte 4, where the version begins. Appending "xy" stops the walk at the old end,
    // demo.size(), and the message counts the 2 extra bytes.
    const Case cases[] = {
        {"another magic", [](std::string& b) { b[0] = 'X'; }, 0, "magic (not WRDR)"},
        {"cut inside the version", [](std::string& b) { b.resize(6); }, 4, "game version"},
        {"a stack count past the end", [&](std::string& b) { put(b, numStacks, 0x7fffffff); }, static_cast<std::int64_t>(numStacks),
         "num_stacks (2147483647 does not fit in the file)"},
        {"bytes after the kill counts", [](std::string& b) { b += "xy"; }, static_cast<std::int64_t>(demo.size()),
         "end of file (2 bytes after the kill counts)"},
    };
    for (const Case& c : cases) {
        const Checked json = Check(Damaged(c.edit));
        EXPECT_EQ(json.status, 1) << c.what;
        const Json found = Parsed(json);
        EXPECT_EQ(found["exact"], false) << c.what;
        EXPECT_EQ(found["stopped_at"], c.stoppedAt) << c.what;
        EXPECT_EQ(found["field"], c.field) << c.what;
        // Damaged has left the damaged bytes in the save file, so the text run reads the same case
        // as the JSON run.
        const Checked table = Check(game.SaveFile(), false);
        EXPECT_NE(table.out.find("not exact"), std::string::npos) << c.what;
        EXPECT_NE(table.out.find("stopped at byte " + std::to_string(c.stoppedAt) + ", at the field " + c.field), std::string::npos)
            << table.out;
    }
}

TEST_F(CheckTest, EveryCutAndEveryByteFlipGivesAFinding) {
    // The fixed seed makes the 64 rounds repeatable. Each round tests one cut and one flip of a
    // random byte.
    std::mt19937 random(7);
    for (int round = 0; round < 64; ++round) {
        // The range ends at size - 1, so every cut is strictly shorter than the save and must be
        // reported as not exact.
        const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, demo.size() - 1)(random);
        const std::size_t flip = std::uniform_int_distribution<std::size_t>(0, demo.size() - 1)(random);
        for (const bool cutShort : {true, false}) {
            const Checked c = Check(Damaged([&](std::string& b) {
                if (cutShort) b.resize(cut);
                else b[flip] = static_cast<char>(~b[flip]);
            }));
            // A flipped byte may still walk exactly, for example inside a plain value. Only status
            // 0 or 1 is required, and the JSON "exact" must agree with it.
            ASSERT_TRUE(c.status == 0 || c.status == 1) << c.err;
            const Json found = Parsed(c);
            EXPECT_EQ(found["exact"], c.status == 0);
            if (cutShort) {
                EXPECT_EQ(c.status, 1) << "a save cut at " << cut << " is not whole";
            }
            if (c.status == 1) {
                EXPECT_LE(found["stopped_at"].get<std::int64_t>(), static_cast<std::int64_t>(demo.size()));
            }
        }
    }
}

// check does not accept --game and needs a save argument. A missing file is named in the error,
// and with --json the error is also the output's object. A folder also exits with 2.
TEST_F(CheckTest, UsageAndFileErrorsExitWithTwo) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"check", game.SaveFile().string(), "--game", game.Install().string()}, "", out, err), 2);
    EXPECT_NE(err.str().find("'--game'"), std::string::npos) << err.str();
    EXPECT_EQ(RunCommandLine({"check"}, "", out, err), 2);
    const Checked missing = Check(game.SaveFile().string() + ".none");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("sg00.sav.none"), std::string::npos) << missing.err;
    EXPECT_EQ(Json::parse(missing.out)["exit"], 2) << "with --json the error is the output's one object";
    const Checked folder = Check(game.Install());
    EXPECT_EQ(folder.status, 2) << folder.out;
}

TEST(CheckRealSave, BothRealSavesAreExactAndTheirCutsAreNot) {
    VANTOREL_REQUIRE_REALDATA();
    for (const char* name : {"sg00.sav", "sg01.sav"}) {
        const fs::path real = testing::RealDataDir() / "native/Savegames/Native" / name;
        const Checked whole = Check(real);
        ASSERT_EQ(whole.status, 0) << name << whole.err;
        const Json found = Parsed(whole);
        EXPECT_EQ(found["size"], fs::file_size(real)) << name;
        testing::TempDir dir;
        const std::string bytes = testing::ReadHostFile(real);
        // The cuts fall at a fifth, at half, 33 bytes short and 1 byte short. In each case
        // stopped_at must lie within the bytes that were kept.
        for (const std::size_t cut : {bytes.size() / 5, bytes.size() / 2, bytes.size() - 33, bytes.size() - 1}) {
            const Checked c = Check(dir.Write("Native/cut.sav", bytes.substr(0, cut)));
            EXPECT_EQ(c.status, 1) << name << " cut at " << cut;
            EXPECT_LE(Parsed(c)["stopped_at"].get<std::int64_t>(), static_cast<std::int64_t>(cut)) << name << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace vantorel
