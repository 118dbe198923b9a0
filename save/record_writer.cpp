/*
 * Builds a new save image from a layout whose walk was exact, by splices: each edit names a byte
 * range of the old image and the bytes that replace it. Names, the stack lists of other parties
 * and the main party's stacks with their stack records each add splices; Spliced sorts them and
 * stitches the image, and CheckWritten walks the result again to see that it parses to its end and
 * holds every edit. Any failure throws EditorError, and the caller gets no image. Main party
 * changes are replayed on a MainPartyStacks that pairs each stack with its record entry and its
 * place at load; new entries draw dnas from a generator seeded with the edits' DnaSeed, so the
 * same seed and changes give the same bytes.
 */
#include "save/record_writer.h"

#include "save/word.h"
#include "text/error.h"

#include <algorithm>
#include <limits>
#include <random>

namespace vantorel {

namespace {

// Four bytes holding value as PutValue lays it out.
std::string IntBytes(std::int32_t value) {
    std::string bytes(4, '\0');
    PutValue(bytes.data(), value);
    return bytes;
}

// A string field: its byte count, then its bytes.
std::string StringField(std::string_view text) { return IntBytes(static_cast<std::int32_t>(text.size())) + std::string(text); }

// ImageValue gives nothing for a field running past the image; that becomes an EditorError instead
// of a read outside it.
std::int32_t IntAt(std::string_view image, std::int32_t pos) {
    const auto value = ImageValue<std::int32_t>(image, pos);
    if (!value) throw EditorError("the save ends inside a field at byte " + std::to_string(pos) + "; nothing was written.");
    return *value;
}

// The bytes a string field at pos takes, its count included.
std::int32_t StringFieldSize(std::string_view image, std::int32_t pos) { return 4 + IntAt(image, pos); }

// Skips the 4 count bytes and takes as many bytes as the count says; substr shortens a length that
// runs past the image.
std::string_view StringAt(std::string_view image, std::int32_t pos) {
    return image.substr(static_cast<std::size_t>(pos) + 4, static_cast<std::size_t>(IntAt(image, pos)));
}

// Zeroed kStackSize bytes that EncodeStack then fills from the values.
std::string StackBytes(const StackValues& stack) {
    std::string bytes(kStackSize, '\0');
    EncodeStack(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()).first<kStackSize>(), stack);
    return bytes;
}

// A stack list: its count, then its stacks.
std::string StackListField(const std::vector<StackValues>& stacks) {
    // The count as a 4-byte integer, then each stack's kStackSize bytes in order.
    std::string bytes = IntBytes(static_cast<std::int32_t>(stacks.size()));
    for (const StackValues& stack : stacks) bytes += StackBytes(stack);
    return bytes;
}

// The bytes from Pos to End of the image give way to Bytes.
struct Splice {
    // End is exclusive: Spliced resumes copying the image at End, so Pos equal to End inserts
    // without removing anything.
    std::int32_t Pos = 0, End = 0;
    std::string Bytes;
};

// The splice covers the whole old string field, count included, whatever its old length. Only when
// renamed is true is the byte at RenamedPos set to 1; the player's rename passes false and leaves
// it.
void RenameParty(std::vector<Splice>& splices, std::string_view image, const PartyLayout& party, std::string_view name,
                 bool renamed) {
    splices.push_back({party.NamePos, party.NamePos + StringFieldSize(image, party.NamePos), StringField(name)});
    if (renamed) splices.push_back({party.RenamedPos, party.RenamedPos + 1, std::string(1, '\1')});
}

// Throws for a party id the walk did not find instead of splicing at a wrong offset.
const PartyLayout& PartyOf(const SaveLayout& layout, std::int32_t id) {
    const PartyLayout* party = layout.Party(id);
    if (party == nullptr) throw EditorError("this save has no party " + std::to_string(id) + "; nothing was written.");
    return *party;
}

// The player's name goes in two places, the header and the main party's name. A faction's splice
// also takes the byte after its name and writes 1 there. A hero gets 1 followed by its name twice:
// when its byte was already 1, the two old string fields after it are replaced too; when it was
// not, the splice spans only that byte and the two fields are inserted.
void NameSplices(std::vector<Splice>& splices, std::string_view image, const SaveLayout& layout, const LengthEdits& edits) {
    if (edits.PlayerName) {
        splices.push_back({layout.PlayerNamePos, layout.PlayerNamePos + StringFieldSize(image, layout.PlayerNamePos),
                           StringField(*edits.PlayerName)});
        RenameParty(splices, image, layout.MainParty(), *edits.PlayerName, false);
    }
    for (const auto& [f, name] : edits.FactionNames) {
        const FactionLayout& faction = layout.Factions.at(static_cast<std::size_t>(f));
        const std::int32_t end = faction.NamePos + StringFieldSize(image, faction.NamePos);
        splices.push_back({faction.NamePos, end + 1, StringField(name) + '\1'});
    }
    for (const auto& [id, name] : edits.PartyNames) RenameParty(splices, image, PartyOf(layout, id), name, true);
    for (const auto& [troop, name] : edits.HeroNames) {
        const HeroTroop* hero = layout.Hero(troop);
        if (hero == nullptr || hero->RenamedPos < 0)
            throw EditorError("troop " + std::to_string(troop) + " keeps no name of its own in this save; nothing was written.");
        std::int32_t end = hero->RenamedPos + 1;
        if (image[static_cast<std::size_t>(hero->RenamedPos)] == 1) {
            end += StringFieldSize(image, end);
            end += StringFieldSize(image, end);
        }
        splices.push_back({hero->RenamedPos, end, '\1' + StringField(name) + StringField(name)});
    }
}

// The stack list ends where a stack at index Stacks.size() would begin, just after its last stack.
std::int32_t StackListEnd(const PartyLayout& party) {
    return StackPos(party.NumStacksPos, static_cast<std::int32_t>(party.Stacks.size()));
}

// Each regular stack's entry must be the size its place calls for.
void RequireEntriesFit(const MainPartyStacks& main, const SaveLayout& layout) {
    // An entry carried over keeps the size it was read with; StackRecordSizeAt gives the size its
    // new index and its troop call for. A mismatch means the stack moved across stack
    // kFullRecordStacks, so its entry would need dnas it lacks or would drop some, and the write
    // is refused.
    const std::vector<StackValues>& stacks = main.Order.Stacks;
    for (std::size_t k = 0; k < stacks.size(); ++k) {
        const auto size = static_cast<std::size_t>(StackRecordSizeAt(k, layout.IsHero(stacks[k].Troop)));
        if (main.Entries[k].size() == size) continue;
        throw EditorError("stack " + std::to_string(k) + " of the main party would move across stack " +
                          std::to_string(kFullRecordStacks) + (size > main.Entries[k].size() ? " and need troop dnas the save does not hold"
                                                                                             : " and lose its troop dnas") +
                          "; nothing was written.");
    }
}

// Every other party's edited stacks replace its whole stack list. Main party changes are replayed
// on the entries read from the image, their sizes checked, and then both the stack list and the
// whole block of stack records are replaced.
void StackSplices(std::vector<Splice>& splices, std::string_view image, const SaveLayout& layout, const RecordEdits& edits) {
    for (const auto& [id, stacks] : edits.PartyStacks) {
        const PartyLayout& party = PartyOf(layout, id);
        splices.push_back({party.NumStacksPos, StackListEnd(party), StackListField(stacks)});
    }
    if (edits.Edits.MainStacks.empty()) return;
    const MainPartyStacks main =
        ChangedMainStacks(MainStacksOf(image, layout, edits.MainStackReadPlaces), layout, edits.Edits.MainStacks, edits.DnaSeed);
    RequireEntriesFit(main, layout);
    const PartyLayout& party = layout.MainParty();
    splices.push_back({party.NumStacksPos, StackListEnd(party), StackListField(main.Order.Stacks)});
    std::string entries;
    for (const std::string& entry : main.Entries) entries += entry;
    const StackLayout& last = party.Stacks.back();
    // The block runs from StackRecordsPos to the end of the last stack record the walk found, so
    // every entry is rewritten in the new order, however many were added or removed.
    splices.push_back({layout.StackRecordsPos, last.RecordPos + last.RecordSize, std::move(entries)});
}

// Splices must not overlap. After sorting by Pos, the old bytes between them are copied through
// unchanged. For a 100-byte image and one splice {10, 14, "abcdef"}, the output is bytes 0 to 9,
// abcdef, then bytes 14 to 99: 102 bytes. The size term wraps for a splice that shrinks, and the
// unsigned sum still comes out right.
std::string Spliced(std::string_view image, std::vector<Splice> splices) {
    std::ranges::sort(splices, {}, &Splice::Pos);
    std::size_t size = image.size();
    for (const Splice& splice : splices) size += splice.Bytes.size() - static_cast<std::size_t>(splice.End - splice.Pos);
    std::string out;
    out.reserve(size);
    std::int32_t at = 0;
    for (const Splice& splice : splices) {
        out.append(image.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(splice.Pos - at)));
        out += splice.Bytes;
        at = splice.End;
    }
    out.append(image.substr(static_cast<std::size_t>(at)));
    return out;
}

