// The global variables of a save: read where the walk puts them, set in place, and the
// texts a value may be given.
#include "save/global_variables.h"

#include "demo/game_save.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/error.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantorel {
namespace {

// Loads the demo save bytes into a stream, walks them for the layout, then reads the globals at
// the positions the layout gives. The walk must precede LoadGlobalVariables, and built is filled
// by its member initializer before the constructor body uses it.
struct LoadedGlobals {
    LoadedGlobals() {
        stream.LoadFromBytes(built.bytes);
        layout = WalkSave(stream.Bytes(), [] {});
        LoadGlobalVariables(stream, layout, globals, [] {});
    }
    demo::BuiltSave built = demo::DemoSave();
    SaveStream stream;
    SaveLayout layout;
    GlobalVariables globals;
};

// The first slot and the count must match where the demo builder put the globals. Values come back
// as signed 64-bit, including -1 and one beyond 32 bits, and reading alone leaves no edited
// region.
TEST(GlobalVariablesTest, AreReadWhereTheWalkPutsThem) {
    const LoadedGlobals loaded;
    ASSERT_TRUE(loaded.layout.Exact);
    EXPECT_EQ(loaded.layout.GlobalVariables.SlotPos(0), loaded.built.globalsPos);
    EXPECT_EQ(loaded.layout.GlobalVariables.Count, demo::kDemoVariableCount);
    const GlobalVariables& g = loaded.globals;
    EXPECT_TRUE(g.Offered);
    ASSERT_EQ(g.Count(), demo::kDemoVariableCount);
    std::vector<std::int64_t> values;
    for (int k = 0; k < g.Count(); ++k) values.push_back(GlobalValue(g, k));
    EXPECT_EQ(values, (std::vector<std::int64_t>{0, 4500, 15, 37, 0, 120, 198, 0, -1, 5'400'000'000, 0, 0}));
    EXPECT_TRUE(GlobalVariableRegions(g).empty());
}

// Luck set to 198, its current value, adds nothing. Honour gets one region named by its index,
// with slots 8 bytes apart: index 3 starts at globalsPos + 24 and holds the 8 little-endian bytes
// of the new value, which GlobalValue then reads back.
TEST(GlobalVariablesTest, AnEditGivesItsValueEightBytesInPlaceAndTheSameValueNone) {
    LoadedGlobals loaded;
    GlobalVariables& g = loaded.globals;
    SetGlobalVariable(g, demo::kDemoLuck, 198);
    EXPECT_TRUE(GlobalVariableRegions(g).empty()) << "a value that holds its bytes already is not written";
    SetGlobalVariable(g, demo::kDemoHonor, -9'000'000'000);
    const std::vector<EditedRegion> regions = GlobalVariableRegions(g);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].Name, "global variable 3");
    EXPECT_EQ(regions[0].First, loaded.built.globalsPos + 8 * demo::kDemoHonor);
    EXPECT_EQ(std::string(regions[0].Bytes.begin(), regions[0].Bytes.end()), testing::LittleEndian(-9'000'000'000, 8));
    EXPECT_EQ(GlobalValue(g, demo::kDemoHonor), -9'000'000'000);
}

// Both -1 and the count, 12, fall outside 0 to 11. Each throws EditorError stating the count and
// range, and the refused sets leave no region.
TEST(GlobalVariablesTest, AValueTheSaveDoesNotHoldIsRefusedWithTheCount) {
    LoadedGlobals loaded;
    for (const int k : {-1, demo::kDemoVariableCount}) {
        try {
            SetGlobalVariable(loaded.globals, k, 1);
            FAIL() << "accepted " << k;
        } catch (const EditorError& error) {
            EXPECT_EQ(std::string(error.what()), "There is no global variable " + std::to_string(k) +
                                                     " in this save: it holds 12, numbered from 0 to 11");
        }
    }
    EXPECT_TRUE(GlobalVariableRegions(loaded.globals).empty());
}

struct ValueCase {
    const char* text;
    std::optional<std::int64_t> value;  // nullopt: refused
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
};

class GlobalValueTextTest : public ::testing::TestWithParam<ValueCase> {};

// The error names the variable passed in and repeats the text as typed.
TEST_P(GlobalValueTextTest, IsASigned64BitIntegerOrAnErrorNamingTheVariable) {
    const ValueCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(GlobalValueOf("player_honor", c.text), *c.value);
        return;
    }
    try {
        GlobalValueOf("player_honor", c.text);
        FAIL() << "accepted '" << c.text << "'";
    } catch (const EditorError& error) {
        EXPECT_EQ(std::string(error.what()), "player_honor must be a whole number from -9223372036854775808 to "
                                             "9223372036854775807, not " + std::string(c.text));
    }
}

// Decimal text is accepted across the full int64 range, and so is hex after "$" or "0x".
// "$FFFFFFFFFFFFFFFF" is read as a 64-bit pattern, which gives -1. One past either end, hex beyond
// 64 bits, empty text, fractions, letters and a trailing space are all refused.
INSTANTIATE_TEST_SUITE_P(Table, GlobalValueTextTest, ::testing::Values(
    ValueCase{"12", 12}, ValueCase{"-3", -3}, ValueCase{"5400000000", 5'400'000'000},
    ValueCase{"9223372036854775807", INT64_MAX}, ValueCase{"-9223372036854775808", INT64_MIN},
    ValueCase{"$FFFFFFFFFFFFFFFF", -1}, ValueCase{"0x10", 16},
    ValueCase{"9223372036854775808", std::nullopt}, ValueCase{"-9223372036854775809", std::nullopt},
    ValueCase{"$10000000000000000", std::nullopt}, ValueCase{"", std::nullopt}, ValueCase{"1.5", std::nullopt},
    ValueCase{"abc", std::nullopt}, ValueCase{"12 ", std::nullopt}));

}  // namespace
}  // namespace vantorel
