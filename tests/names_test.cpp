#include "save/names.h"
#include "text/error.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

struct SpacingCase {
    const char* typed;
    const char* saved;
};

class SavedNameTest : public ::testing::TestWithParam<SpacingCase> {};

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

TEST(SavedNameTest, RefusesWhatTheSaveCannotHold) {
    for (const std::string& name : {std::string(), std::string("a\nb"), std::string("a\x7f"), std::string("\xFF\xFE"),
                                    std::string(129, 'x')})
        EXPECT_THROW(SavedName(name), EditorError) << name;
    EXPECT_EQ(SavedName(std::string(128, 'x')).size(), 128u);
}

}  // namespace
}  // namespace vantorel