// Every consistency failure of the written image gets this wording and throws, so the caller gets
// nothing to write.
[[noreturn]] void Refuse(const std::string& why) {
    throw EditorError("The edited save would not be consistent: " + why + "; nothing was written.");
}

void Require(bool held, const std::string& why) {
    if (!held) Refuse(why);
}

// The written save walks to its end, its header's level is troop 0's, and it holds the edits.
void CheckWritten(std::string_view written, const RecordEdits& edits, const Pump& pump) {
    // The new image is walked afresh, and every check reads offsets from this new layout, not the
    // old one, because splices shifted everything after them.
    const SaveLayout layout = WalkSave(written, pump);
    Require(layout.Exact, "it does not walk to its end (" + layout.StoppedField + " at byte " + std::to_string(layout.StoppedPos) + ")");
    // The header's level is the integer right after the header's player name field; it is compared
    // with troop 0's level field only when the walk found one (LevelPos not 0).
    const std::int32_t headerLevel = layout.PlayerNamePos + StringFieldSize(written, layout.PlayerNamePos);
    if (layout.Player().LevelPos != 0)
        Require(IntAt(written, headerLevel) == IntAt(written, layout.Player().LevelPos), "the header's level is not troop 0's");
    const LengthEdits& e = edits.Edits;
    if (e.PlayerName) {
        Require(StringAt(written, layout.PlayerNamePos) == *e.PlayerName, "the header does not hold the player's new name");
        Require(StringAt(written, layout.MainParty().NamePos) == *e.PlayerName, "the main party does not hold the player's new name");
    }
    for (const auto& [f, name] : e.FactionNames)
        Require(StringAt(written, layout.Factions.at(static_cast<std::size_t>(f)).NamePos) == name, "a faction lost its new name");
    for (const auto& [id, name] : e.PartyNames)
        Require(layout.Party(id) != nullptr && StringAt(written, layout.Party(id)->NamePos) == name, "a party lost its new name");
    for (const auto& [troop, name] : e.HeroNames)
        Require(layout.Hero(troop) != nullptr && written[static_cast<std::size_t>(layout.Hero(troop)->RenamedPos)] == 1 &&
                    StringAt(written, layout.Hero(troop)->RenamedPos + 1) == name,
                "a hero lost its new name");
    // Other parties' stacks are checked by count only, not by their values.
    for (const auto& [id, stacks] : edits.PartyStacks)
        Require(layout.Party(id) != nullptr && layout.Party(id)->Stacks.size() == stacks.size(), "a party lost its new stacks");
}

}  // namespace

