#pragma once
// Writes a save anew from its records: the records of the image as its walk found them,
// with the edits that change the file's length applied. An edited field is encoded from
// its value (a text's count is its byte length, a stack list's count its stacks, the main
// party's stack records one entry per regular stack, of the size its place calls for);
// the other fields of the records are copied as they stand. What it wrote is walked
// again, and checked, before it is handed back.

#include "save/length_edits.h"
#include "save/party.h"
#include "save/save_layout.h"
#include "text/pump.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The main party's stacks with their entries among the player party stack records
// (empty for a hero's stack).
struct MainPartyStacks {
    std::vector<StackValues> Stacks;
    std::vector<std::string> Entries;
};

// Where a new stack goes among stacks: a member after the last member, prisoners last.
std::ptrdiff_t PlaceOfNewStack(const std::vector<StackValues>& stacks, bool prisoner);

// The main party as the image holds it, by the walk's places.
MainPartyStacks MainStacksOf(std::string_view image, const SaveLayout& layout);
// The stacks with the changes made in order; an added regular stack gets a fresh entry:
// experience 0, no upgradeable men and, below stack 32, 32 non-zero troop dnas drawn
// from dnaSeed. A removed stack loses its entry.
MainPartyStacks ChangedMainStacks(MainPartyStacks stacks, const SaveLayout& layout, const std::vector<MainStackChange>& changes,
                                  std::uint32_t dnaSeed);

struct RecordEdits {
    const LengthEdits& Edits;
    // The other parties whose number of stacks changed, by id: their whole stacks.
    const std::map<std::int32_t, std::vector<StackValues>>& PartyStacks;
    std::uint32_t DnaSeed = 0;
};

// The save written from the records of image (walked into layout) with the edits. Throws
// EditorError with the reason, and hands back nothing, when it cannot keep the file
// consistent: a regular stack of the main party moved across stack 32, or a result that
// does not walk to its end with the edits in it and the player's copies in step.
std::string WriteFromRecords(std::string_view image, const SaveLayout& layout, const RecordEdits& edits, const Pump& pump);

}  // namespace vantorel
