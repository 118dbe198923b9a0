/*
 * Tests that skills load from a skills.txt file, with names taken from a language CSV, and tests
 * the limit on a skill's level. Each case writes its files into a temporary directory and calls
 * Load, which fills skills with one row per skill and fills definitions with flags and maximums.
 */
#include "catalog/skills.h"
#include "platform/host_fs.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

class SkillsTest : public ::testing::Test {
protected:
    SkillsTest() {
        folders.ProgramDir = host::ToEditorPath(dir.Path().string()) + "\\";
        folders.ModuleName = "Mod";
        folders.LangPrimary = "cns";
        folders.LangSecondary = "cnt";
    }
    void Load() { LoadSkills(SystemCodePage(), folders, scratch, skills, definitions, [] {}); }
    testing::TempDir dir;
    GameFolders folders;
    RowList scratch, skills;
    std::vector<SkillDefinition> definitions;
};

// Each line after the count holds an identifier, two text fields, the flags and the maximum. The
// last line's leading spaces check that indentation is accepted.
constexpr const char* kSkills =
    "3\r\nskl_trade Trade 19 10 Trade_desc\r\nskl_reserved_1 Reserved_Skill_1 259 10 _\r\n"
    "  skl_power_strike Power_Strike 1 8 Strike\r\n";

TEST_F(SkillsTest, NamesEachSkillAndKeepsItsFlagsAndMaximum) {
    dir.Write("Modules/Mod/skills.txt", kSkills);
    // Only Native's language file exists, yet its names still apply to the Mod module.
    dir.Write("Modules/Native/languages/cns/skills.csv",
              "\xEF\xBB\xBFskl_trade|\xE4\xBA\xA4 \xE6\x98\x93 \r\nskl_trade_desc|x\r\nskl_power_strike|\xE5\xBC\xBA \xE5\x87\xBB\r\n");
    Load();
    // A row is the identifier followed by a bar and the name exactly as written, trailing space
    // included. With no name, it is the identifier and one space.
    EXPECT_EQ(skills.Rows(), (std::vector<std::string>{SystemCodePage().FromUtf8("skl_trade|交 易 "), "skl_reserved_1 ",
                                                       SystemCodePage().FromUtf8("skl_power_strike|强 击")}));
    ASSERT_EQ(definitions.size(), 3u);
    EXPECT_TRUE(definitions[0].Active());
    EXPECT_EQ(definitions[0].maximum, 10);
    EXPECT_FALSE(definitions[1].Active());
    EXPECT_EQ(definitions[2].flags, 1);
    EXPECT_EQ(definitions[2].maximum, 8);
    EXPECT_EQ(scratch.Count(), 0);
}

TEST_F(SkillsTest, NativesFileStandsInForTheModulesAndNoFileMeansNoSkills) {
    Load();
    EXPECT_EQ(skills.Count(), 0);
    EXPECT_TRUE(definitions.empty());
    // Mod has no skills.txt of its own, so Native's file is read.
    dir.Write("Modules/Native/skills.txt", kSkills);
    Load();
    EXPECT_EQ(skills.Count(), 3);
    EXPECT_EQ(skills.Row(0), "skl_trade ") << "without a names file, the identifier";
}

TEST(SkillLimitTest, IsTheModulesMaximumWithinTheSavesFourBits) {
    const std::vector<SkillDefinition> skills = {{0, 10}, {0, 20}, {0, -3}};
    // A maximum of 20 becomes 15 and -3 becomes 0. Indexes 3 and -1 are outside the list and give
    // 0.
    for (const auto& [skill, limit] : {std::pair{0, 10}, {1, 15}, {2, 0}, {3, 0}, {-1, 0}})
        EXPECT_EQ(SkillLimit(skills, skill), limit) << "skill " << skill;
}

}  // namespace
}  // namespace vantorel
