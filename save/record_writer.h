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

// The main party's stacks in order, each with its place as read (kNewStack for one
// added since).
struct MainStackOrder {
    std::vector<StackValues> Stacks;
    std::vector<int> ReadPlaces;
};

// The main party's stacks with their entries among the player party stack records
// (empty for a hero's stack).
struct MainPartyStacks {
    MainStackOrder Order;
    std::vector<std::string> Entries;
};

// Where a new stack goes among stacks: a member after the last member, prisoners last.
std::ptrdiff_t PlaceOfNewStack(const std::vector<StackValues>& stacks, bool prisoner);
// Makes one change in order: gives the place it added its stack at or removed its stack
// from. Throws EditorError for a removed stack the order does not hold.
std::ptrdiff_t ApplyMainStackChange(MainStackOrder& order, const MainStackChange& change);

// The main party as the image holds it, by the walk's places; readPlaces[k] is the place
// as read of the image's stack k (empty: stack k is the one read there).
MainPartyStacks MainStacksOf(std::string_view image, const SaveLayout& layout, const std::vector<int>& readPlaces = {});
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
    // The place as read of each of the image's main party stacks, which the member edits
    // written in place may have moved; empty when none moved.
    std::vector<int> MainStackReadPlaces = {};
};

// The save written from the records of image (walked into layout) with the edits. Throws
// EditorError with the reason, and hands back nothing, when it cannot keep the file
// consistent: a regular stack of the main party moved across stack 32, or a result that
// does not walk to its end with the edits in it and the player's copies in step.
std::string WriteFromRecords(std::string_view image, const SaveLayout& layout, const RecordEdits& edits, const Pump& pump);

}  // namespace vantorel
