#pragma once
// What changed between two saves, by their structure: both are walked, their sections
// and records paired by the walk, and each kind of change (a hero's character, the
// inventory, the equipment, the members, the factions' relations, ...) is one entry of
// a table of diff sections. The bytes that differ outside the listed changes are
// counted by the save's section they lie in.
//
// A change gives its subject, field and values by number and by what the number is of
// (a troop, an item, a faction ...); the caller names them through its catalogues.

#include "save/save_layout.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// What the numbers of one kind stand for (troops, items, parties ...), so that a catalogue
// can name them: one object a kind of number, defined with the diff section that lists it
// (a kind of record with numbers of its own defines theirs in its own file, as the quests
// do); the application's view of a kind registers the catalogue that names them.
struct DiffNumbers {
    // The word a record of this kind is named by with its number, as the command line takes
    // them ("party" 412, "quest" 3); empty for a number named by its identifier alone.
    std::string_view Record;
};

// What a number of a change stands for; null for a number that stands for itself.
using DiffNames = const DiffNumbers*;

// The numbers of the kinds the editor began with.
extern const DiffNumbers kTroopNumbers, kItemNumbers, kModifierNumbers, kFactionNumbers, kSkillNumbers, kPartyNumbers,
    kVariableNumbers;

// A change's subject or field: a text ("gold", "slot 12"), or a number of a kind (troop 36,
// skill 5, party 412, quest 3).
struct DiffKey {
    DiffNames Names = nullptr;
    std::int64_t Number = 0;
    std::string Text;  // the key itself when Names is None; else what stands before the name ("stack 2 ")

    static DiffKey Of(std::string text) { return {nullptr, 0, std::move(text)}; }
    static DiffKey Of(DiffNames names, std::int64_t number, std::string text = {}) { return {names, number, std::move(text)}; }
    bool operator==(const DiffKey&) const = default;
};

// One value of a change: absent (the record is in one save only), a whole number (of a
// kind: an item, a troop ...), a real number, an item with its modifier, a text, or a
// stored real that is not a number.
struct DiffValue {
    enum class Type { Absent, Integer, Real, ItemWithModifier, Text, NotANumber };
    Type Kind = Type::Absent;
    DiffNames Names = nullptr;  // what an Integer stands for
    std::int64_t Integer = 0;           // the item of an ItemWithModifier
    std::int64_t Modifier = 0;
    float Real = 0;
    std::string Text;

    static DiffValue Number(std::int64_t value, DiffNames names = nullptr) {
        return {Type::Integer, names, value, 0, 0, {}};
    }
    static DiffValue RealNumber(float value) { return {Type::Real, nullptr, 0, 0, value, {}}; }
    static DiffValue Equipped(std::int64_t item, std::int64_t modifier) {
        return {Type::ItemWithModifier, &kItemNumbers, item, modifier, 0, {}};
    }
    static DiffValue Words(std::string text) { return {Type::Text, nullptr, 0, 0, 0, std::move(text)}; }
    static DiffValue NotANumber() { return {Type::NotANumber, nullptr, 0, 0, 0, {}}; }
    bool operator==(const DiffValue&) const = default;
};

struct SaveChange {
    std::string_view Section;  // the diff section's name: "character", "inventory" ...
    DiffKey Subject;
    DiffKey Field;
    DiffValue Before, After;
};

struct SaveDiff {
    std::vector<SaveChange> Changes;  // by diff section in the table's order, then as each lists them
    // The differing bytes that no change lists, by the save's section they lie in
    // ("map events", "quests" ...), with the bytes of records that only one save has.
    std::map<std::string, std::int64_t> Other;
    // Differing bytes of fields a diff section reads whose change it does not list.
    std::int64_t UnexplainedBytes = 0;

    bool Differ() const { return !Changes.empty() || !Other.empty() || UnexplainedBytes != 0; }
};

// One save as the diff reads it: its bytes and their exact walk.
struct DiffSide {
    std::string_view Bytes;
    const SaveLayout& Layout;
};

class DiffRecorder;

// A kind of change: its name, the comparison that lists its changes and its place among
// the sections (a diff lists the sections by Place, lowest first). Each kind of region
// (save/region_kinds.h) names its section.
struct DiffSection {
    std::string_view Name;
    void (*Compare)(const DiffSide& before, const DiffSide& after, DiffRecorder& out);
    int Place = 0;
};

// The diff sections of the kinds the editor began with.
extern const DiffSection kCharacterDiff, kInventoryDiff, kEquipmentDiff, kMembersDiff, kFactionsDiff, kFiefsDiff,
    kPartiesDiff, kGlobalsDiff;

// Every kind's diff section, in the order a diff lists their changes.
std::span<const DiffSection* const> DiffSections();

// Compares two saves whose layouts are exact.
SaveDiff DiffSaves(const DiffSide& before, const DiffSide& after);

// What a diff section's comparison reports to: the fields it read whose bytes differ, as
// byte ranges of both saves, and the changes it found, with the bytes each stands for.
// A comparison may leave out a field whose bytes are the same in both saves.
class DiffRecorder {
public:
    DiffRecorder(const DiffSide& before, const DiffSide& after)
        : before_(before), after_(after), beforeMarks_(before.Bytes.size()), afterMarks_(after.Bytes.size()) {}

    // A byte range of one save: pos and size; size 0 for a field the save has not.
    struct Range {
        std::int32_t Pos = 0, Size = 0;
    };
    // Whether the two ranges hold the same bytes.
    bool Same(Range before, Range after) const;
    // Reads a field at before and after; when the values differ, the change is listed and
    // stands for both ranges, and further ranges (a copy of the field, a count it changes).
    void Field(std::string_view section, DiffKey subject, DiffKey field, Range before, Range after, DiffValue was,
               DiffValue is, std::initializer_list<std::pair<Range, Range>> alsoChanged = {});

    SaveDiff Finish();

private:
    // The marks of a byte, each including those below it, so that the most of two is both.
    enum Mark : std::uint8_t { kUnread = 0, kRead = 1, kListed = 3 };
    struct ByteCounts;
    // The marks of one save, one a byte: the most that a field holding the byte gave it.
    // They are kept by pages of the file, and only the pages that a field lies in are held.
    class Marks {
    public:
        explicit Marks(std::size_t size) : pages_((size >> kPageBits) + 1) {}
        void Add(Range range, Mark mark);
        Mark At(std::int32_t pos) const {
            const auto& page = pages_[static_cast<std::size_t>(pos) >> kPageBits];
            return page ? static_cast<Mark>((*page)[static_cast<std::size_t>(pos) & kPageMask]) : kUnread;
        }

    private:
        static constexpr std::size_t kPageBits = 12, kPageMask = (std::size_t{1} << kPageBits) - 1;
        std::vector<std::unique_ptr<std::array<std::uint8_t, std::size_t{1} << kPageBits>>> pages_;
    };
    // A differing byte at before and after, -1 where one save has no byte there.
    void Tally(std::int32_t before, std::int32_t after, ByteCounts& counts) const;
    // The differing bytes of two spans; where one is longer, its excess differs whole.
    void CompareSpans(Range before, Range after, ByteCounts& counts) const;
    // Two records, with the places where their pieces begin.
    void CompareRecords(Range was, std::span<const std::int32_t> piecesA, Range is, std::span<const std::int32_t> piecesB,
                        ByteCounts& counts) const;
    void CompareSection(const SectionLayout& a, const SectionLayout& b, ByteCounts& counts) const;

    DiffSide before_, after_;
    Marks beforeMarks_, afterMarks_;
    std::vector<SaveChange> changes_;
};

}  // namespace vantorel
