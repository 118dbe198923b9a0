#pragma once
// The player's character: gold, experience, health, level, the three kinds of points,
// the four attributes, the seven weapon proficiencies and the 48 four-bit skills of
// troop 0's record, each read and written in place where the save's structure puts it.

#include "save/region.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

inline constexpr int kCharacterFields = 18;
inline constexpr int kSkillCount = 48;
inline constexpr int kSkillWords = 6;
inline constexpr int kHighestSkillLevel = 15;

enum class FieldKind { Int32, UInt32, Float };

struct CharacterField {
    std::string_view Name;  // as the command line names it
    FieldKind Kind;
    double Lowest, Highest;  // the accepted values
    bool LowestExcluded;     // values must lie above lowest
    std::int32_t HeroTroop::*Base;
    std::int32_t Step;  // the field lies at base + step
    std::string_view Group;  // where it is shown: "" (with the character), "attributes", "proficiencies"
};

// In the order of the character window: gold, experience, health, level, skill points,
// attribute points, proficiency points, strength, agility, intelligence, charisma,
// one-handed, two-handed, polearms, archery, crossbows, throwing, firearms.
const std::array<CharacterField, kCharacterFields>& CharacterFields();
// The index of the field with that name; -1 for none.
int FindCharacterField(std::string_view name);

struct Character {
    bool Offered = false;  // only a save whose structure was recognised has one
    std::array<std::int32_t, kCharacterFields> FieldPos{};
    std::array<std::array<std::uint8_t, 4>, kCharacterFields> FieldBytes{};
    std::array<std::string, kCharacterFields> FieldText;  // decimal texts, as read or as accepted
    std::int32_t SkillsPos = 0;
    std::array<std::uint8_t, 4 * kSkillWords> SkillBytes{};
    std::array<int, kSkillCount> SkillLevel{};
};

// Reads every field of the player where the layout puts it.
void LoadCharacter(SaveStream& stream, const SaveLayout& layout, Character& character, const Pump& pump);
// Throws the conversion error for a text that is no number of the field's kind, and an
// error naming the field and its range for a value outside it.
void CheckCharacterField(int field, std::string_view text);
// Sets the bytes from the changed texts and the skill levels; throws as
// CheckCharacterField for a changed text.
void EncodeCharacter(Character& character);
// Every field and the skills, as EncodeCharacter set them, where they lie.
std::vector<EditedRegion> CharacterRegions(const Character& character);

}  // namespace vantorel
