/*
 * Walks an original save with WalkSave to find where fields lie and returns the intended edits as
 * BytesAt lists, empty when the walk is not exact or the target is not found. SaveProblems applies
 * such a list to the original to build the intended image, then reports in one string each way the
 * editor's saved image differs from it, and a stopped walk when one is required.
 */
#include "tests/support/saved_bytes.h"

#include "save/inventory.h"
#include "save/item_slot.h"
#include "save/save_layout.h"

#include <algorithm>
#include <cstring>

namespace vantorel::testing {

namespace {

// The offsets of the bytes that differ, in order; a byte past the end of the shorter
// image differs.
std::vector<std::int32_t> ChangedBytes(std::string_view before, std::string_view after) {
    std::vector<std::int32_t> changed;
    const std::size_t size = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < size; ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.push_back(static_cast<std::int32_t>(i));
    return changed;
}

}  // namespace

std::string LittleEndian(std::int64_t value, int size) {
    std::string bytes;
    // Shifting the unsigned value gives negative values their two's-complement bytes;
    // LittleEndian(5000, 4) gives 0x88, 0x13, 0, 0.
    for (int k = 0; k < size; ++k) bytes += static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * k) & 0xFF);
    return bytes;
}

std::vector<BytesAt> GoldAndLeadershipEdit(std::string_view original) {
    const SaveLayout layout = WalkSave(original, [] {});
    if (!layout.Exact) return {};
    return {{layout.Player().GoldPos, LittleEndian(100000, 4)}, {layout.Player().SkillsPos, "\x71"}};
}

std::vector<BytesAt> FactionRelationEdit(std::string_view original, int a, int b, int value) {
    const SaveLayout layout = WalkSave(original, [] {});
    if (!layout.Exact) return {};
    // Relations are floats in hundredths: value 50 becomes 0.5f, copied in its raw four bytes in
    // host byte order.
    const float relation = static_cast<float>(value) / 100.f;
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &relation, 4);
    // Each faction's relations are 4-byte entries indexed by the other faction; a and b index
    // Factions unchecked, so they must be valid.
    const auto at = [&](int from, int to) { return layout.Factions[static_cast<std::size_t>(from)].RelationsPos + 4 * to; };
    return {{at(a, b), bytes}, {at(b, a), bytes}};
}

std::vector<BytesAt> EquippedItemEdit(std::string_view original, std::int32_t troop, int k, std::int32_t item) {
    const SaveLayout layout = WalkSave(original, [] {});
    const HeroTroop* hero = layout.Exact ? layout.Hero(troop) : nullptr;
    if (!hero) return {};
    // The equipped slots follow the 96 carried ones.
    return {{hero->InventoryPos + kSlotRecordSize * (kSlotCount + k - 1), LittleEndian(item, 4) + std::string(4, '\0')}};
}

std::vector<BytesAt> FaceEdit(std::string_view original, std::int32_t troop, const std::array<std::uint64_t, 4>& words) {
    const SaveLayout layout = WalkSave(original, [] {});
    const HeroTroop* hero = layout.Exact ? layout.Hero(troop) : nullptr;
    if (!hero) return {};
    std::string bytes;
    for (const std::uint64_t word : words) bytes += LittleEndian(static_cast<std::int64_t>(word), 8);
    std::vector<BytesAt> changes = {{hero->FaceKeysPos, bytes}};
    // Troop 0 is taken as the player, whose words 0 and 1, the first 16 bytes, also go 32 bytes
    // before the file's end.
    if (troop == 0) changes.push_back({static_cast<std::int32_t>(original.size()) - 32, bytes.substr(0, 16)});
    return changes;
}

