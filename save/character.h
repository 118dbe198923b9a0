#pragma once
// A hero's character: gold, experience, health, level, the three kinds of points, the
// four attributes, the seven weapon proficiencies, the face and the 48 four-bit skills of
// the troop's record, and for a hero other than the player the relation to the player,
// each read and written in place where the save's structure puts it.

#include "save/face_code.h"
#include "save/region.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/pump.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The fields every hero has; after them the relation, which the player has not.
inline constexpr int kCharacterFields = 19;
inline constexpr int kFaceField = kCharacterFields - 1;
inline constexpr int kRelationField = kCharacterFields;
inline constexpr int kHeroFields = kCharacterFields + 1;
inline constexpr int kSkillCount = 48;
inline constexpr int kSkillWords = 6;
// The most bytes a field takes: the face's.
inline constexpr std::size_t kFieldBytes = kFaceBytes;

// A face code is the text of the face's four words (save/face_code.h); it has no range.
enum class FieldKind { Int32, UInt32, Float, Int64, FaceCode };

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
// one-handed, two-handed, polearms, archery, crossbows, throwing, firearms, face; then the
// relation (a signed 64-bit slot).
const std::array<CharacterField, kHeroFields>& CharacterFields();
// The index of the field with that name; -1 for none.
int FindCharacterField(std::string_view name);

struct Character {
    bool Offered = false;  // only a save whose structure was recognised has one
    std::int32_t Troop = 0;  // the hero's troop; 0 for the player
    std::array<std::int32_t, kHeroFields> FieldPos{};
    std::array<std::array<std::uint8_t, kFieldBytes>, kHeroFields> FieldBytes{};  // the field's 4, 8 or 32 bytes first
    // Decimal texts and the face code, as read or as accepted; empty for a field the hero
    // does not have.
    std::array<std::string, kHeroFields> FieldText;
    // The player's face words 0 and 1 are copied near the file's end; -1 for another hero.
    std::int32_t FaceCopyPos = -1;
    std::string RelationRefusal;  // why the hero has no relation; empty when it has one
    std::int32_t SkillsPos = 0;
    std::array<std::uint8_t, 4 * kSkillWords> SkillBytes{};
    std::array<int, kSkillCount> SkillLevel{};

    bool Has(int field) const { return Offered && (field != kRelationField || RelationRefusal.empty()); }
};

// Reads every field of the hero where its hero block puts it. The player has no
// relation, nor has a hero whose record holds fewer slots than the relation's.
void LoadCharacter(SaveStream& stream, const HeroTroop& hero, Character& character, const Pump& pump);
// The hero's value of an integer field: the loaded character's text when one is offered
// (loaded may be nullptr), or else the bytes the image holds where the hero's record
// keeps the field. nullopt for a text that is no integer, a float field, or a field
// beyond the image.
std::optional<std::int64_t> HeroFieldValue(const Character* loaded, std::string_view image, const HeroTroop& hero, int field);
// Throws, for a text typed into the field: why the hero does not have the field; the
// conversion error for a text that is no number of the field's kind; an error naming
// the field and its range for a value outside it, or the form of a face code.
void CheckCharacterField(const Character& character, int field, std::string_view text);
// Sets the bytes from the changed texts and the skill levels; a text as read keeps its
// bytes. Throws as CheckCharacterField for a changed text.
void EncodeCharacter(Character& character);
// Every field the hero has and the skills, as EncodeCharacter set them, where they lie,
// named after the hero; for the player the face's copy too.
std::vector<EditedRegion> CharacterRegions(const Character& character);

// The heroes in the order the character window lists them: the player, the heroes of the
// main party in party order; then, by Native's occupation slot where the save's heroes
// keep it (a king or lord among them), the companions away, the kings and lords, and the
// ladies; then the other heroes; each group in troop order. image is the save's bytes.
std::vector<std::int32_t> HeroListOrder(const SaveLayout& layout, std::string_view image);

}  // namespace vantorel