// A prisoner goes after every stack. A free stack goes just before the first prisoner stack, or
// last when there is none: for [free, free, prisoner], a free stack lands at index 2.
std::ptrdiff_t PlaceOfNewStack(const std::vector<StackValues>& stacks, bool prisoner) {
    if (prisoner) return static_cast<std::ptrdiff_t>(stacks.size());
    return std::ranges::find_if(stacks, IsPrisonerStack) - stacks.begin();
}

// An added stack and its read place kNewStack go in at the same index, keeping Stacks and
// ReadPlaces parallel. A removal finds the stack by its place at load, so a stack that an earlier
// change added cannot be removed by number, and a negative RemovedStack is refused. The returned
// index lets the caller change Entries in step.
std::ptrdiff_t ApplyMainStackChange(MainStackOrder& order, const MainStackChange& change) {
    if (change.Added) {
        const std::ptrdiff_t place = PlaceOfNewStack(order.Stacks, IsPrisonerStack(*change.Added));
        order.Stacks.insert(order.Stacks.begin() + place, *change.Added);
        order.ReadPlaces.insert(order.ReadPlaces.begin() + place, kNewStack);
        return place;
    }
    const auto removed = std::ranges::find(order.ReadPlaces, change.RemovedStack);
    if (change.RemovedStack < 0 || removed == order.ReadPlaces.end())
        throw EditorError("the main party holds no stack " + std::to_string(change.RemovedStack) + " of the load to remove; nothing was written.");
    const std::ptrdiff_t place = removed - order.ReadPlaces.begin();
    order.ReadPlaces.erase(removed);
    order.Stacks.erase(order.Stacks.begin() + place);
    return place;
}

