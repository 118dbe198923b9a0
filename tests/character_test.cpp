#include "demo/game_save.h"
#include "save/character.h"
#include "save/save_layout.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>


namespace vantorel {
namespace {

struct LoadedCharacter {
    explicit LoadedCharacter(std::string bytes, std::int32_t troop = 0) {
        stream.LoadFromBytes(std::move(bytes));
        layout = WalkSave(stream.Bytes(), [] {});
        if (const HeroTroop* hero = layout.Exact ? layout.Hero(troop) : nullptr) LoadCharacter(stream, *hero, character, [] {});
    }
    std::string Saved() {
        EncodeCharacter(character);
        WriteRegions(stream, CharacterRegions(character), [] {});
        return std::string(stream.Bytes());
    }
    SaveStream stream;
    SaveLayout layout;
    Character character;
};

std::string Field(const Character& character, std::string_view name) {
    return character.FieldText[static_cast<std::size_t>(FindCharacterField(name))];
}

// ---- what the real saves hold

TEST(RealCharacterTest, ReadsTheValuesOfBothNativeSaves) {
    VANTOREL_REQUIRE_REALDATA();
    const auto saves = testing::RealDataDir() / "native/Savegames/Native";
    const LoadedCharacter first(testing::ReadHostFile(saves / "sg00.sav"));
    const Character& c = first.character;
    ASSERT_TRUE(c.Offered);
    for (const auto& [name, value] : {std::pair{"gold", "73"}, {"experience", "1014441"}, {"level", "36"},
                                      {"skill_points", "0"}, {"attribute_points", "0"}, {"proficiency_points", "0"},
                                      {"strength", "32"}, {"agility", "12"}, {"intelligence", "15"}, {"charisma", "10"}})
        EXPECT_EQ(Field(c, name), value) << name;
    EXPECT_NEAR(std::stod(Field(c, "health")), 31.81, 0.01);
    EXPECT_NEAR(std::stod(Field(c, "one_handed")), 129.215, 0.001);
    EXPECT_NEAR(std::stod(Field(c, "archery")), 155.138, 0.001);
    EXPECT_EQ(c.SkillLevel[0], 3) << "trade";
    EXPECT_EQ(c.SkillLevel[1], 3) << "leadership";
    EXPECT_EQ(c.SkillLevel[35], 6) << "power strike";
    EXPECT_EQ(c.SkillLevel[36], 4) << "ironflesh";

    const LoadedCharacter second(testing::ReadHostFile(saves / "sg01.sav"));
    const Character& d = second.character;
    for (const auto& [name, value] : {std::pair{"gold", "430"}, {"experience", "218"}, {"level", "1"},
                                      {"proficiency_points", "1"}, {"strength", "13"}, {"agility", "5"},
                                      {"intelligence", "6"}, {"charisma", "10"}})
        EXPECT_EQ(Field(d, name), value) << name;
    EXPECT_NEAR(std::stod(Field(d, "health")), 51.135, 0.001);
    EXPECT_NEAR(std::stod(Field(d, "one_handed")), 77.846, 0.001);
    EXPECT_EQ(d.SkillLevel[1], 3);
    EXPECT_EQ(d.SkillLevel[35], 4);
    EXPECT_EQ(d.SkillLevel[36], 4);
}

// ---- each field written in place

struct FieldEdit {
    const char* name;  // the field
    const char* typed;
    const char* reads;  // as a fresh load shows it
    std::int32_t troop = 0;
    friend void PrintTo(const FieldEdit& c, std::ostream* os) { *os << c.name; }
};

class FieldEditTest : public ::testing::TestWithParam<FieldEdit> {};

TEST_P(FieldEditTest, ChangesOnlyTheFieldsOwnBytes) {
    const demo::BuiltSave built = demo::DemoSave();
    LoadedCharacter loaded(built.bytes, GetParam().troop);
    ASSERT_TRUE(loaded.character.Offered);
    const int field = FindCharacterField(GetParam().name);
    loaded.character.FieldText[static_cast<std::size_t>(field)] = GetParam().typed;
    const std::string saved = loaded.Saved();
    const std::int32_t at = loaded.character.FieldPos[static_cast<std::size_t>(field)];
    const std::size_t size = CharacterFields()[static_cast<std::size_t>(field)].Kind == FieldKind::Int64 ? 8 : 4;
    EXPECT_EQ(testing::SaveProblems(built.bytes, saved, {{at, saved.substr(static_cast<std::size_t>(at), size)}}), "")
        << "only the field's own bytes change";
    const LoadedCharacter again(saved, GetParam().troop);
    ASSERT_TRUE(again.layout.Exact);
    EXPECT_EQ(Field(again.character, GetParam().name), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(EveryField, FieldEditTest, ::testing::Values(
    FieldEdit{"gold", "100000", "100000"}, FieldEdit{"experience", "2147483647", "2147483647"},
    FieldEdit{"health", "60.25", "60.25"}, FieldEdit{"level", "63", "63"}, FieldEdit{"skill_points", "4", "4"},
    FieldEdit{"attribute_points", "0", "0"}, FieldEdit{"proficiency_points", "$10", "16"},
    FieldEdit{"strength", "30", "30"}, FieldEdit{"agility", "21", "21"}, FieldEdit{"intelligence", "+8", "8"},
    FieldEdit{"charisma", "12", "12"}, FieldEdit{"one_handed", "300", "300"}, FieldEdit{"two_handed", "0.5", "0.5"},
    FieldEdit{"polearms", "10000", "10000"}, FieldEdit{"archery", "155.138", "155.138"},
    FieldEdit{"crossbows", ".75", "0.75"}, FieldEdit{"throwing", "0", "0"}, FieldEdit{"firearms", "1.", "1"},
    FieldEdit{"relation", "-100", "-100", demo::kDemoCompanion}),  // his 5 sign-extended to -100
    testing::CaseName);

// A zero typed with a sign for any decimal field is written as 0 (00 00 00 00), not as -0
// (00 00 00 80), and reads back as "0".
class NegativeZeroTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NegativeZeroTest, IsWrittenAsZero) {
    const demo::BuiltSave built = demo::DemoSave();
    LoadedCharacter loaded(built.bytes, 0);
    ASSERT_TRUE(loaded.character.Offered);
    std::vector<int> decimals;
    for (std::size_t i = 0; i < CharacterFields().size(); ++i)
        if (CharacterFields()[i].Kind == FieldKind::Float && !CharacterFields()[i].LowestExcluded) decimals.push_back(static_cast<int>(i));
    ASSERT_EQ(decimals.size(), 7u) << "the seven proficiencies";
    for (const int field : decimals) loaded.character.FieldText[static_cast<std::size_t>(field)] = GetParam();
    const std::string saved = loaded.Saved();
    const LoadedCharacter again(saved, 0);
    for (const int field : decimals) {
        const std::int32_t at = loaded.character.FieldPos[static_cast<std::size_t>(field)];
        EXPECT_EQ(saved.substr(static_cast<std::size_t>(at), 4), std::string(4, '\0')) << CharacterFields()[static_cast<std::size_t>(field)].Name;
        EXPECT_EQ(again.character.FieldText[static_cast<std::size_t>(field)], "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, NegativeZeroTest, ::testing::Values("-0", "-0.0", "-.0", "-000.", "+0"),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

// A hero's value comes from its loaded character when there is one, else from the image;
// the relation is a signed 64-bit slot.
TEST(CharacterTest, AHerosValueIsTheLoadedOneOrElseTheImages) {
    demo::GameSave save = demo::DemoPlayer();
    save.TroopAt(demo::kDemoLord).level = 27;
    const LoadedCharacter lord(save.Build().bytes, demo::kDemoLord);
    const HeroTroop& hero = *lord.layout.Hero(demo::kDemoLord);
    const std::string_view image = lord.stream.Bytes();
    const int level = FindCharacterField("level");
    EXPECT_EQ(HeroFieldValue(nullptr, image, hero, level), 27);
    EXPECT_EQ(HeroFieldValue(nullptr, image, hero, kRelationField), -12);
    EXPECT_EQ(HeroFieldValue(nullptr, image, hero, FindCharacterField("health")), std::nullopt) << "a float";
    EXPECT_EQ(HeroFieldValue(nullptr, image.substr(0, static_cast<std::size_t>(hero.LevelPos) + 2), hero, level), std::nullopt);
    Character edited = lord.character;
    edited.FieldText[static_cast<std::size_t>(level)] = "30";
    EXPECT_EQ(HeroFieldValue(&edited, image, hero, level), 30);
    edited.FieldText[static_cast<std::size_t>(level)] = "3x";
    EXPECT_EQ(HeroFieldValue(&edited, image, hero, level), std::nullopt);
}

TEST(CharacterTest, SkillsChangeTheirOwnNibbleAndInactiveOnesKeepTheirBits) {
    const demo::BuiltSave built = demo::DemoSave();
    LoadedCharacter loaded(built.bytes);
    EXPECT_EQ(loaded.character.SkillLevel[3], 5) << "a reserved skill as the demo holds it";
    loaded.character.SkillLevel[1] = 7;
    loaded.character.SkillLevel[36] = 15;
    const std::int32_t skills = loaded.character.SkillsPos;
    EXPECT_EQ(testing::SaveProblems(built.bytes, loaded.Saved(),
                                    {{skills, testing::LittleEndian(0x5071, 4)}, {skills + 16, testing::LittleEndian(0xF4000, 4)}}),
              "");
}

TEST(CharacterTest, AnUneditedCharacterKeepsEveryByteEvenOutsideTheRanges) {
    demo::GameSave save = demo::DemoPlayer();
    for (const std::int32_t troop : {0, demo::kDemoCompanion}) {
        save.TroopAt(troop).health = 0.f;  // below what an edit may give
        save.TroopAt(troop).level = 90;
        save.TroopAt(troop).proficiencies[0] = 129.21478f;
    }
    save.TroopAt(demo::kDemoCompanion).slots[kRelationSlot] = std::int64_t{1} << 40;
    const std::string bytes = save.Build().bytes;
    for (const std::int32_t troop : {0, demo::kDemoCompanion}) {
        LoadedCharacter loaded(bytes, troop);
        EXPECT_EQ(loaded.Saved(), bytes) << "troop " << troop;
    }
}

// ---- the face: the player's in its record and in the copy at the file's end, another
// hero's in its record only

constexpr FaceWords kDefaultFace = {0x180000001, 0x36db6db6db6db6db, 0x1db6db, 0};  // a new player's
constexpr FaceWords kOtherFace = {0x0123456789abcdef, 0xfedcba9876543210, 0x1111111111111111, 0x8000000000000001};

struct FaceSave {
    const char* name;
    const char* file;  // a real save of Native; nullptr for the demo
    std::int32_t companion;
    friend void PrintTo(const FaceSave& c, std::ostream* os) { *os << c.name; }
};

class FaceEditTest : public ::testing::TestWithParam<FaceSave> {
protected:
    void SetUp() override {
        if (!GetParam().file) {
            original = demo::DemoSave().bytes;
            return;
        }
        VANTOREL_REQUIRE_REALDATA();
        original = testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / GetParam().file);
    }
    // The hero's face as its record holds it.
    FaceWords Read(std::int32_t troop) const {
        const SaveLayout layout = WalkSave(original, [] {});
        const HeroTroop* hero = layout.Hero(troop);
        std::array<std::uint8_t, kFaceBytes> bytes{};
        std::memcpy(bytes.data(), original.data() + hero->FaceKeysPos, bytes.size());
        return FaceWordsOf(bytes);
    }
    std::string original;
};

TEST_P(FaceEditTest, ThePlayersFaceChangesInBothPlacesAndAnotherHerosInItsOwn) {
    // The player's code in capitals without 0x, the companion's in lowercase with it.
    const std::tuple<std::int32_t, const char*, FaceWords> edits[] = {
        {0, "000000018000000136DB6DB6DB6DB6DB00000000001DB6DB0000000000000000", kDefaultFace},
        {GetParam().companion, "0x0123456789abcdeffedcba987654321011111111111111118000000000000001", kOtherFace}};
    for (const auto& [troop, typed, words] : edits) {
        SCOPED_TRACE(troop);
        LoadedCharacter loaded(original, troop);
        ASSERT_TRUE(loaded.character.Offered);
        EXPECT_EQ(Field(loaded.character, "face"), FaceCodeText(Read(troop))) << "the face as read";
        loaded.character.FieldText[kFaceField] = typed;
        std::vector<std::string> written;
        const std::string saved = loaded.Saved();
        for (const EditedRegion& region : CharacterRegions(loaded.character))
            if (region.Name.find("face") != std::string::npos) written.push_back(region.Name);
        const std::vector<std::string> named = troop == 0 ? std::vector<std::string>{"the player's face", "the player's face copy"}
                                                          : std::vector<std::string>{"troop " + std::to_string(troop) + "'s face"};
        EXPECT_EQ(written, named) << "one edit, named after the hero";
        EXPECT_EQ(testing::SaveProblems(original, saved, testing::FaceEdit(original, troop, words)), "");
        EXPECT_EQ(Field(LoadedCharacter(saved, troop).character, "face"), FaceCodeText(words)) << "read back in lowercase";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, FaceEditTest, ::testing::Values(
    FaceSave{"Demo", nullptr, demo::kDemoCompanion}, FaceSave{"Sg00", "sg00.sav", 336}, FaceSave{"Sg01", "sg01.sav", 336}),
    testing::CaseName);

TEST(CharacterTest, ReadsTheFaceAsItsCode) {
    const LoadedCharacter demo(demo::DemoSave().bytes);
    EXPECT_EQ(Field(demo.character, "face"), "0x123456789abcdef00fedcba9876543212468ace013579bdf0f1e2d3c4b5a6978");
}

// ---- checks

struct CheckCase {
    const char* name;
    const char* field;
    const char* typed;
    const char* error;  // nullptr: accepted
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// The checks are those of every hero; Borcha has every field.
TEST_P(CheckTest, NamesTheFieldAndItsRange) {
    const CheckCase& c = GetParam();
    static const LoadedCharacter borcha(demo::DemoSave().bytes, demo::kDemoCompanion);
    if (!c.error) {
        EXPECT_NO_THROW(CheckCharacterField(borcha.character, FindCharacterField(c.field), c.typed));
        return;
    }
    try {
        CheckCharacterField(borcha.character, FindCharacterField(c.field), c.typed);
        FAIL() << "accepted";
    } catch (const EditorError& e) {
        EXPECT_STREQ(e.what(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CheckTest, ::testing::Values(
    CheckCase{"GoldHighest", "gold", "2147483647", nullptr},
    CheckCase{"GoldNegative", "gold", "-1", "gold must be from 0 to 2147483647, not -1"},
    CheckCase{"GoldPastInt", "gold", "2147483648", "'2147483648' is not a valid integer value"},
    CheckCase{"LevelZero", "level", "0", "level must be from 1 to 63, not 0"},
    CheckCase{"Level64", "level", "64", "level must be from 1 to 63, not 64"},
    CheckCase{"LevelLetters", "level", "ten", "'ten' is not a valid integer value"},
    CheckCase{"HealthZero", "health", "0", "health must be greater than 0 and at most 100000, not 0"},
    CheckCase{"HealthTiny", "health", "0.001", nullptr},
    CheckCase{"HealthTooMuch", "health", "100000.5", "health must be greater than 0 and at most 100000, not 100000.5"},
    CheckCase{"HealthExponent", "health", "1e3", "'1e3' is not a valid floating point value"},
    CheckCase{"HealthComma", "health", "31,5", "'31,5' is not a valid floating point value"},
    CheckCase{"HealthBlank", "health", " 31", "' 31' is not a valid floating point value"},
    CheckCase{"ArcheryEmpty", "archery", "", "'' is not a valid floating point value"},
    CheckCase{"ArcheryDot", "archery", ".", "'.' is not a valid floating point value"},
    CheckCase{"ArcheryNegative", "archery", "-0.5", "archery must be from 0 to 10000, not -0.5"},
    CheckCase{"StrengthHex", "strength", "$FF", nullptr},
    CheckCase{"RelationLowest", "relation", "-100", nullptr},
    CheckCase{"RelationHighest", "relation", "$64", nullptr},
    CheckCase{"Relation101", "relation", "101", "relation must be from -100 to 100, not 101"},
    CheckCase{"RelationMinus101", "relation", "-101", "relation must be from -100 to 100, not -101"},
    CheckCase{"RelationFraction", "relation", "2.5", "'2.5' is not a valid integer value"},
    CheckCase{"FaceUpperCaseWithout0x", "face", "000000018000000136DB6DB6DB6DB6DB00000000001DB6DB0000000000000000", nullptr},
    CheckCase{"FaceShort", "face", "0x12",
              "face must be a face code as the game's face editor shows it: 64 hexadecimal digits (0-9, a-f, in either "
              "case), with or without 0x before them, not 0x12"}),
    testing::CaseName);

TEST(CharacterTest, ASaveWithoutItsStructureHasNoCharacter) {
    const LoadedCharacter loaded(std::string(4000, '\0'));
    EXPECT_FALSE(loaded.layout.Exact);
    EXPECT_FALSE(loaded.character.Offered);
}

}  // namespace
}  // namespace vantorel
