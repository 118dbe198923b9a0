/*
 * Checks SavedName, which turns a typed name into the text written to the save. A space follows
 * each CJK character, and a name that is already spaced keeps its spaces. Empty names, names that
 * are not UTF-8, names with control characters and names too long as written throw EditorError.
 * The refusal cases also check the Reason the error carries: its kind, the Rule broken and a
 * value.
 */
#include "save/names.h"
#include "text/error.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

// One typed name and the exact text SavedName must return for it.
struct SpacingCase {
    const char* typed;
    const char* saved;
};

class SavedNameTest : public ::testing::TestWithParam<SpacingCase> {};

// Each case compares the returned string byte for byte, spaces included.
TEST_P(SavedNameTest, EachCjkCharacterIsFollowedByASpaceAsTheChineseReleaseWritesIt) {
    EXPECT_EQ(SavedName(GetParam().typed), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Names, SavedNameTest, ::testing::Values(
    SpacingCase{"Ilsa", "Ilsa"},
    SpacingCase{"伊尔莎", "伊 尔 莎 "},
    SpacingCase{"伊 尔 莎 ", "伊 尔 莎 "},  // spaced already: kept, not doubled
    SpacingCase{"米乔德\xE3\x80\x80波耶", "米 乔 德\xE3\x80\x80波 耶 "},  // the ideographic space is a space
    SpacingCase{"Ilsa伊", "Ilsa伊 "},
    SpacingCase{"Вадим", "Вадим"}));

// std::string(129, 'x') is refused, but 128 is accepted below, so 128 bytes is the longest name
// allowed.
TEST(SavedNameTest, RefusesWhatTheSaveCannotHold) {
    for (const std::string& name : {std::string(), std::string("a\nb"), std::string("a\x7f"), std::string("\xFF\xFE"),
                                    std::string(129, 'x')})
        EXPECT_THROW(SavedName(name), EditorError) << name;
    EXPECT_EQ(SavedName(std::string(128, 'x')).size(), 128u);
}

// Each refusal names its rule, for a window's message; the byte of a control character and
// the bytes as written of a name too long.
struct RefusalCase {
    // The case's label, turned into the test's name by the lambda below.
    const char* name;
    std::string typed;
    Rule rule;
    // The value the Reason must carry, compared as a string.
    std::string value;
};

class NameRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// If SavedName returns, ADD_FAILURE reports it; if it throws, the kind, the rule and the value are
// each compared.
TEST_P(NameRefusalTest, NamesTheRuleBroken) {
    try {
        SavedName(GetParam().typed);
        ADD_FAILURE() << "not refused";
    } catch (const EditorError& error) {
        EXPECT_EQ(error.Reason().Kind, ProblemKind::Refused);
        EXPECT_EQ(error.Reason().Refusal, GetParam().rule);
        EXPECT_EQ(error.Reason().Value, GetParam().value);
    }
}

// For the tab in "Ils\ta" the value 3 is its position, counting from 0. For the long name, 100
// ASCII bytes plus 8 CJK characters of 3 bytes each and 8 added spaces make 132, past 128, though
// only 124 bytes were typed.
INSTANTIATE_TEST_SUITE_P(Names, NameRefusalTest, ::testing::Values(
    RefusalCase{"Empty", "", Rule::EmptyName, ""},
    RefusalCase{"NotUtf8", "ab\xFF", Rule::NameNotUtf8, ""},
    RefusalCase{"ControlCharacter", "Ils\ta", Rule::ControlCharacter, "3"},
    RefusalCase{"TooLongAsWritten", std::string(100, 'x') + "伊伊伊伊伊伊伊伊", Rule::NameTooLong, "132"}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vantorel
