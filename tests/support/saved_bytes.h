#pragma once
// A save as the editor wrote it, compared with the save it was loaded from.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::testing {

// An intended change: these bytes at this offset of the original, in the place of as
// many bytes, or of replaced bytes (a text or a list whose length changes).
struct BytesAt {
    std::int32_t offset;
    std::string bytes;
    std::int32_t replaced = -1;  // -1: as many as bytes holds
};

// The little-endian bytes of a value, size bytes of it.
std::string LittleEndian(std::int64_t value, int size);

// The edit the character window tests make on the demo save: gold becomes 100000 and
// leadership 7 (in the byte it shares with trade, 1), where the original's walk puts them.
std::vector<BytesAt> GoldAndLeadershipEdit(std::string_view original);

// The edit the factions window tests make on a save: factions a and b get the relation
// value (value / 100 as a float in a's entry for b and b's entry for a), where the
// original's walk puts them.
std::vector<BytesAt> FactionRelationEdit(std::string_view original, int a, int b, int value);

// The edit the equipment window tests make on a save: the hero troop's equipped slot k
// (1 to 10) gets the item, with no modifier and no state, where the original's walk puts it.
std::vector<BytesAt> EquippedItemEdit(std::string_view original, std::int32_t troop, int k, std::int32_t item);

// The edit of a hero's face to these four words, where the original's walk puts it: the
// 32 bytes of the hero's face keys, and for the player words 0 and 1 again in the copy 32
// bytes before the end of the file.
std::vector<BytesAt> FaceEdit(std::string_view original, std::int32_t troop, const std::array<std::uint64_t, 4>& words);

// The rename of a party other than the main one as the save writes it, where the
// original's walk puts it: its name string, of another length, and its renamed flag set.
std::vector<BytesAt> PartyRenameEdit(std::string_view original, std::int32_t party, std::string_view utf8);
// The player's rename: the header's player name and the main party's name, each of
// another length (the main party keeps its renamed flag).
std::vector<BytesAt> PlayerRenameEdit(std::string_view original, std::string_view utf8);
// A faction's rename: its name of another length and its renamed flag, which follows it, set.
std::vector<BytesAt> FactionRenameEdit(std::string_view original, int faction, std::string_view utf8);
// A stack inserted into a party other than the main one as its stack k (troop, count,
// wounded, flags), or stack k removed (no stack given), with the party's count of stacks.
std::vector<BytesAt> StackListEdit(std::string_view original, std::int32_t party, std::size_t k,
                                   std::optional<std::array<std::int32_t, 4>> added);

enum class Walk { Required, NotRequired };

// What is wrong with a saved image that should be the original with exactly these
// changes, byte for byte, and (when required) walk from its first byte to its last;
// empty when nothing is. The offsets are the original's; changes of another length must
// not overlap each other.
std::string SaveProblems(std::string_view original, std::string_view saved, const std::vector<BytesAt>& changes,
                         Walk walk = Walk::Required);

}  // namespace vantorel::testing
