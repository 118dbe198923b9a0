/*
 * Reads a hero's character fields from the save, turns their bytes into text and back, and lists
 * the edited byte regions to write. One static table drives all of this: each entry holds a
 * field's name, kind, accepted range and position, found as a HeroTroop member plus a step.
 * LoadCharacter fills a Character with positions, bytes and texts. After the texts and skill
 * levels are edited, EncodeCharacter checks each changed text and rebuilds its bytes.
 * CharacterRegions then hands the positions and bytes back as regions. HeroListOrder builds the
 * order of heroes for the character window from the layout and the save image.
 */
#include "save/character.h"

#include "save/region.h"
#include "save/word.h"
#include "text/decimal.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

namespace vantorel {

namespace {

// The largest signed 32-bit value, kept as a double so it can be compared with parsed values; gold
// is unsigned but is capped by this too.
constexpr double kIntLimit = 2147483647;
constexpr double kRelationLimit = 100;

// Face fields take kFaceBytes, the relation 8 bytes, and every Int32, UInt32 or Float field 4
// bytes.
std::size_t SizeOf(const CharacterField& f) {
    if (f.Kind == FieldKind::FaceCode) return kFaceBytes;
    return f.Kind == FieldKind::Int64 ? 8 : 4;
}

std::string HeroName(std::int32_t troop) { return troop == 0 ? "the player" : "troop " + IntToStr(troop); }

// Float bounds are printed as floats; all other bounds are truncated to integers, so the
// relation's -100 shows as "-100".
std::string NumberText(const CharacterField& f, double v) {
    return f.Kind == FieldKind::Float ? FloatToStr(static_cast<float>(v)) : IntToStr(static_cast<std::int64_t>(v));
}

// Level reads "from 1 to 63"; health, whose lowest value is excluded, takes the "greater than ...
// and at most ..." form.
std::string RangeText(const CharacterField& f) {
    return (f.LowestExcluded ? "greater than " + NumberText(f, f.Lowest) + " and at most " : "from " + NumberText(f, f.Lowest) + " to ") +
           NumberText(f, f.Highest);
}

Problem FieldRangeProblem(const CharacterField& f, std::string_view text) {
    return {.Kind = ProblemKind::OutOfRange, .Value = std::string(text), .Lowest = NumberText(f, f.Lowest),
            .Highest = NumberText(f, f.Highest), .LowestExcluded = f.LowestExcluded};
}

// Every integer kind, including the 64-bit relation, is parsed with StrToInt, and the result is
// widened to a double to compare with the table's bounds.
double ValueOf(const CharacterField& f, std::string_view text) {
    if (f.Kind == FieldKind::Float) return StrToFloat(text);
    return StrToInt(text);
}

using FieldBytes = std::array<std::uint8_t, kFieldBytes>;

// Only the leading bytes that the field's kind uses are read. memcpy is used so the field array
// needs no alignment for the value's type.
std::string TextOf(const CharacterField& f, const FieldBytes& bytes) {
    switch (f.Kind) {
    case FieldKind::Int32: {
        std::int32_t value;
        std::memcpy(&value, bytes.data(), 4);
        return IntToStr(value);
    }
    case FieldKind::UInt32: {
        std::uint32_t value;
        std::memcpy(&value, bytes.data(), 4);
        return IntToStr(value);
    }
    case FieldKind::Float: {
        float value;
        std::memcpy(&value, bytes.data(), 4);
        return FloatToStr(value);
    }
    case FieldKind::Int64: {
        std::int64_t value;
        std::memcpy(&value, bytes.data(), 8);
        return IntToStr(value);
    }
    case FieldKind::FaceCode: return FaceCodeText(FaceWordsOf(std::span(bytes).first<kFaceBytes>()));
    }
    // Reached only by an enum value outside the listed kinds.
    return {};
}

// The 64-bit field takes the value sign-extended. A face code was checked.
FieldBytes BytesOf(const CharacterField& f, std::string_view text) {
    // The array starts zeroed, so the bytes past the field's size stay zero.
    FieldBytes bytes{};
    if (f.Kind == FieldKind::FaceCode) {
        // EncodeCharacter runs CheckCharacterField before this, so the parse has already succeeded
        // here.
        const auto face = FaceBytesOf(*ParseFaceCode(text));
        std::copy(face.begin(), face.end(), bytes.begin());
    } else if (f.Kind == FieldKind::Float) {
        const float value = StrToFloat(text);
        std::memcpy(bytes.data(), &value, 4);
    } else {
        // The first SizeOf(f) bytes of the 64-bit value are copied; on a little-endian host a
        // 32-bit field gets its low four bytes, so gold 1000 becomes e8 03 00 00.
        const std::int64_t value = StrToInt(text);
        std::memcpy(bytes.data(), &value, SizeOf(f));
    }
    return bytes;
}

// The text a field shows as read: empty for a field the hero does not have.
std::string TextAsRead(const Character& character, std::size_t i) {
    // Derived from the current bytes rather than stored text. Once EncodeCharacter has rewritten a
    // field, the new text counts as read, and a second encode skips it.
    return character.Has(static_cast<int>(i)) ? TextOf(CharacterFields()[i], character.FieldBytes[i]) : std::string();
}

void CheckFaceCode(std::string_view text) {
    if (!ParseFaceCode(text))
        throw EditorError("face must be a face code as the game's face editor shows it: 64 hexadecimal digits "
                          "(0-9, a-f, in either case), with or without 0x before them, not " + std::string(text),
                          {.Kind = ProblemKind::Refused, .Refusal = Rule::FaceCode, .Value = std::string(text)});
}

// An empty result means the relation is offered, and Character::Has relies on that. The relation
// slot must index inside the record, so a hero with exactly kRelationSlot slots is refused.
std::string RelationRefusal(const HeroTroop& hero) {
    if (hero.Troop == 0) return "the player has no relation: relation is offered for the other heroes";
    if (hero.NumSlots <= kRelationSlot)
        return HeroName(hero.Troop) + " has no relation: its record holds " + IntToStr(hero.NumSlots) +
               " slots, and relation is slot " + IntToStr(kRelationSlot);
    return {};
}

// Eight four-bit skills share each 32-bit word, which gives 48 skills in six words. Skill 10 lies
// in word 1 at shift 8, bits 8 to 11.
int SkillLevelOf(const std::array<std::uint8_t, 4 * kSkillWords>& words, int skill) {
    std::uint32_t word;
    std::memcpy(&word, words.data() + 4 * (skill / 8), 4);
    return static_cast<int>(word >> (4 * (skill % 8)) & 0xF);
}

// Only this skill's nibble is cleared and set, so the other seven skills in the word are kept. A
// level is masked to four bits, so 17 is stored as 1.
void PutSkillLevel(std::array<std::uint8_t, 4 * kSkillWords>& words, int skill, int level) {
    std::uint32_t word;
    std::memcpy(&word, words.data() + 4 * (skill / 8), 4);
    const int shift = 4 * (skill % 8);
    word = (word & ~(0xFu << shift)) | static_cast<std::uint32_t>(level & 0xF) << shift;
    std::memcpy(words.data() + 4 * (skill / 8), &word, 4);
}

}  // namespace

const std::array<CharacterField, kHeroFields>& CharacterFields() {
    using P = HeroTroop;
    // Built once on first call. The order must match the header's indices: face at 18 (kFaceField)
    // and relation at 19 (kRelationField). The three point counts share PointsPos at steps 0, 4
    // and 8. The relation lies at 4 + 8 * kRelationSlot in the record.
    static const std::array<CharacterField, kHeroFields> fields{{
        {"gold", FieldKind::UInt32, 0, kIntLimit, false, &P::GoldPos, 0, ""},
        {"experience", FieldKind::Int32, 0, kIntLimit, false, &P::ExperiencePos, 0, ""},
        {"health", FieldKind::Float, 0, 100000, true, &P::HealthPos, 0, ""},
        {"level", FieldKind::Int32, 1, 63, false, &P::LevelPos, 0, ""},
        {"skill_points", FieldKind::Int32, 0, kIntLimit, false, &P::PointsPos, 0, ""},
        {"attribute_points", FieldKind::Int32, 0, kIntLimit, false, &P::PointsPos, 4, ""},
        {"proficiency_points", FieldKind::Int32, 0, kIntLimit, false, &P::PointsPos, 8, ""},
        {"strength", FieldKind::Int32, 0, kIntLimit, false, &P::AttributesPos, 0, "attributes"},
        {"agility", FieldKind::Int32, 0, kIntLimit, false, &P::AttributesPos, 4, "attributes"},
        {"intelligence", FieldKind::Int32, 0, kIntLimit, false, &P::AttributesPos, 8, "attributes"},
        {"charisma", FieldKind::Int32, 0, kIntLimit, false, &P::AttributesPos, 12, "attributes"},
        {"one_handed", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 0, "proficiencies"},
        {"two_handed", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 4, "proficiencies"},
        {"polearms", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 8, "proficiencies"},
        {"archery", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 12, "proficiencies"},
        {"crossbows", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 16, "proficiencies"},
        {"throwing", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 20, "proficiencies"},
        {"firearms", FieldKind::Float, 0, 10000, false, &P::ProficienciesPos, 24, "proficiencies"},
        {"face", FieldKind::FaceCode, 0, 0, false, &P::FaceKeysPos, 0, ""},
        {"relation", FieldKind::Int64, -kRelationLimit, kRelationLimit, false, &P::RecordPos, 4 + 8 * kRelationSlot, ""},
    }};
    return fields;
}

// A linear, case-sensitive match over the twenty names.
int FindCharacterField(std::string_view name) {
    for (int i = 0; i < kHeroFields; ++i)
        if (CharacterFields()[static_cast<std::size_t>(i)].Name == name) return i;
    return -1;
}

void LoadCharacter(SaveStream& stream, const HeroTroop& hero, Character& character, const Pump& pump) {
    // Reset first so nothing from a hero loaded earlier survives. Offered and RelationRefusal must
    // be set before the loop, because Has consults both.
    character = Character{};
    character.Troop = hero.Troop;
    character.RelationRefusal = RelationRefusal(hero);
    character.Offered = true;
    for (std::size_t i = 0; i < kHeroFields; ++i) {
        if (!character.Has(static_cast<int>(i))) continue;
        const CharacterField& f = CharacterFields()[i];
        character.FieldPos[i] = hero.*f.Base + f.Step;
        ReadRegion(stream, character.FieldPos[i], std::span(character.FieldBytes[i]).first(SizeOf(f)), pump);
        character.FieldText[i] = TextOf(f, character.FieldBytes[i]);
    }
    // Only the player gets a copy position, measured back from the stream's end; every other hero
    // keeps the -1 set by the reset.
    if (hero.Troop == 0) character.FaceCopyPos = stream.Size() - kFaceKeysCopyFromEnd;
    character.SkillsPos = hero.SkillsPos;
    ReadRegion(stream, character.SkillsPos, character.SkillBytes, pump);
    for (int skill = 0; skill < kSkillCount; ++skill)
        character.SkillLevel[static_cast<std::size_t>(skill)] = SkillLevelOf(character.SkillBytes, skill);
}

void CheckCharacterField(const Character& character, int field, std::string_view text) {
    // Checked before the value, so a refused relation reports why the hero lacks it rather than a
    // range error.
    if (field == kRelationField && !character.RelationRefusal.empty()) throw EditorError(character.RelationRefusal);
    const CharacterField& f = CharacterFields()[static_cast<std::size_t>(field)];
    if (f.Kind == FieldKind::FaceCode) return CheckFaceCode(text);
    const double value = ValueOf(f, text);
    // For health, whose lowest value is excluded, 0 is refused and 0.5 accepted; for level, 64
    // fails the upper test and 63 passes.
    const bool above = f.LowestExcluded ? value > f.Lowest : value >= f.Lowest;
    if (!above || value > f.Highest)
        throw EditorError(std::string(f.Name) + " must be " + RangeText(f) + ", not " + std::string(text), FieldRangeProblem(f, text));
}

void EncodeCharacter(Character& character) {
    for (std::size_t i = 0; i < kHeroFields; ++i) {
        // Fields the hero lacks have empty text, TextAsRead also gives empty text for them, and so
        // they are skipped.
        const std::string& text = character.FieldText[i];
        // A value as read keeps its bytes, even one outside the range an edit may give.
        if (text == TextAsRead(character, i)) continue;
        CheckCharacterField(character, static_cast<int>(i), text);
        character.FieldBytes[i] = BytesOf(CharacterFields()[i], text);
    }
    // Every skill is written back; a level left unchanged rewrites the same nibble.
    for (int skill = 0; skill < kSkillCount; ++skill)
        PutSkillLevel(character.SkillBytes, skill, character.SkillLevel[static_cast<std::size_t>(skill)]);
}

namespace {

template <typename T>
std::optional<std::int64_t> WideImageValue(std::string_view image, std::int32_t pos) {
    const std::optional<T> value = ImageValue<T>(image, pos);
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

}  // namespace

std::optional<std::int64_t> HeroFieldValue(const Character* loaded, std::string_view image, const HeroTroop& hero, int field) {
    if (loaded != nullptr && loaded->Offered) {
        const std::string& text = loaded->FieldText[static_cast<std::size_t>(field)];
        std::int64_t value = 0;
        // The whole text must parse as an integer, so a float text such as "12.5" or a face code
        // gives nullopt, as does the empty text of a field the hero lacks.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    const CharacterField& f = CharacterFields()[static_cast<std::size_t>(field)];
    // Same position rule as LoadCharacter, applied to the image directly; unsigned gold is widened
    // without loss.
    const std::int32_t pos = hero.*f.Base + f.Step;
    switch (f.Kind) {
        case FieldKind::Int32: return WideImageValue<std::int32_t>(image, pos);
        case FieldKind::UInt32: return WideImageValue<std::uint32_t>(image, pos);
        case FieldKind::Int64: return WideImageValue<std::int64_t>(image, pos);
        case FieldKind::Float:
        case FieldKind::FaceCode: break;
    }
    return std::nullopt;
}

std::vector<EditedRegion> CharacterRegions(const Character& character) {
    const std::string hero = HeroName(character.Troop) + "'s ";
    std::vector<EditedRegion> regions;
    for (std::size_t i = 0; i < kHeroFields; ++i) {
        if (!character.Has(static_cast<int>(i))) continue;
        const CharacterField& f = CharacterFields()[i];
        // Only the first SizeOf(f) bytes of each field form its region; a refused relation yields
        // no region.
        regions.push_back({hero + std::string(f.Name), character.FieldPos[i], std::span(character.FieldBytes[i]).first(SizeOf(f))});
    }
    // The player's face is one edit in two places: its words 0 and 1 in the copy as well.
    if (character.FaceCopyPos >= 0) {
        const auto face = std::span(character.FieldBytes[kFaceField]);
        // The copy region takes the first kFaceKeysCopySize bytes of the face field, so it always
        // matches the face as encoded.
        regions.push_back({hero + "face copy", character.FaceCopyPos, face.first<kFaceKeysCopySize>()});
    }
    regions.push_back({hero + "skills", character.SkillsPos, character.SkillBytes});
    return regions;
}

std::vector<std::int32_t> HeroListOrder(const SaveLayout& layout, std::string_view image) {
    std::vector<std::int32_t> order;
    if (layout.Heroes.empty()) return order;
    order.reserve(layout.Heroes.size());
    // Indexed by troop id to keep each troop once; add expects every troop to be below
    // TroopHero.size().
    std::vector<bool> listed(layout.TroopHero.size(), false);
    const auto add = [&](std::int32_t troop) {
        if (listed[static_cast<std::size_t>(troop)]) return;
        listed[static_cast<std::size_t>(troop)] = true;
        order.push_back(troop);
    };
    add(0);
    for (const StackLayout& stack : layout.Stacks())
        if (layout.Hero(stack.Troop) != nullptr) add(stack.Troop);
    std::vector<std::int64_t> occupation;
    occupation.reserve(layout.Heroes.size());
    for (const HeroTroop& hero : layout.Heroes) {
        const std::optional<std::int64_t> value =
            hero.HasSlot(kOccupationSlot) ? ImageValue<std::int64_t>(image, hero.SlotPos(kOccupationSlot)) : std::nullopt;
        // -1 stands for a hero with no occupation slot or an unreadable one, so that hero matches
        // no group.
        occupation.push_back(value.value_or(-1));
    }
    // The occupation groups apply only when some hero has the kingdom-hero occupation. Otherwise
    // the heroes not yet listed follow in layout order.
    if (std::ranges::find(occupation, kKingdomHeroOccupation) != occupation.end())
        for (const std::int64_t first : {kCompanionOccupation, kKingdomHeroOccupation, kKingdomLadyOccupation})
            for (std::size_t i = 0; i < layout.Heroes.size(); ++i)
                if (occupation[i] == first) add(layout.Heroes[i].Troop);
    for (const HeroTroop& hero : layout.Heroes) add(hero.Troop);
    return order;
}

}  // namespace vantorel