// Stack values are decoded from each stack's bytes in the image. The entries lie one after another
// from StackRecordsPos, and each entry's size is the RecordSize of the place the stack was read
// from: readPlaces[k], or k itself when readPlaces is empty. An index missing from readPlaces
// makes at() throw.
MainPartyStacks MainStacksOf(std::string_view image, const SaveLayout& layout, const std::vector<int>& readPlaces) {
    MainPartyStacks main;
    // The entries lie one after the other in the stacks' order, each of its stack's size.
    auto at = static_cast<std::size_t>(layout.StackRecordsPos);
    for (const StackLayout& stack : layout.Stacks()) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(image.data()) + stack.Pos;
        const auto k = static_cast<int>(main.Order.Stacks.size());
        const int read = readPlaces.empty() ? k : readPlaces.at(static_cast<std::size_t>(k));
        const auto size = static_cast<std::size_t>(layout.Stacks().at(static_cast<std::size_t>(read)).RecordSize);
        main.Order.Stacks.push_back(DecodeStack(std::span(record, kStackSize).first<kStackSize>()));
        main.Order.ReadPlaces.push_back(read);
        main.Entries.emplace_back(image.substr(at, size));
        at += size;
    }
    return main;
}

MainPartyStacks ChangedMainStacks(MainPartyStacks main, const SaveLayout& layout, const std::vector<MainStackChange>& changes,
                                  std::uint32_t dnaSeed) {
    // Seeded from dnaSeed so the same edits write the same dnas, and the written image can be
    // rebuilt identically.
    std::mt19937 dnas(dnaSeed);
    std::uniform_int_distribution<std::int32_t> dna(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    for (const MainStackChange& change : changes) {
        const std::ptrdiff_t place = ApplyMainStackChange(main.Order, change);
        if (!change.Added) {
            main.Entries.erase(main.Entries.begin() + place);
            continue;
        }
        // A new entry's size follows from its place and whether its troop is a hero, the same rule
        // RequireEntriesFit checks afterwards.
        std::string entry(static_cast<std::size_t>(StackRecordSizeAt(static_cast<std::size_t>(place), layout.IsHero(change.Added->Troop))), '\0');
        // Experience 0 and no upgradeable men: the first 8 bytes stay 0; the dnas are non-zero.
        for (std::size_t d = 8; d + 4 <= entry.size(); d += 4) {
            std::int32_t value = 0;
            while (value == 0) value = dna(dnas);
            PutValue(entry.data() + d, value);
        }
        main.Entries.insert(main.Entries.begin() + place, std::move(entry));
    }
    return main;
}

// The order matters: name and stack splices are all gathered against the old image's offsets,
// applied in one pass, and only an image that passes CheckWritten is returned.
std::string WriteFromRecords(std::string_view image, const SaveLayout& layout, const RecordEdits& edits, const Pump& pump) {
    if (!layout.Exact) throw EditorError("the structure of this save was not recognised, so it cannot be written anew; nothing was written.");
    std::vector<Splice> splices;
    NameSplices(splices, image, layout, edits.Edits);
    StackSplices(splices, image, layout, edits);
    std::string written = Spliced(image, std::move(splices));
    CheckWritten(written, edits, pump);
    return written;
}

}  // namespace vantorel