std::string SaveProblems(std::string_view original, std::string_view saved, const std::vector<BytesAt>& changes,
                         Walk walk) {
    std::string problems;
    if (walk == Walk::Required) {
        // The walk runs over the saved image; its failure is noted and the byte comparison still
        // goes on.
        const SaveLayout layout = WalkSave(saved, [] {});
        if (!layout.Exact)
            problems += "the walk stopped at " + std::to_string(layout.StoppedPos) + ": " + layout.StoppedField + "; ";
    }
    std::string intended(original);
    // Those of their own length first, in order; then the others from the last back, so
    // that each lies where the original has it.
    std::vector<const BytesAt*> resized;
    for (const BytesAt& change : changes) {
        // A negative replaced means as many bytes as are given: offset 100 with 4 bytes replaces
        // bytes 100 to 103.
        const std::size_t replaced = change.replaced < 0 ? change.bytes.size() : static_cast<std::size_t>(change.replaced);
        // intended still has the original's size here, as changes of another length wait until the
        // loop ends.
        if (static_cast<std::size_t>(change.offset) + replaced > intended.size())
            return problems + "a change at " + std::to_string(change.offset) + " lies past the end";
        if (change.replaced < 0) intended.replace(static_cast<std::size_t>(change.offset), replaced, change.bytes);
        else resized.push_back(&change);
    }
    // Applying changes of another length from the highest offset down keeps lower offsets where
    // the original has them: replacing 10 bytes at 500 with 6 shifts only what follows 500, not a
    // change at 200.
    std::ranges::stable_sort(resized, std::ranges::greater{}, &BytesAt::offset);
    for (const BytesAt* change : resized)
        intended.replace(static_cast<std::size_t>(change->offset), static_cast<std::size_t>(change->replaced), change->bytes);
    // With sizes that differ the offsets cannot line up, so it returns at once.
    if (saved.size() != intended.size())
        return problems + "the size is " + std::to_string(saved.size()) + ", intended " + std::to_string(intended.size());
    // Each differing byte is listed, in offset order, with its saved and intended values.
    for (const std::int32_t offset : ChangedBytes(intended, saved)) {
        const auto at = static_cast<std::size_t>(offset);
        problems += "byte " + std::to_string(offset) + " is " + std::to_string(static_cast<unsigned char>(saved[at])) +
                    ", intended " + std::to_string(static_cast<unsigned char>(intended[at])) + "; ";
    }
    return problems;
}

namespace {

// The name string at pos replaced by utf8, with its count.
BytesAt NameAt(std::string_view original, std::int32_t pos, std::string_view utf8) {
    std::int32_t length = 0;
    // The 4-byte count before the text, read in host order, gives the old length.
    std::memcpy(&length, original.data() + pos, 4);
    // Renaming a 5-byte name to "Ann" replaces 9 bytes with 7: the count 3, then the text.
    return {pos, LittleEndian(static_cast<std::int64_t>(utf8.size()), 4) + std::string(utf8), 4 + length};
}

}  // namespace

std::vector<BytesAt> PartyRenameEdit(std::string_view original, std::int32_t party, std::string_view utf8) {
    const SaveLayout layout = WalkSave(original, [] {});
    const PartyLayout* record = layout.Exact ? layout.Party(party) : nullptr;
    if (!record) return {};
    return {NameAt(original, record->NamePos, utf8), {record->RenamedPos, "\x01"}};
}

std::vector<BytesAt> PlayerRenameEdit(std::string_view original, std::string_view utf8) {
    const SaveLayout layout = WalkSave(original, [] {});
    if (!layout.Exact) return {};
    return {NameAt(original, layout.PlayerNamePos, utf8), NameAt(original, layout.MainParty().NamePos, utf8)};
}

std::vector<BytesAt> FactionRenameEdit(std::string_view original, int faction, std::string_view utf8) {
    const SaveLayout layout = WalkSave(original, [] {});
    if (!layout.Exact || faction < 0 || static_cast<std::size_t>(faction) >= layout.Factions.size()) return {};
    BytesAt name = NameAt(original, layout.Factions[static_cast<std::size_t>(faction)].NamePos, utf8);
    // The extra byte set to 1 and the widened replaced cover the flag byte that directly follows
    // the name.
    name.bytes += '\x01';
    ++name.replaced;
    return {name};
}

std::vector<BytesAt> StackListEdit(std::string_view original, std::int32_t party, std::size_t k, std::optional<std::array<std::int32_t, 4>> added) {
    const SaveLayout layout = WalkSave(original, [] {});
    const PartyLayout* record = layout.Exact ? layout.Party(party) : nullptr;
    // k may equal the number of stacks only for an insertion at the end; a removal needs an
    // existing stack k.
    if (!record || k > record->Stacks.size() || (!added && k == record->Stacks.size())) return {};
    const std::int64_t stacks = static_cast<std::int64_t>(record->Stacks.size()) + (added ? 1 : -1);
    // Insertion point: stack k's position, else just after the last 16-byte stack, else just after
    // the 4-byte count when the party has none.
    const std::int32_t at = k < record->Stacks.size() ? record->Stacks[k].Pos
                            : record->Stacks.empty()  ? record->NumStacksPos + 4
                                                      : record->Stacks.back().Pos + 16;
    std::string bytes;
    if (added)
        for (const std::int32_t field : *added) bytes += LittleEndian(field, 4);
    // An insertion puts 16 bytes in the place of none and a removal puts none in the place of
    // stack k's 16; the count keeps its length.
    return {{record->NumStacksPos, LittleEndian(stacks, 4)}, {at, bytes, added ? 0 : 16}};
}

}  // namespace vantorel::testing
