#include "save/placement.h"

#include "save/landmarks.h"
#include "save/party.h"
#include "save/renown.h"
#include "save/save_format.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vantorel {

namespace {

constexpr std::int32_t kAnchorFromFaceKeys = 8;

std::string Places(std::int32_t landmark, std::int32_t structure) {
    return "at " + std::to_string(landmark) + ", the structure's is at " + std::to_string(structure);
}

// Where the renown marker rule puts the renown field; none when no row passes.
std::optional<std::int32_t> MarkedRenownPos(const SaveStream& stream, std::int32_t anchorPos) {
    if (anchorPos < kRenownWindowSize) return std::nullopt;
    std::array<std::uint8_t, kRenownWindowSize> window;
    std::memcpy(window.data(), stream.Bytes().data() + anchorPos - kRenownWindowSize, window.size());
    const std::int32_t row = FindRenownRow(window);
    if (row == 0) return std::nullopt;
    return anchorPos + 16 * row - kRenownFieldDistance;
}

void CompareParty(const SaveStream& stream, const SaveLayout& layout, Placement& placement) {
    const std::int32_t structurePos = StackPos(layout.NumStacksPos(), 1);
    const auto gap = SearchPartyGap(stream, FindPartyName(stream));
    if (!gap) {
        placement.Disagreements.push_back("party block: no party gap found");
        return;
    }
    const std::int32_t landmarkPos = *gap + 87;
    if (landmarkPos != structurePos) placement.Disagreements.push_back("party block: " + Places(landmarkPos, structurePos));
    constexpr std::size_t kBlock = kMemberRecords * kMemberRecordSize;
    if (static_cast<std::size_t>(stream.Size()) < kBlock || landmarkPos > stream.Size() - static_cast<std::int32_t>(kBlock))
        return;
    std::array<std::uint8_t, kBlock> block;
    std::memcpy(block.data(), stream.Bytes().data() + landmarkPos, kBlock);
    const std::int32_t landmarkCount = CountMembers(block);
    const std::int32_t count = std::min(static_cast<std::int32_t>(layout.Stacks().size()) - 1, kMostMembers);
    if (landmarkCount != count)
        placement.Disagreements.push_back("member count: the end mark gives " + std::to_string(landmarkCount) +
                                          ", the structure " + std::to_string(count));
}

// Why the player's renown slot is not offered; empty when it is. A record with fewer
// slots has other fields where the slot would be.
std::string RenownRefusal(const SaveLayout& layout, std::optional<std::int32_t> marked) {
    if (!layout.Player().HasSlot(kRenownSlot))
        return "the player's record has " + std::to_string(layout.Player().NumSlots) + " slots, so it has no renown slot " +
               std::to_string(kRenownSlot);
    if (marked && *marked != layout.RenownPos())
        return "the renown marker points to offset " + std::to_string(*marked) + ", not to the player's renown slot at " +
               std::to_string(layout.RenownPos()) + ": this module may keep its renown elsewhere";
    return {};
}

Placement ByStructure(const SaveStream& stream, const SaveLayout& layout, std::int32_t landmarkAnchor) {
    Placement placement;
    placement.ByStructure = true;
    placement.AnchorPos = layout.Player().FaceKeysPos + kAnchorFromFaceKeys;
    if (landmarkAnchor != placement.AnchorPos)
        placement.Disagreements.push_back("anchor: " + Places(landmarkAnchor, placement.AnchorPos));
    CompareParty(stream, layout, placement);
    const auto marked = MarkedRenownPos(stream, placement.AnchorPos);
    if (marked && *marked != layout.RenownPos()) placement.Disagreements.push_back("renown: " + Places(*marked, layout.RenownPos()));
    placement.RenownRefusal = RenownRefusal(layout, marked);
    return placement;
}

// The landmark anchor, unless the copy of the player's face keys at the file's end
// first occurs elsewhere: the three-byte key can occur before the real anchor. A copy
// that occurs only at the end has no player record before it: the file was cut short
// or damaged, and its landmarks would place the regions over other fields.
// A walk that ran out of bytes tells a file cut short whatever its landmarks find: the
// face key copy of its last 32 bytes is then whatever lay there, and may occur earlier
// too.
Placement ByLandmarks(const SaveStream& stream, const SaveLayout& layout, std::int32_t landmarkAnchor) {
    Placement placement;
    placement.AnchorPos = landmarkAnchor;
    const auto copy = FindFaceKeyCopy(stream);
    if (copy && *copy + kAnchorFromFaceKeys != landmarkAnchor) placement.AnchorPos = *copy + kAnchorFromFaceKeys;
    if (layout.RanOut)
        placement.ReadOnlyReason = CutShortReason(stream.Size());
    else if (copy && *copy == stream.Size() - kFaceKeysCopyFromEnd)
        placement.ReadOnlyReason = "the copy of the player's face keys in its last 32 bytes occurs nowhere else in it, "
                                   "so it holds no player record with those face keys";
    return placement;
}

}  // namespace

std::string CutShortReason(std::int32_t size) {
    return "the save ends at byte " + std::to_string(size) + ", where its structure expects more: it may be cut short";
}

Placement PlaceRegions(const SaveStream& stream, const SaveLayout& layout, std::int32_t anchorPos) {
    return layout.Exact ? ByStructure(stream, layout, anchorPos) : ByLandmarks(stream, layout, anchorPos);
}

}  // namespace vantorel
